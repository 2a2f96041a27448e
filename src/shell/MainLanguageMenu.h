#pragma once
#include <vector>

#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "menu/CCMenu.h"

// The hub's language menu: English (0), Traditional Chinese (1), Simplified Chinese (2). The
// choice is applied and stored at once, and the hub returns to the options.
class MainLanguageMenu : public CCMenu {
 public:
  // One button per language, in language order; the one in use is marked.
  std::vector<engine::Handle<engine::ui::Button>> languageButtons;

  void Show() override;
  void SelectLanguage(int number);
  // Back to the options without a change.
  void OnClickReturn();

 private:
  void MarkCurrent();
};
