#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "menu/ButtonIndex.h"

// A row of ButtonIndex buttons, one of them selected; the selection mark sits on it.
class ButtonSelect : public engine::Component {
 public:
  engine::Handle<engine::Node> target;
  std::string func;
  std::vector<engine::Handle<ButtonIndex>> buttons;  // in screen order
  int currentIndex = 0;
  engine::Handle<engine::Node> selectMark;

  int GetCurrentValue() const;
  int GetButtonValue(int index) const;
  // Reports the tap; the receiver decides and calls SelectIndex.
  void OnClickButton(int index);
  void SelectIndex(int index);
  void InitialButtonValue(int index, int number);
  // The first button whose value is at least `number`, else the last.
  void SelectValue(int number);

  void Awake() override;

 private:
  void ShowSelected();
  ButtonIndex* At(int index) const;
};
