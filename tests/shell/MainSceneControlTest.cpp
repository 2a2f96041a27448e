// The hub's controller: the placeholder or the live system of the current slot behind the
// menus, switching slots, switching menus, the back key.
#include "shell/MainSceneControl.h"

#include <gtest/gtest.h>

#include "HubFixture.h"
#include "engine/ui/Label.h"
#include "menu/NumberFormat.h"
#include "platform/StateManager.h"
#include "simulation/CircleOrbit.h"
#include "simulation/SolarSystem.h"

namespace {

using HubControl = HubTest;

// With no file in the slot both the live system and its parameters stay null. The view is then
// fixed to the placeholder: no tilt, no manual zoom, and a field of view worked out for size 6.
TEST_F(HubControl, AnEmptySlotShowsThePlaceholderWithTheZoomLocked) {
  OpenHub();
  Frames(90);  // the zoom glide ends
  ASSERT_NE(hub(), nullptr);
  EXPECT_EQ(hub()->title->text(), "SOLAR-001");
  ASSERT_TRUE(hub()->initialSolar.get());
  EXPECT_TRUE(hub()->initialSolar->activeSelf());
  EXPECT_EQ(slots()->currentSolar, nullptr);
  EXPECT_EQ(slots()->currentSolarParameter, nullptr);
  EXPECT_TRUE(cam()->cannotManualZoom);
  const glm::vec3 angle = cam()->camCenter->LocalEulerAngles();
  EXPECT_NEAR(angle.x, 0, 1e-3);
  EXPECT_NEAR(angle.y, 0, 1e-3);
  EXPECT_NEAR(cam()->fieldOfView(), cam()->FindCamSize(6), 1e-3);
  EXPECT_EQ(hub()->currentMenu.get(), hub()->mainMenu.get());
}

TEST_F(HubControl, ASavedSlotIsBuiltLiveBehindTheMenus) {
  // The file and the current slot number are both in place before the hub opens, because opening
  // it is what decides between the live system and the placeholder.
  PutSlot(3);
  SetCurrentSlot(3);
  OpenHub();
  Frames(90);
  EXPECT_EQ(hub()->title->text(), "SOLAR-003");
  ASSERT_NE(slots()->currentSolar, nullptr);
  EXPECT_EQ(slots()->currentSolar->orbits.size(), 3u);
  EXPECT_EQ(slots()->currentSolar->mainOrbit->NumberOfPlanet(), 2) << "the twin stars";
  EXPECT_FALSE(hub()->initialSolar->activeSelf());
  EXPECT_FALSE(cam()->cannotManualZoom);
  // A live system is seen from a tilt of 25 degrees, while the placeholder is seen at 0.
  EXPECT_NEAR(cam()->camCenter->LocalEulerAngles().x, 25, 1e-3);
  // The framed size has a floor of 3, so a system of radius 2 would be shown as if it were 3 and
  // one of radius 5 as 5. The home size checked below keeps the plain radius without that floor.
  EXPECT_NEAR(cam()->fieldOfView(), cam()->FindCamSize(std::max(slots()->currentSolar->Radius(), 3.0f)), 1e-2);
  EXPECT_NEAR(cam()->homeViewSize, slots()->currentSolar->Radius(), 1e-4);
}

TEST_F(HubControl, AnUnreadableSlotIsShownAsEmpty) {
  // The file is there but cut short, so this covers a load that fails, as opposed to a slot that
  // has no file. Both must end in the same empty state.
  PutSlot(1, "bad/truncated-half.bytes");
  OpenHub();
  EXPECT_EQ(slots()->currentSolar, nullptr);
  EXPECT_TRUE(hub()->initialSolar->activeSelf());
  EXPECT_TRUE(os.dataFolder().Exists("SolorSystem-001.bytes")) << "the damaged file is not deleted";
}

TEST_F(HubControl, ChoosingTheSameSlotDoesNothingAndAnotherRebuilds) {
  PutSlot(1);
  OpenHub();
  SolarSystem* first = slots()->currentSolar;
  ASSERT_NE(first, nullptr);
  // The handle becomes false once its object is destroyed, which the raw pointer cannot tell. It
  // is taken now, while the system is alive, to be asked after the switch.
  engine::Handle<SolarSystem> firstAlive(first);
  // Slot 1 is already current, so this request must leave both the pointer and the object as they
  // are.
  engine::Send(hub()->node(), "LoadNextSolar", 1);
  Frames(1);
  EXPECT_EQ(slots()->currentSolar, first);
  EXPECT_TRUE(firstAlive);

  // Slot 12 has no file, so the switch has to destroy the old system, show the placeholder and
  // still store 12 as the current slot.
  engine::Send(hub()->node(), "LoadNextSolar", 12);
  Frames(1);
  EXPECT_FALSE(firstAlive) << "the old system is destroyed";
  EXPECT_EQ(slots()->currentSolar, nullptr);
  EXPECT_TRUE(hub()->initialSolar->activeSelf());
  EXPECT_EQ(hub()->title->text(), "SOLAR-012");
  EXPECT_EQ(os.preferences().GetInt("CurrentSolarIndex", 0), 12);

  // Slots count from one, so 0 and negative numbers are refused and slot 12 stays current.
  engine::Send(hub()->node(), "LoadNextSolar", 0);  // not a slot
  engine::Send(hub()->node(), "LoadNextSolar", -3);
  EXPECT_EQ(SolarManager::currentIndex(), 12);

  engine::Send(hub()->node(), "LoadNextSolar", 1);
  Frames(1);
  ASSERT_NE(slots()->currentSolar, nullptr);
  EXPECT_FALSE(hub()->initialSolar->activeSelf());
  // Going from slot 1 to 12 and back must not leave the first system behind next to the rebuilt
  // one.
  EXPECT_EQ(world->FindAll<SolarSystem>().size(), 1u) << "one system behind the menus";
}

TEST_F(HubControl, MenuOperationsSwitchThroughChangeMenu) {
  OpenHub();
  MainSceneControl* c = hub();
  struct Slot {
    const char* operation;
    engine::Handle<CCMenu> MainSceneControl::*field;
  };
  // Each row pairs an operation name, sent as a message, with the menu it must open. The options
  // appear twice, since coming back from the language menu also leads there.
  const Slot slotsTable[] = {
      {"LoadLoadingMenu", &MainSceneControl::loadingMenu}, {"LoadCoinMenu", &MainSceneControl::coinMenu},
      {"LoadFreeCoinMenu", &MainSceneControl::freeCoinMenu}, {"LoadOptionMenu", &MainSceneControl::optionMenu},
      {"LoadLanguageMenu", &MainSceneControl::languageMenu}, {"LoadQuitMenu", &MainSceneControl::quitMenu},
      {"BackGromLanguageMenu", &MainSceneControl::optionMenu}, {"LoadMainMenu", &MainSceneControl::mainMenu},
  };
  for (const Slot& s : slotsTable) {
    // Only fields that are still empty get a stub. The layout's own main menu is kept, and the
    // second row for the options finds the stub made by the first one.
    if (!(c->*s.field).get()) {
      engine::Node* n = world->CreateNode(s.operation);
      // The stub starts hidden, so finding it active later proves that the operation showed it.
      n->SetActive(false);
      c->*s.field = n->AddComponent<StubMenu>();
    }
  }
  for (const Slot& s : slotsTable) {
    SCOPED_TRACE(s.operation);
    CCMenu* before = c->currentMenu.get();
    engine::Send(c->node(), s.operation);
    CCMenu* now = (c->*s.field).get();
    EXPECT_EQ(c->currentMenu.get(), now);
    EXPECT_TRUE(now->node()->activeSelf());
    if (before && before != now) {
      EXPECT_FALSE(before->node()->activeSelf()) << "the old menu is hidden first";
    }
  }
}

TEST_F(HubControl, ChangeMenuToleratesEmptyMenus) {
  OpenHub();
  MainSceneControl* c = hub();
  // Changing to null hides the open menu and leaves no current one. The second null then starts
  // from that empty state, and the main menu must still open from it.
  c->ChangeMenu(nullptr);
  EXPECT_EQ(c->currentMenu.get(), nullptr);
  EXPECT_FALSE(c->mainMenu->node()->activeSelf());
  c->ChangeMenu(nullptr);
  c->ChangeMenu(c->mainMenu.get());
  EXPECT_TRUE(c->mainMenu->node()->activeSelf());
  engine::Send(c->node(), "LoadCoinMenu");  // no points menu in this layout: nothing shows
  // A missing menu is handled like null: the main menu is given up and nothing takes its place.
  EXPECT_EQ(c->currentMenu.get(), nullptr);
}

TEST_F(HubControl, LoadMainMenuPreloadsARewardedVideo) {
  OpenHub();
  StateManager::share()->SetHasRewardAd(true);
  // The count is read after the hub has opened, so a load made during the opening does not matter;
  // only the one extra request is checked.
  const int before = device->loadRewardAd;
  engine::Send(hub()->node(), "LoadMainMenu");
  EXPECT_EQ(device->loadRewardAd, before + 1);
}

TEST_F(HubControl, TheBackKeyOpensTheQuitMenuOnlyFromTheMainMenu) {
  OpenHub();
  MainSceneControl* c = hub();
  engine::Node* q = world->CreateNode("Quit");
  q->SetActive(false);
  c->quitMenu = q->AddComponent<StubMenu>();
  engine::Node* o = world->CreateNode("Options");
  o->SetActive(false);
  c->optionMenu = o->AddComponent<StubMenu>();

  c->LoadOptionMenu();
  PressBack();
  // The stub does not act on the back key, so staying here shows that the controller itself
  // answers the key only on the main menu.
  EXPECT_EQ(c->currentMenu.get(), c->optionMenu.get());
  c->LoadMainMenu();
  PressBack();
  EXPECT_EQ(c->currentMenu.get(), c->quitMenu.get());
  EXPECT_TRUE(q->activeSelf());
  // With a quit menu in place the key only asks; the app is not told to quit yet.
  EXPECT_FALSE(world->quitRequested());
}

// The quit menu's field stays empty here, so the key on the main menu requests the quit directly.
// In the options the same key must not do so.
TEST_F(HubControl, WithoutAQuitMenuTheBackKeyLeavesFromTheMainMenuOnly) {
  OpenHub();
  MainSceneControl* c = hub();
  engine::Node* o = world->CreateNode("Options");
  o->SetActive(false);
  c->optionMenu = o->AddComponent<StubMenu>();
  c->LoadOptionMenu();
  PressBack();
  EXPECT_FALSE(world->quitRequested());
  c->LoadMainMenu();
  PressBack();
  EXPECT_TRUE(world->quitRequested());
}

TEST_F(HubControl, TheTitleFollowsTheLanguage) {
  SetCurrentSlot(7);
  OpenHub();
  EXPECT_EQ(hub()->title->text(), "SOLAR-007");
  auto& loc = engine::ui::Localization::Instance();
  loc.SetCurrentLanguage("Chinese-S");
  // The expected word is read from the localization itself, so the test does not depend on the
  // wording of the translation.
  const std::string solar = loc.Get("SOLAR");
  // The language was changed behind the hub's back; this operation is what makes the hub write its
  // title again.
  engine::Send(hub()->node(), "BackGromLanguageMenu");
  EXPECT_EQ(hub()->title->text(), solar + "-007");
  // The number is padded to at least three digits but not cut: 7 becomes 007 and 1000 keeps its
  // four digits.
  EXPECT_EQ(NumberFormat::SlotTitle(1000), solar + "-1000");
}

}  // namespace
