// The hub's layout with the secondary menus: every menu is in place, hidden, and talks to the
// hub's controller; the backdrop turns.
#include "shell/MainMenusLayout.h"

#include <gtest/gtest.h>

#include "MainMenusFixture.h"
#include "shell/NebulaScript.h"
#include "camera/CamManager.h"

namespace {

using MenusLayout = MenusTest;

TEST_F(MenusLayout, EveryMenuIsWiredToTheHubAndHidden) {
  OpenMenus();
  MainSceneControl* c = hub();
  const engine::Handle<CCMenu> MainSceneControl::*fields[] = {
      &MainSceneControl::coinMenu,   &MainSceneControl::freeCoinMenu, &MainSceneControl::loadingMenu,
      &MainSceneControl::optionMenu, &MainSceneControl::languageMenu, &MainSceneControl::quitMenu};
  for (auto field : fields) {
    CCMenu* m = (c->*field).get();
    ASSERT_NE(m, nullptr);
    SCOPED_TRACE(m->node()->name());
    EXPECT_EQ(m->targetControl.get(), c->node());
    EXPECT_FALSE(m->node()->activeSelf());
  }
  EXPECT_EQ(c->currentMenu.get(), c->mainMenu.get());
}

TEST_F(MenusLayout, TheStarSkyTurnsSlowly) {
  OpenMenus();
  engine::Node* sky = world->Find("MainScene/StarField");
  ASSERT_NE(sky, nullptr);
  auto* nebula = sky->GetComponent<NebulaScript>();
  ASSERT_NE(nebula, nullptr);
  EXPECT_GT(nebula->speed, 0.0f);
  EXPECT_LT(nebula->speed, 5.0f) << "slowly";
  const glm::quat before = sky->LocalRotation();
  Frames(60);
  EXPECT_LT(std::abs(glm::dot(before, sky->LocalRotation())), 0.99999f) << "it turned";
}

// A taller sub-menu pushes the system up into the space it leaves free, and closing it lets the
// system down again; the view moves there over a few frames rather than jumping.
TEST_F(MenusLayout, TheSystemViewRisesAboveATallerSubMenuAndComesBack) {
  ui.SetScreenSize({720, 1280});
  OpenMenus();
  const float atMain = cam()->cam->rect.y;
  EXPECT_NEAR(atMain, 420.0f / 1280, 1e-5f);
  Tap(ButtonOf(mainMenu()->node()->FindDeep("Options")->GetComponentInChildren<engine::ui::Button>()));
  Frames(1);
  const float easing = cam()->cam->rect.y;
  Frames(60);
  // The options panel: 540 units tall on the bottom margin of 16.
  const float open = cam()->cam->rect.y;
  EXPECT_NEAR(open, (16 + 540 - 27) / 1280.0f, 1e-4f);
  EXPECT_GT(easing, atMain);
  EXPECT_LT(easing, open) << "eases rather than jumps";
  EXPECT_NEAR(cam()->cam->rect.y + cam()->cam->rect.w, 1.0f, 1e-5f);
  PressBack();
  Frames(60);
  EXPECT_NEAR(cam()->cam->rect.y, atMain, 1e-4f);
}


// The back key goes one step back from every sub-menu, as the menu's own back arrow does.
TEST_F(MenusLayout, TheBackKeyGoesBackOneStepFromEverySubMenu) {
  using Open = void (MainSceneControl::*)();
  const struct {
    const char* name;
    Open open;
    engine::Handle<CCMenu> MainSceneControl::*expected;
  } cases[] = {
      {"solar systems", &MainSceneControl::LoadLoadingMenu, &MainSceneControl::mainMenu},
      {"points", &MainSceneControl::LoadCoinMenu, &MainSceneControl::mainMenu},
      {"free points", &MainSceneControl::LoadFreeCoinMenu, &MainSceneControl::coinMenu},
      {"options", &MainSceneControl::LoadOptionMenu, &MainSceneControl::mainMenu},
      {"language", &MainSceneControl::LoadLanguageMenu, &MainSceneControl::optionMenu},
      {"star picker", &MainSceneControl::LoadSelectPlanetMenu, &MainSceneControl::mainMenu},
  };
  OpenMenus();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    (hub()->*c.open)();
    Frames(2);
    PressBack();
    EXPECT_EQ(hub()->currentMenu.get(), (hub()->*c.expected).get());
    EXPECT_FALSE(hub()->quitMenu->node()->activeSelf()) << "one step only";
    hub()->LoadMainMenu();
    Frames(2);
  }
}

}  // namespace
