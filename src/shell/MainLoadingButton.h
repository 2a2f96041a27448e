#pragma once
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/ui/Label.h"

class MainLoadingMenu;

// One slot of the slot list: shows the slot number and whether the slot holds a saved system;
// a tap asks the list to make it the current slot. Sits on the node of a toolkit button.
class MainLoadingButton : public engine::Component {
 public:
  engine::Handle<MainLoadingMenu> target;
  engine::Handle<engine::ui::Label> stateLabel, indexLabel;
  // Shown while this slot is the current one (may be empty).
  engine::Handle<engine::Node> currentMark;
  int index = 0;

  void ConfigLabel(bool hasSolar, int number);
  void ShowCurrent(bool current);
  void OnClickButton();

  void Awake() override;
  void Start() override;

 private:
  void Wire();
  bool wired_ = false;
};
