#pragma once
#include <cstdint>

#include "engine/Node.h"
#include "engine/ui/Label.h"
#include "menu/CCButton.h"
#include "menu/CCMenu.h"

// The hub's quit question: yes closes the app, no (or the back key) returns to the main menu.
class MainQuitMenu : public CCMenu {
 public:
  engine::Handle<CCButton> yesButton, noButton;
  engine::Handle<engine::ui::Label> title;

  void Awake() override;
  void Show() override;
  void Update() override;

  void OnClickYes();
  void OnClickNo();

 private:
  // The back key that opened this menu is not also its answer.
  std::uint64_t shownFrame_ = 0;
};
