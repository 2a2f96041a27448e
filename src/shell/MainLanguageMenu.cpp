/*
 * Marks the button of the language in use and turns a tap into a stored choice. A choice and the
 * return button send the hub the same message; they differ in whether SaveGameLanguage ran first.
 */
#include "shell/MainLanguageMenu.h"

#include "platform/StateManager.h"
#include "engine/os/Log.h"

void MainLanguageMenu::Show() {
  MarkCurrent();
  CCMenu::Show();
}

void MainLanguageMenu::MarkCurrent() {
  const int current = StateManager::share()->language;
  for (int i = 0; i < static_cast<int>(languageButtons.size()); ++i)
    if (engine::ui::Button* b = languageButtons[static_cast<std::size_t>(i)].get())
      b->style = i == current ? engine::ui::Button::Style::Accent : engine::ui::Button::Style::Primary;
}

void MainLanguageMenu::SelectLanguage(int number) {
  if (number < 0 || number > 2) {
    engine::LogWarning("Language menu: no language " + std::to_string(number) + "; English");
    // An unknown number counts as a choice of English and is stored, not ignored.
    number = 0;
  }
  StateManager::share()->SaveGameLanguage(number);
  MarkCurrent();
  CallFunction("BackGromLanguageMenu");
}

void MainLanguageMenu::OnClickReturn() { CallFunction("BackGromLanguageMenu"); }
