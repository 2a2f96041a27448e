#pragma once
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/ui/Label.h"
#include "menu/ButtonSimple.h"
#include "menu/CCMenu.h"
#include "shell/MainLoadingButton.h"

// The hub's slot list: pages through the numbered solar-system slots (ten pages of `buttons`
// slots each, numbered from 1) and makes the tapped slot the current one; the hub then builds
// that slot's system behind the list, which stays open.
class MainLoadingMenu : public CCMenu {
 public:
  static constexpr int kPageCount = 10;

  std::vector<engine::Handle<MainLoadingButton>> buttons;
  engine::Handle<engine::Node> prevButton, nextButton;
  engine::Handle<ButtonSimple> returnButton;
  // Shows "page / pages" (may be empty).
  engine::Handle<engine::ui::Label> pageLabel;
  int pageIndex = 0;
  const std::string pageKey = "MainLoadingMenuPageIndex";

  void Show() override;
  void Hidden() override;

  void RefreshPage();
  void NextPage();
  void PrevPage();
  // Sent by a slot button with its slot number.
  void LoadSolar(int number);
  void OnClickReturn();

  // The slot number of button `i` on page `page`.
  int SlotNumber(int page, int i) const { return page * static_cast<int>(buttons.size()) + i + 1; }
};
