// The hub's layout with the secondary menus: every menu is in place, hidden, and talks to the
// hub's controller; the backdrop turns.
#include "shell/MainMenusLayout.h"

#include <gtest/gtest.h>

#include "MainMenusFixture.h"
#include "shell/NebulaScript.h"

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

}  // namespace
