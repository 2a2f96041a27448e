// The quit question: the back key on the main menu asks it, no and the back key return, yes
// closes the app; its texts follow the language.
#include "shell/MainQuitMenu.h"

#include <gtest/gtest.h>

#include "MainMenusFixture.h"

namespace {

using QuitMenu = MenusTest;

TEST_F(QuitMenu, TheBackKeyAsksFirstAndAnswersNo) {
  OpenMenus();
  MainQuitMenu* q = Menu<MainQuitMenu>();
  PressBack();
  EXPECT_EQ(hub()->currentMenu.get(), q);
  EXPECT_FALSE(world->quitRequested());
  Frames(5);
  EXPECT_EQ(hub()->currentMenu.get(), q) << "the key that opened it is not its answer";
  PressBack();
  EXPECT_EQ(hub()->currentMenu.get(), hub()->mainMenu.get());
  Frames(5);
  EXPECT_EQ(hub()->currentMenu.get(), hub()->mainMenu.get());
  EXPECT_FALSE(world->quitRequested());

  PressBack();
  TapButton(q->noButton.get());
  EXPECT_EQ(hub()->currentMenu.get(), hub()->mainMenu.get());
  EXPECT_FALSE(world->quitRequested());
}

TEST_F(QuitMenu, YesClosesTheApp) {
  OpenMenus();
  PressBack();
  TapButton(Menu<MainQuitMenu>()->yesButton.get());
  EXPECT_TRUE(world->quitRequested());
}

// In a sub-menu the back key goes back to the main menu; only there does it ask to quit.
TEST_F(QuitMenu, TheBackKeyInAnotherMenuGoesBackWithoutAsking) {
  OpenMenus();
  hub()->LoadOptionMenu();
  PressBack();
  EXPECT_EQ(hub()->currentMenu.get(), hub()->mainMenu.get());
  EXPECT_FALSE(hub()->quitMenu->node()->activeSelf());
  PressBack();
  EXPECT_EQ(hub()->currentMenu.get(), hub()->quitMenu.get());
}

TEST_F(QuitMenu, TextsFollowTheLanguage) {
  const struct {
    int language;
    const char *title, *yes, *no;
  } cases[] = {{0, "Quit App?", "Yes", "No"}, {1, "離開應用程序?", "是", "否"}, {2, "离开应用程序?", "是", "否"}};
  OpenMenus();
  MainQuitMenu* q = Menu<MainQuitMenu>();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    state()->SaveGameLanguage(c.language);
    hub()->LoadQuitMenu();
    EXPECT_EQ(q->title->text(), c.title);
    EXPECT_EQ(Text(q->yesButton->label), c.yes);
    EXPECT_EQ(Text(q->noButton->label), c.no);
    hub()->LoadMainMenu();
  }
}

}  // namespace
