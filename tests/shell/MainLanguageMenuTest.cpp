// The language menu: a choice is applied to every text at once, stored, and the hub returns to
// the options with its title in the new language.
#include "shell/MainLanguageMenu.h"

#include <gtest/gtest.h>

#include "MainMenusFixture.h"

namespace {

using LanguageMenu = MenusTest;

// The cases run 1, 2, 0, so each tap asks for a language other than the one just applied. English
// comes last, where its texts have to replace Chinese ones.
TEST_F(LanguageMenu, AChoiceIsAppliedStoredAndLeadsBackToTheOptions) {
  const struct {
    int number;
    const char* language;
    const char* title;
    const char* sound;
  } cases[] = {{1, "Chinese-T", "星系-004", "音效：開"}, {2, "Chinese-S", "星系-004", "音效：开"}, {0, "English", "SOLAR-004", "Sound On"}};
  // Slot 4 is chosen before the hub opens, so the title keeps its -004 while the word in front
  // follows the language.
  SetCurrentSlot(4);
  OpenMenus();
  MainLanguageMenu* m = Menu<MainLanguageMenu>();
  ASSERT_EQ(m->languageButtons.size(), 3u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    hub()->LoadOptionMenu();
    TapButton(Menu<MainOptionMenu>()->languageButton.get());
    ASSERT_EQ(hub()->currentMenu.get(), m);
    Tap(m->languageButtons[static_cast<std::size_t>(c.number)].get());
    EXPECT_EQ(engine::ui::Localization::Instance().CurrentLanguage(), c.language);
    EXPECT_EQ(state()->language, c.number);
    EXPECT_EQ(hub()->currentMenu.get(), hub()->optionMenu.get());
    EXPECT_EQ(hub()->title->text(), c.title);
    EXPECT_EQ(Text(Menu<MainOptionMenu>()->soundButton), c.sound);
    // The preferences are reopened before the check, so a choice that was set but not flushed
    // would not be found.
    os.RestartPreferences();
    EXPECT_EQ(os.preferences().GetInt("GameLanguage"), c.number) << "stored, flushed";
  }
}

TEST_F(LanguageMenu, TheLanguageInUseIsMarkedAndBackChangesNothing) {
  OpenMenus();
  // The language is saved before the menu opens, so the mark has to come from the language in use
  // and not from a tap in this menu.
  state()->SaveGameLanguage(2);
  hub()->LoadLanguageMenu();
  MainLanguageMenu* m = Menu<MainLanguageMenu>();
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(m->languageButtons[static_cast<std::size_t>(i)]->style,
              i == 2 ? engine::ui::Button::Style::Accent : engine::ui::Button::Style::Primary)
        << i;
  Tap(ButtonNamed(m->node(), "Back"));
  EXPECT_EQ(hub()->currentMenu.get(), hub()->optionMenu.get());
  EXPECT_EQ(state()->language, 2);
  EXPECT_EQ(engine::ui::Localization::Instance().CurrentLanguage(), "Chinese-S");
}

TEST_F(LanguageMenu, ANumberOutsideTheThreeIsEnglish) {
  OpenMenus();
  // Starting from 1 makes sure that the 0 read below was written by the fallback. The call is made
  // directly because the three buttons only stand for 0 to 2.
  state()->SaveGameLanguage(1);
  Menu<MainLanguageMenu>()->SelectLanguage(7);
  EXPECT_EQ(state()->language, 0);
  EXPECT_EQ(engine::ui::Localization::Instance().CurrentLanguage(), "English");
  EXPECT_EQ(os.preferences().GetInt("GameLanguage"), 0);
}

}  // namespace
