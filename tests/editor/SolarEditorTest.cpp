// The screen "SolarEditor" through its real layout: opening the current slot, the read-outs,
// adding orbits and belts for points, the choosers, and saving when the player leaves.
#include <cmath>

#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "engine/gfx/LineRenderer.h"
#include "engine/os/Log.h"

namespace {

using GameDefine::PlanetType;

TEST_F(EditorTest, OpensTheCurrentSlotWithItsReadOuts) {
  PutSlot(1);  // two stars in the centre, three orbits, one belt
  OpenEditor();
  ASSERT_NE(solar(), nullptr);
  EXPECT_EQ(SolarManager::share->currentSolar, solar());
  EXPECT_TRUE(Showing(menu()));
  EXPECT_TRUE(Showing(menu()->buttons.get()));
  // The total takes in the centre: its 2 bodies and 2 more on the orbits make 4.
  EXPECT_EQ(Read(menu()->totalNumberOfPlanet.get()), "4");
  EXPECT_EQ(Read(menu()->totalNumberOfCenterPlanet.get()), "2");
  EXPECT_EQ(Read(menu()->totalNumberOfOrbit.get()), "3");
  EXPECT_EQ(Read(menu()->totalNumberOfAsteroidBelt.get()), "1");
  EXPECT_TRUE(Showing(menu()->selectOrbitButton.get()));
  EXPECT_TRUE(Showing(menu()->selectAsteroidBeltButton.get()));
  // The camera is sized for the whole system at once, without a glide.
  EXPECT_FALSE(cam()->isZooming);
  // The view takes the system's radius, but at least 2, plus a margin of 1: a radius of 1.5 gives
  // FindCamSize(3), a radius of 5 gives FindCamSize(6).
  EXPECT_NEAR(cam()->fieldOfView(), cam()->FindCamSize(std::max(solar()->Radius(), 2.0f) + 1.0f), 1e-3f);
}

TEST_F(EditorTest, OnlyLaterShowingsOfTheSolarMenuZoom) {
  PutSlot(1);
  OpenEditor();
  EXPECT_FALSE(cam()->isZooming);
  // Opening the editor has already used up the first showing, so the call below counts as a later
  // one and may glide.
  EXPECT_FALSE(menu()->isFirstStart);
  frame()->ShowSolarMenu();
  EXPECT_TRUE(cam()->isZooming);
}

TEST_F(EditorTest, ChoosersAppearOnlyWhenThereIsSomethingToChoose) {
  // A lone star has neither orbits nor belts, so both choosers have nothing to list.
  PutCentre({Star(1.5f)});
  OpenEditor();
  EXPECT_FALSE(Showing(menu()->selectOrbitButton.get()));
  EXPECT_FALSE(Showing(menu()->selectAsteroidBeltButton.get()));
}

TEST_F(EditorTest, OrbitLineButtonAndItsPreference) {
  struct Case {
    const char* name;
    std::vector<std::shared_ptr<GameDefine::PlanetDetail>> centre;
    bool shown;
  };
  // The button hides for a single body without orbits, but not for an empty centre, so the rule is
  // not simply "two bodies or more".
  const Case cases[] = {
      {"one star, no orbit", {Star(1.5f)}, false},
      {"no body at all", {}, true},
      {"two stars", {Star(1.5f), Star(1.0f)}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PutCentre(c.centre);
    OpenEditor();
    EXPECT_EQ(Showing(menu()->showOrbitLine.get()), c.shown);
  }

  // With orbits the button shows; its label tells the setting, which the preference keeps.
  PutSlot(1);
  OpenEditor();
  ButtonSimple* b = menu()->showOrbitLine.get();
  ASSERT_TRUE(Showing(b));
  // The caption names the present state and not what a tap would do: "Show Orbit" stands while the
  // lines are drawn.
  EXPECT_EQ(b->label->text(), "Show Orbit");
  EXPECT_TRUE(solar()->orbits[0]->display->node()->activeSelf());
  TapMenuButton(b);
  EXPECT_EQ(b->label->text(), "Hidden Orbit");
  // 1 stands for hidden lines and 0 for shown ones. The fallback of -1 tells a key that was never
  // written from either setting.
  EXPECT_EQ(os.preferences().GetInt("ShowOrbitLineOnSolorMenu", -1), 1);
  EXPECT_FALSE(solar()->orbits[0]->display->node()->activeSelf());
  // A new visit reads the stored setting.
  OpenEditor();
  EXPECT_EQ(menu()->showOrbitLine->label->text(), "Hidden Orbit");
  TapMenuButton(menu()->showOrbitLine.get());
  EXPECT_EQ(os.preferences().GetInt("ShowOrbitLineOnSolorMenu", -1), 0);
}

TEST_F(EditorTest, AddingAnOrbitPaysPicksMovesAndSaves) {
  PutSlot(1);
  // The star sits between two rocks, so its type alone proves later that slot 1 was taken and not
  // a neighbour.
  PutGallery({Rock(1.2f), Star(0.8f), Rock(0.6f)});
  OpenEditor();
  SetAP(100);
  // Read before the purchase, because the new orbit extends the reach it is measured from.
  const float reach = solar()->OrbitParameterRadius();

  OpenAddOrbit();
  EXPECT_FALSE(Showing(menu()->buttons.get()));
  ASSERT_TRUE(Showing(menu()->addOrbitMenu.get()));
  // The price climbs with the number of orbits: 5 AP with none, as the next test shows, and 35
  // with three.
  EXPECT_EQ(menu()->addOrbitMenu->addButton->amountLabel->text(), "35 AP");  // three orbits
  PayOrbit();
  // The AP goes when the picker opens, before a body is chosen: 100 - 35 = 65.
  EXPECT_EQ(CoinManager::share()->AP, 65);
  ASSERT_TRUE(Showing(planetPicker()));
  EXPECT_FALSE(Showing(menu()->infoGroup.get()));
  EXPECT_FALSE(Showing(menu()->addOrbitMenu.get()));

  PickSlot(1);
  ConfirmPick();
  Frames(1);
  EXPECT_FALSE(Showing(planetPicker()));
  EXPECT_TRUE(Showing(menu()->buttons.get()));
  EXPECT_TRUE(Showing(menu()->infoGroup.get()));
  ASSERT_EQ(solar()->orbits.size(), 4u);
  EXPECT_EQ(Read(menu()->totalNumberOfOrbit.get()), "4");
  EXPECT_EQ(Read(menu()->totalNumberOfPlanet.get()), "5");

  OrbitControl* added = solar()->orbits.back();
  // The radius is a whole number one step past the old reach: a reach of 6.4 would give 7.
  EXPECT_EQ(added->parameter->radius, static_cast<int>(reach) + 1);  // ceiling of 0.8
  // The test does not set the starting angle, so only its range is checked, with -180 allowed and
  // 180 not.
  EXPECT_GE(added->parameter->rotation, -180);
  EXPECT_LT(added->parameter->rotation, 180);
  ASSERT_EQ(added->subOrbit->planets.size(), 1u);
  // The record leaves the gallery for the orbit (the live body and the ring share it); the
  // file says so at once.
  PlanetSystem* body = added->subOrbit->planets[0];
  EXPECT_EQ(body->type(), PlanetType::sun);
  ASSERT_EQ(added->subOrbit->detail->planets.size(), 1u);
  // Pointers are compared and not values: were the ring to hold a copy, later edits to the live
  // body would not reach the record that gets saved.
  EXPECT_EQ(added->subOrbit->detail->planets[0].get(), body->detail().get());
  EXPECT_EQ(added->parameter->subOrbit, added->subOrbit->detail);
  // Loaded from the file while the editor is still open, so the gallery cannot be waiting for the
  // slot to be saved.
  const auto left = GalleryManager::LoadGallery();
  ASSERT_EQ(left->planets.size(), 2u);
  for (const auto& p : left->planets) EXPECT_NE(p->type, PlanetType::sun);

  // The new ring travels.
  const glm::vec3 before = added->subOrbit->node()->Position();
  Frames(30);
  EXPECT_GT(glm::length(added->subOrbit->node()->Position() - before), 1e-3f);

  // Leaving writes the slot, with the new orbit and its body.
  Tap(ButtonNamed(world->Find("Overlay/TopBar"), "Home"));
  Frames(1);
  // Orbits are saved in their live order, so index 3 is the one added after the slot's own three.
  auto saved = SolarManager::LoadSolarParameter(1);
  ASSERT_NE(saved, nullptr);
  ASSERT_EQ(saved->otherOrbits.size(), 4u);
  ASSERT_EQ(saved->otherOrbits[3]->subOrbit->planets.size(), 1u);
  EXPECT_EQ(saved->otherOrbits[3]->subOrbit->planets[0]->type, PlanetType::sun);
  EXPECT_EQ(saved->otherOrbits[3]->radius, static_cast<int>(reach) + 1);
  // This node belongs to the screen reached by leaving; later tests look for it to tell whether
  // the editor was left.
  EXPECT_NE(world->Find("Hub stand-in"), nullptr);
}

TEST_F(EditorTest, TheFirstOrbitReachesTheCeilingOfItsBodysRadius) {
  PutCentre({Star(1.5f)});
  PutGallery({Rock(1.2f)});
  OpenEditor();
  SetAP(20);
  OpenAddOrbit();
  EXPECT_EQ(menu()->addOrbitMenu->addButton->amountLabel->text(), "5 AP");
  PayOrbit();
  PickSlot(0);
  ConfirmPick();
  Frames(1);
  ASSERT_EQ(solar()->orbits.size(), 1u);
  // Without orbits the reach starts from 0, so the body's radius of 1.2 rounds up to 2. The centre
  // star's 1.5 does not count.
  EXPECT_EQ(solar()->orbits[0]->parameter->radius, 2);
  EXPECT_EQ(CoinManager::share()->AP, 15);
  // The only body went to the orbit, which leaves the gallery empty.
  EXPECT_EQ(GalleryCount(), 0);
  // The lone star has company now: the line button shows, and the new orbit can be chosen.
  EXPECT_TRUE(Showing(menu()->showOrbitLine.get()));
  EXPECT_TRUE(Showing(menu()->selectOrbitButton.get()));
  // The camera glides out to the grown system.
  EXPECT_TRUE(cam()->isZooming);
}

TEST_F(EditorTest, NotEnoughAPChangesNothing) {
  PutSlot(1);
  PutGallery({Rock(1.0f)});
  OpenEditor();
  // One short of the 35 AP that a fourth orbit costs.
  SetAP(34);
  OpenAddOrbit();
  PayOrbit();
  EXPECT_EQ(CoinManager::share()->AP, 34);
  // The refusal comes before the picker opens, so the panel stays up, with the system and the
  // gallery as they were.
  EXPECT_FALSE(Showing(planetPicker()));
  EXPECT_TRUE(Showing(menu()->addOrbitMenu.get()));
  EXPECT_EQ(menu()->message->LabelMessage->text(), "Not Enough AP");
  EXPECT_EQ(solar()->orbits.size(), 3u);
  EXPECT_EQ(GalleryCount(), 1);
  // Cancel goes back to the main buttons.
  Tap(ButtonNamed(menu()->addOrbitMenu->node(), "Cancel"));
  EXPECT_FALSE(Showing(menu()->addOrbitMenu.get()));
  EXPECT_TRUE(Showing(menu()->buttons.get()));
}

TEST_F(EditorTest, AnEmptyGalleryOffersNoAddButton) {
  PutSlot(1);
  OpenEditor();
  // Plenty of AP, so the empty gallery is the one reason for the button to be gone.
  SetAP(100);
  OpenAddOrbit();
  EXPECT_EQ(menu()->addOrbitMenu->messageLabel->text(), "No Planet in Gallery");
  EXPECT_FALSE(Showing(menu()->addOrbitMenu->addButton.get()));
  EXPECT_TRUE(Showing(ButtonNamed(menu()->addOrbitMenu->node(), "Cancel")));
}

TEST_F(EditorTest, LeavingThePickerKeepsThePaymentAndReopensThePanel) {
  PutSlot(1);
  PutGallery({Rock(1.0f), Rock(0.5f)});
  OpenEditor();
  SetAP(100);
  OpenAddOrbit();
  PayOrbit();
  ASSERT_TRUE(Showing(planetPicker()));
  // Leaves by the picker's own Back button, without a body having been picked.
  Tap(ButtonNamed(planetPicker()->menu.get(), "Back"));
  Frames(1);
  EXPECT_FALSE(Showing(planetPicker()));
  EXPECT_TRUE(Showing(menu()->addOrbitMenu.get()));
  EXPECT_TRUE(Showing(menu()->infoGroup.get()));
  // Walking away is the player's choice and costs the 35 AP. Compare the next test, where the pick
  // itself fails and the AP comes back.
  EXPECT_EQ(CoinManager::share()->AP, 65);
  EXPECT_EQ(solar()->orbits.size(), 3u);
  EXPECT_EQ(GalleryCount(), 2);
  // The picker's previews are PlanetSystem objects too; the count of four is the slot's own
  // bodies, so a preview left behind would show up here.
  EXPECT_EQ(world->FindAll<PlanetSystem>().size(), 4u) << "the previews are gone";
}

TEST_F(EditorTest, ABodyThatIsNoLongerInTheGalleryGivesThePaymentBack) {
  PutSlot(1);
  PutGallery({Rock(1.0f)});
  OpenEditor();
  SetAP(100);
  OpenAddOrbit();
  PayOrbit();
  PickSlot(0);
  // Emptied after the pick and before the confirmation, so the picker holds a choice that the file
  // no longer backs.
  PutGallery({});  // the gallery file changed under the picker
  ConfirmPick();
  Frames(1);
  // 100 - 35 + 35: the payment was taken when the picker opened and is returned because no body
  // could be moved.
  EXPECT_EQ(CoinManager::share()->AP, 100);
  EXPECT_EQ(solar()->orbits.size(), 3u);
  EXPECT_FALSE(Showing(planetPicker()));
  // A failed pick ends at the main buttons and not at the add panel, unlike leaving the picker.
  EXPECT_TRUE(Showing(menu()->buttons.get()));
  EXPECT_EQ(menu()->message->LabelMessage->text(), "Something Error!");
}

TEST_F(EditorTest, AddingBeltsForGP) {
  PutCentre({Star(1.5f)});
  OpenEditor();
  SetGP(400);
  TapMenuButton(menu()->addAsteroidBeltButton.get());
  ASSERT_TRUE(Showing(menu()->addAsteroidMenu.get()));
  // The price rises by 100 GP with each belt here: 50 for the first, 150 for the second, 250 for
  // the third. From 400 GP that leaves 350 and then 200.
  EXPECT_EQ(menu()->addAsteroidMenu->addButton->amountLabel->text(), "50 GP");
  Tap(ButtonOf(menu()->addAsteroidMenu->addButton.get()));
  EXPECT_EQ(CoinManager::share()->GP, 350);
  ASSERT_EQ(solar()->asteroidBelts.size(), 1u);
  const auto& belt = *solar()->asteroidBelts[0]->detail;
  EXPECT_EQ(belt.amount, 10);
  // With only a star in the centre there is no reach to choose a distance from, so the record gets
  // 0.
  EXPECT_EQ(belt.radius, 0.0f);  // no elliptical orbit to lie within
  EXPECT_EQ(Read(menu()->totalNumberOfAsteroidBelt.get()), "1");
  EXPECT_TRUE(Showing(menu()->buttons.get()));
  EXPECT_TRUE(Showing(menu()->selectAsteroidBeltButton.get()));

  TapMenuButton(menu()->addAsteroidBeltButton.get());
  Tap(ButtonOf(menu()->addAsteroidMenu->addButton.get()));
  // Opening the panel again must work out the price afresh from the belts there are now.
  TapMenuButton(menu()->addAsteroidBeltButton.get());
  EXPECT_EQ(menu()->addAsteroidMenu->addButton->amountLabel->text(), "250 GP");
  EXPECT_EQ(CoinManager::share()->GP, 200);
  // 200 GP does not cover 250: refused with the notice, nothing added.
  Tap(ButtonOf(menu()->addAsteroidMenu->addButton.get()));
  EXPECT_EQ(CoinManager::share()->GP, 200);
  EXPECT_EQ(solar()->asteroidBelts.size(), 2u);
  EXPECT_EQ(menu()->message->LabelMessage->text(), "Not Enough GP");
}

TEST_F(EditorTest, BeltsLieWithinTheOrbits) {
  PutSlot(1);
  OpenEditor();
  // Enough for the eight purchases below, so a refusal cannot cut the loop's result short.
  SetGP(100000);
  const float reach = solar()->OrbitParameterRadius();
  ASSERT_GT(reach, 1.0f);
  for (int i = 0; i < 8; ++i) {
    TapMenuButton(menu()->addAsteroidBeltButton.get());
    Tap(ButtonOf(menu()->addAsteroidMenu->addButton.get()));
  }
  ASSERT_EQ(solar()->asteroidBelts.size(), 9u);
  // Index 0 is the slot's own belt, whose distance came with the file, so the check starts at the
  // first bought one.
  for (size_t i = 1; i < 9; ++i) {
    // The distance is a whole number from 0 up to, but not including, the orbits' reach: with a
    // reach of 3.5 it could be 0, 1, 2 or 3.
    const float r = solar()->asteroidBelts[i]->detail->radius;
    EXPECT_GE(r, 0.0f);
    EXPECT_LT(r, reach);
    EXPECT_EQ(r, std::floor(r));
  }
}

TEST_F(EditorTest, OrbitChooserMarksTheChosenOrbitAndEntersIt) {
  RecordingMenu* orbitMenu = nullptr;
  // The builder has to be registered before OpenEditor, which puts the screen together; until then
  // orbitMenu is null. It plugs in a menu that records the messages it gets, in place of the real
  // orbit menu.
  AddBuilder([&](engine::Node* overlay, SolarEditorMenuControl& f) {
    engine::Node* n = overlay->AddChild("OrbitMenu");
    // Starts hidden, so seeing it later proves that the frame opened it.
    n->SetActive(false);
    orbitMenu = n->AddComponent<RecordingMenu>();
    orbitMenu->targetControl = f.node();
    f.subOrbitMenu = orbitMenu;
  });
  PutSlot(1);
  OpenEditor();
  SolarSelectOrbitMenu* chooser = menu()->selectOrbit.get();
  TapMenuButton(menu()->selectOrbitButton.get());
  ASSERT_TRUE(Showing(chooser));
  EXPECT_FALSE(Showing(menu()->buttons.get()));
  EXPECT_EQ(chooser->currentOrbit, 0);
  // Looks the orbit up on each call, so it gives the colour at that moment.
  auto colour = [&](int i) { return solar()->orbits[i]->display->startColor; };
  EXPECT_EQ(colour(0), engine::Color(1, 0, 0, 1));
  // The slider runs from 0 to 1 and the bar spreads the three orbits over it, so 1.0 is index 2.
  chooser->orbitSelectBar->slider->SetValue(1.0f);  // the far end: orbit 2
  EXPECT_EQ(chooser->currentOrbit, 2);
  EXPECT_EQ(colour(0), engine::Color(1, 1, 1, 1));
  EXPECT_EQ(colour(2), engine::Color(1, 0, 0, 1));
  EXPECT_EQ(Read(chooser->orbitPlanetCount.get()),
            std::to_string(solar()->orbits[2]->NumberOfPlanet()));

  Tap(ButtonNamed(chooser->node(), "enterOrbitButton"));
  Frames(1);
  // The red mark belongs to choosing; it has to be gone before the orbit's menu takes over, or the
  // line would stay red there.
  EXPECT_EQ(colour(2), engine::Color(1, 1, 1, 1));
  EXPECT_FALSE(Showing(chooser));
  EXPECT_FALSE(Showing(menu()));
  ASSERT_TRUE(Showing(orbitMenu));
  // Exactly one message arrives, and it carries the node of the orbit that was marked.
  EXPECT_EQ(orbitMenu->got, std::vector<std::string>{"LoadOrbit"});
  EXPECT_EQ(orbitMenu->orbit, solar()->orbits[2]->node());

  // Back: the solar menu again, and the chooser opens on the last choice.
  engine::Send(frame()->node(), "BackFromSubOrbitMenu");
  EXPECT_FALSE(Showing(orbitMenu));
  EXPECT_TRUE(Showing(menu()->buttons.get()));
  TapMenuButton(menu()->selectOrbitButton.get());
  // The chooser keeps its index while closed, although another menu was open in between.
  EXPECT_EQ(chooser->currentOrbit, 2);
  Tap(ButtonNamed(chooser->node(), "Cancel"));
  EXPECT_TRUE(Showing(menu()->buttons.get()));

  // An orbit removed elsewhere: the kept choice falls back to orbit 0.
  solar()->RemoveOrbit(solar()->orbits[2]);
  solar()->RemoveOrbit(solar()->orbits[1]);
  TapMenuButton(menu()->selectOrbitButton.get());
  EXPECT_EQ(chooser->currentOrbit, 0);
  EXPECT_EQ(colour(0), engine::Color(1, 0, 0, 1));
}

TEST_F(EditorTest, BeltChooserHighlightsAndEntersTheBelt) {
  RecordingMenu* beltMenu = nullptr;
  AddBuilder([&](engine::Node* overlay, SolarEditorMenuControl& f) {
    engine::Node* n = overlay->AddChild("BeltMenu");
    n->SetActive(false);
    beltMenu = n->AddComponent<RecordingMenu>();
    // Set during the build, as in the orbit chooser test, so the frame sends its belt messages to
    // the recorder.
    f.solarAsteroidBeltEdit = beltMenu;
  });
  PutSlot(1);
  OpenEditor();
  SolarSelectAsteroidBeltMenu* chooser = menu()->selectAsteroidBelt.get();
  TapMenuButton(menu()->selectAsteroidBeltButton.get());
  ASSERT_TRUE(Showing(chooser));
  // The first belt is chosen as soon as the panel opens, without a move of the bar.
  EXPECT_EQ(chooser->belt.get(), solar()->asteroidBelts[0]);
  EXPECT_EQ(Read(chooser->amount.get()), std::to_string(solar()->asteroidBelts[0]->detail->amount));
  Tap(ButtonNamed(chooser->node(), "Enter"));
  Frames(1);
  EXPECT_FALSE(Showing(chooser));
  // The chooser lets go of its belt on closing, so it does not hold on to one that the next menu
  // may change.
  EXPECT_EQ(chooser->belt.get(), nullptr);
  ASSERT_TRUE(Showing(beltMenu));
  EXPECT_EQ(beltMenu->got, std::vector<std::string>{"Config"});
  // The belt is handed over by its index in the system, and the message name alone would not show
  // which one was sent.
  EXPECT_EQ(beltMenu->index, 0);
  EXPECT_FALSE(Showing(menu()));
  engine::Send(frame()->node(), "BackFromSolarAsteroidBeltMenu");
  EXPECT_TRUE(Showing(menu()->buttons.get()));
}

TEST_F(EditorTest, MissingLaterMenusLeaveThePlayerOnTheSolarMenu) {
  AddBuilder([](engine::Node*, SolarEditorMenuControl& f) {
    // A later menu that is not on the screen is a null reference. The frame has to notice this
    // before hiding the solar menu, or the player would face an empty screen.
    f.mainOrbitMenu = nullptr;
    f.subOrbitMenu = nullptr;
  });
  PutSlot(1);
  OpenEditor();
  engine::LogCapture logs;
  TapMenuButton(menu()->enterSolarCenterButton.get());
  EXPECT_TRUE(Showing(menu()->buttons.get()));
  TapMenuButton(menu()->selectOrbitButton.get());
  Tap(ButtonNamed(menu()->selectOrbit->node(), "enterOrbitButton"));
  EXPECT_TRUE(Showing(menu()->buttons.get()));
  // The chooser closes even though there was no menu to go on to, which puts the main buttons
  // back.
  EXPECT_FALSE(Showing(menu()->selectOrbit.get()));
}

TEST_F(EditorTest, CentralRingMenuGetsTheSystemAndItsRing) {
  RecordingMenu* ring = nullptr;
  AddBuilder([&](engine::Node* overlay, SolarEditorMenuControl& f) {
    engine::Node* n = overlay->AddChild("RingMenu");
    n->SetActive(false);
    ring = n->AddComponent<RecordingMenu>();
    f.mainOrbitMenu = ring;
  });
  PutSlot(1);
  OpenEditor();
  TapMenuButton(menu()->enterSolarCenterButton.get());
  EXPECT_TRUE(Showing(ring));
  // The whole list is compared, so the order counts: the menu gets the system first and then the
  // ring within it.
  EXPECT_EQ(ring->got, (std::vector<std::string>{"ConfigSolar", "ConfigUseOrbit"}));
  EXPECT_FALSE(Showing(menu()));
  // The return is a message to the frame's node, so the ring menu needs no more than that node to
  // go back.
  engine::Send(frame()->node(), "ShowSolarMenu");
  EXPECT_TRUE(Showing(menu()));
}

TEST_F(EditorTest, HomeViewsFromAboveAndFromTheSide) {
  PutSlot(1);
  OpenEditor();
  Tap(ButtonNamed(menu()->infoGroup.get(), "TopView"));
  // The camera turns over time; 120 frames let it settle within half a degree of 90 (from above)
  // or 0 (from the side).
  Frames(120);
  EXPECT_NEAR(cam()->currentAngle.x, 90.0f, 0.5f);
  Tap(ButtonNamed(menu()->infoGroup.get(), "SideView"));
  Frames(120);
  EXPECT_NEAR(cam()->currentAngle.x, 0.0f, 0.5f);
}

TEST_F(EditorTest, ASlotThatCannotBeWrittenKeepsThePlayerOnceThenLets) {
  PutSlot(1);
  OpenEditor();
  // Blocked only after opening, since the editor has to read the slot first.
  Block(SolarManager::Filename(1) + ".bytes");
  engine::LogCapture logs;
  // The first try fails to save, so the player stays and sees the notice. The second leaves even
  // though the file still cannot be written, so a bad disk cannot trap the player here.
  frame()->BackToMainScene();
  Frames(1);
  EXPECT_EQ(world->Find("Hub stand-in"), nullptr);
  EXPECT_EQ(menu()->message->LabelMessage->text(), "Something Error!");
  frame()->BackToMainScene();
  Frames(1);
  EXPECT_NE(world->Find("Hub stand-in"), nullptr);
}

TEST_F(EditorTest, BackKeyClosesTheOpenPanelAndLeavesFromTheMainButtons) {
  PutSlot(1);
  PutGallery({Rock(1.0f)});
  OpenEditor();
  SetAP(100);
  OpenAddOrbit();
  // One press closes one layer: the add panel goes, the editor stays.
  PressBack();
  EXPECT_EQ(world->Find("Hub stand-in"), nullptr);
  EXPECT_FALSE(Showing(menu()->addOrbitMenu.get()));
  EXPECT_TRUE(Showing(menu()->buttons.get()));
  TapMenuButton(menu()->selectOrbitButton.get());
  PressBack();
  EXPECT_FALSE(Showing(menu()->selectOrbit.get()));
  EXPECT_EQ(solar()->orbits[0]->display->startColor, engine::Color(1, 1, 1, 1)) << "the chosen orbit's mark is gone";
  // The picker: its confirm panel first, then the picker itself back to the add panel.
  OpenAddOrbit();
  PayOrbit();
  PickSlot(0);
  // Picking a slot opened the confirm panel, so this press returns to the picker's list and the
  // next one leaves the picker.
  PressBack();
  EXPECT_TRUE(Showing(planetPicker()->menu.get()));
  PressBack();
  EXPECT_FALSE(Showing(planetPicker()));
  EXPECT_TRUE(Showing(menu()->addOrbitMenu.get()));
  EXPECT_EQ(solar()->orbits.size(), 3u);
  // The add panel had come back after the picker and takes a press of its own; the press after
  // that finds only the main buttons and leaves.
  PressBack();
  EXPECT_EQ(world->Find("Hub stand-in"), nullptr);
  PressBack();
  Frames(1);
  EXPECT_NE(world->Find("Hub stand-in"), nullptr);
  EXPECT_NE(SolarManager::LoadSolarParameter(1), nullptr);
}

}  // namespace

namespace {

TEST_F(EditorTest, PausingTheAppSavesTheEditedSystem) {
  PutCentre({Star(1.5f)});
  PutGallery({Rock(1.0f)});
  OpenEditor();
  SetAP(20);
  OpenAddOrbit();
  PayOrbit();
  PickSlot(0);
  ConfirmPick();
  Frames(1);
  ASSERT_EQ(solar()->orbits.size(), 1u);
  // The save must happen on the pause itself, with no trip home. The slot was written without
  // orbits, so the one found below can only come from this save.
  world->Pause(true);
  auto saved = SolarManager::LoadSolarParameter(1);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->otherOrbits.size(), 1u);
}

}  // namespace
