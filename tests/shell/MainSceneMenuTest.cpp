// The main menu as the player taps it: the enter-or-create button, the notices, and every
// button's destination.
#include "shell/MainSceneMenu.h"

#include <gtest/gtest.h>

#include "HubFixture.h"
#include "engine/os/Log.h"
#include "menu/MessageLabel.h"

namespace {

// Stand-ins for the screens the hub leads to: an empty tree with a named node.
void RegisterStubScreens() {
  // The fixture's constructor calls this for each test, while the registrations belong to World
  // and not to one test, so a name that is already known is skipped.
  for (const char* name : {"SolarEditor", "PlanetGrowing", "PlanetGallery", "myGalaxy", "TakePhoto"}) {
    // The lambda takes its own copy of the name, because it is called after this loop has ended.
    const std::string n = name;
    if (!engine::World::HasScreen(n)) engine::World::RegisterScreen(n, [n](engine::World& w) { w.CreateNode("Stub " + n); });
  }
}

class HubMenu : public HubTest {
 protected:
  HubMenu() { RegisterStubScreens(); }
  // Buttons are addressed by their place in the main menu's list, so these tests depend on the
  // order of that list.
  engine::ui::Button* Button(int i) { return ButtonOf(mainMenu()->buttons[i].get()); }
  std::string Message() { return mainMenu()->message->LabelMessage->text(); }
};

TEST_F(HubMenu, WithoutASystemButtonZeroCreatesAndButtonEightIsHidden) {
  OpenHub();
  MainSceneMenu* m = mainMenu();
  ASSERT_EQ(m->buttons.size(), 9u);
  EXPECT_EQ(m->buttons[0]->label->text(), "Create Solar System");
  EXPECT_FALSE(m->buttons[8]->node()->activeSelf());
}

TEST_F(HubMenu, WithASystemButtonZeroEntersAndButtonEightShows) {
  PutSlot(1);
  OpenHub();
  MainSceneMenu* m = mainMenu();
  EXPECT_EQ(m->buttons[0]->label->text(), "Enter Solar System");
  EXPECT_TRUE(m->buttons[8]->node()->activeSelf());
}

TEST_F(HubMenu, CreateWithoutAStarInTheGalleryShowsTheNotice) {
  // There are three ways to have no star: no file, an empty file, and a file with rock planets
  // only. The order matters, as the first case needs a folder into which no gallery has been
  // written yet.
  const struct {
    const char* what;
    std::vector<std::shared_ptr<GameDefine::PlanetDetail>> gallery;
    bool write;
  } cases[] = {{"no gallery file", {}, false}, {"an empty gallery", {}, true}, {"planets only", {Rock(1), Rock(2)}, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.write) PutGallery(c.gallery);
    OpenHub();
    Tap(Button(0));
    EXPECT_EQ(Message(), "Create a Star Planet first");
    EXPECT_EQ(hub()->currentMenu.get(), hub()->mainMenu.get()) << "no picker";
    EXPECT_FALSE(picker()->node()->activeSelf());
    // The notice is looked at twice, after 30 frames while it is still opaque and after 110 in
    // all, when its alpha has to be exactly zero.
    Frames(30);
    EXPECT_GT(mainMenu()->message->LabelMessage->color.a, 0.9f) << "shown for a second";
    Frames(80);
    EXPECT_EQ(mainMenu()->message->LabelMessage->color.a, 0.0f) << "then gone";
    // The whole tree is removed so that the next case opens a new hub, with its own gallery and no
    // notice left over.
    world->DestroyAllNow(false);
    world->FlushDestroyed();
  }
}

TEST_F(HubMenu, CreateWithAStarOpensThePicker) {
  // The rock comes first in the gallery, so a picker that did not filter by type would list two
  // bodies or begin with the wrong one.
  PutGallery({Rock(1), Star(1.5f)});
  OpenHub();
  Tap(Button(0));
  EXPECT_EQ(hub()->currentMenu.get(), hub()->selectPlanetMenu.get());
  EXPECT_TRUE(picker()->node()->activeSelf());
  EXPECT_FALSE(mainMenu()->node()->activeSelf());
  ASSERT_EQ(picker()->stars.size(), 1u);
  EXPECT_EQ(picker()->stars[0]->type, GameDefine::PlanetType::sun);
}

TEST_F(HubMenu, ButtonsLeadToTheirScreens) {
  // The saved system is needed by three of the cases: button 0 would otherwise create instead of
  // enter, button 4 would show a notice, and button 8 would be hidden.
  PutSlot(1);
  const struct {
    int button;
    const char* screen;
  } cases[] = {{0, "SolarEditor"}, {2, "PlanetGrowing"}, {3, "PlanetGallery"}, {4, "myGalaxy"}, {8, "TakePhoto"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    world->DestroyAllNow(false);  // a clean tree, then the hub again
    OpenHub();
    Tap(Button(c.button));
    Frames(1);
    EXPECT_EQ(world->currentScreen(), c.screen);
    EXPECT_NE(world->Find("Stub " + std::string(c.screen)), nullptr);
  }
}

TEST_F(HubMenu, TheGalaxyNeedsASystem) {
  // No slot is saved here, so the tap must end in the notice with the hub still open, even after
  // the frame in which a screen change would show.
  OpenHub();
  Tap(Button(4));
  Frames(1);
  EXPECT_EQ(Message(), "Create Solar system first");
  EXPECT_NE(hub(), nullptr) << "the hub stays";
}

TEST_F(HubMenu, MenuButtonsAskTheControllerAndReviewOpensTheStore) {
  OpenHub();
  MainSceneControl* c = hub();
  const struct {
    int button;
    engine::Handle<CCMenu> MainSceneControl::*field;
  } cases[] = {{1, &MainSceneControl::loadingMenu}, {5, &MainSceneControl::coinMenu}, {6, &MainSceneControl::optionMenu}};
  for (const auto& k : cases) {
    engine::Node* n = world->CreateNode("Stub menu");
    n->SetActive(false);
    c->*k.field = n->AddComponent<StubMenu>();
  }
  for (const auto& k : cases) {
    SCOPED_TRACE(k.button);
    // The tap of the round before has hidden the main menu, so it is brought back before the next
    // button is tapped.
    c->LoadMainMenu();
    Tap(Button(k.button));
    EXPECT_EQ(c->currentMenu.get(), (c->*k.field).get());
  }
  c->LoadMainMenu();
  Tap(Button(7));
  // Button 7 opens no menu; it goes to the device, whose counter shows a single request.
  EXPECT_EQ(device->storeReview, 1);
}

}  // namespace
