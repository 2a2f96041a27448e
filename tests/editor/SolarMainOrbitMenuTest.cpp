/*
 * Opens the central ring's menu inside the solar editor and checks what it shows, changes and
 * saves. A test first puts a system in the slot, then opens the editor and, where it needs it, the
 * ring menu, because the menu works on the live ring built from that record. Bars and buttons
 * change solar()->mainOrbit, and the read-outs, the marker and the camera have to follow. Bodies
 * come in through the gallery picker and are handed to the body editor by a shared target. Saved
 * values are read back after BackToMainScene has written the slot.
 */
#include <gtest/gtest.h>

#include "OrbitMenuFixture.h"
#include "simulation/BlackHoleControl.h"
#include "simulation/PlanetBuilder.h"

namespace {

using GameDefine::PlanetType;

TEST_F(OrbitMenuTest, ARingOfOneBodyOffersNoBarsAndMarksItsBody) {
  PutSystem({Star(1.5f)}, 0.0f);
  OpenEditor();
  OpenRing();
  SolarMainOrbitMenu* m = ringMenu();
  ASSERT_TRUE(Showing(m));
  EXPECT_FALSE(Showing(menu()));
  // One body has nothing to circle and nothing to choose between, so the speed, choice and
  // direction controls go and the texts are blank.
  EXPECT_FALSE(Showing(m->rotationBar.get()));
  EXPECT_FALSE(Showing(m->planetSelectBar.get()));
  EXPECT_FALSE(Showing(m->directionButton.get()));
  EXPECT_EQ(Text(m->planetTypeName.get()), "");
  EXPECT_EQ(Text(m->revolutionLabel.get()), "");
  // The marker still goes to the only body, though there is no bar to choose it with.
  EXPECT_EQ(Marked(), solar()->mainOrbit->planets[0]->node());
  // The ring alone on its layer, and the camera shows nothing else.
  EXPECT_EQ(solar()->mainOrbit->node()->layer(), Layer("Zooming"));
  EXPECT_EQ(solar()->mainOrbit->planets[0]->node()->layer(), Layer("Zooming"));
  // The camera's layers are a bit mask, while a node's layer is a plain number, hence Bit here and
  // Layer above.
  EXPECT_EQ(cam()->currentViewLayer(), Bit("Zooming"));
  // The body can be entered; with no body editor on the screen the player is told so and stays.
  frame()->planetEditMenu.reset();
  Press(m->enterPlanetButton.get());
  EXPECT_TRUE(Showing(m->menu.get()));
  EXPECT_EQ(Notice(m->message.get()), "The planet editor is not ready yet");

  // Back: the solar menu, the ring on its old layer, the camera's usual layers, no marker.
  const int before = Layer("Default");
  Tap(ButtonNamed(m->menu.get(), "Back"));
  Frames(1);
  EXPECT_FALSE(Showing(m));
  EXPECT_TRUE(Showing(menu()->buttons.get()));
  EXPECT_EQ(solar()->mainOrbit->node()->layer(), before);
  // Were the camera left on the ring's layer, the rest of the system would stay out of sight in
  // the solar menu.
  EXPECT_EQ(cam()->currentViewLayer(), cam()->standLayer);
  EXPECT_EQ(Marked(), nullptr);
}

// One recorded speed and what the menu makes of it. The speed is signed, in turns per second; the
// bar holds its size in thousandths, and the direction is compared only where its button shows.
struct SpeedCase {
  const char* name;
  float recorded;
  int bar;
  const char* revolution;
  bool directionShown;
  const char* direction;
};

class RingSpeedTest : public OrbitMenuTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(RingSpeedTest, TheRecordedSpeedShowsOnTheBarAndTheReadOut) {
  const SpeedCase& c = GetParam();
  PutSystem({Star(1.5f), Star(1.0f)}, c.recorded);
  OpenEditor();
  OpenRing();
  SolarMainOrbitMenu* m = ringMenu();
  ASSERT_TRUE(Showing(m->rotationBar.get()));
  EXPECT_EQ(m->rotationBar->currentValue, c.bar);
  EXPECT_EQ(Text(m->revolutionLabel.get()), c.revolution);
  EXPECT_EQ(Showing(m->directionButton.get()), c.directionShown);
  if (c.directionShown) {
    EXPECT_EQ(Caption(m->directionButton.get()), c.direction);
  }
  // Filling the bar must not write back to the record. At 1.7 the bar stops at 1000, and a
  // write-back would quietly slow the ring to 1.0.
  EXPECT_FLOAT_EQ(solar()->mainOrbit->detail->selfRotateSpeed, c.recorded) << "showing changes nothing";
}

// The read-out comes from the record and not from the capped bar: 1 / 1.7 gives 0.59 s, where 1000
// on the bar would give 1.00 s. The case names become part of the test names, so they need to be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, RingSpeedTest,
    ::testing::Values(SpeedCase{"Still", 0.0f, 0, "No Revolution", false, ""},
                      SpeedCase{"Quarter", 0.25f, 250, "Revolution : 4.00s", true, "Clockwise"},
                      SpeedCase{"QuarterBackwards", -0.25f, 250, "Revolution : 4.00s", true, "Anti-Clockwise"},
                      SpeedCase{"BeyondTheBar", 1.7f, 1000, "Revolution : 0.59s", true, "Clockwise"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OrbitMenuTest, TheSpeedBarAndTheSenseSetTheRingAndAreSaved) {
  PutSystem({Star(1.5f), Star(1.0f)}, 0.0f);
  OpenEditor();
  OpenRing();
  SolarMainOrbitMenu* m = ringMenu();
  // A reference into the live record, so each check below sees the value as the menu last left it.
  float& speed = solar()->mainOrbit->detail->selfRotateSpeed;
  Slide(m->rotationBar.get(), 250);
  EXPECT_FLOAT_EQ(speed, 0.25f);
  EXPECT_EQ(Text(m->revolutionLabel.get()), "Revolution : 4.00s");
  ASSERT_TRUE(Showing(m->directionButton.get()));
  Press(m->directionButton.get());
  EXPECT_FLOAT_EQ(speed, -0.25f);
  EXPECT_EQ(Caption(m->directionButton.get()), "Anti-Clockwise");
  // Against the sense, the bar keeps its sign.
  Slide(m->rotationBar.get(), 500);
  EXPECT_FLOAT_EQ(speed, -0.5f);
  // Down to 0: no revolution and no sense to choose.
  Slide(m->rotationBar.get(), 0);
  EXPECT_EQ(speed, 0.0f);
  EXPECT_EQ(Text(m->revolutionLabel.get()), "No Revolution");
  EXPECT_FALSE(Showing(m->directionButton.get()));
  // The sense outlives the stop: the bar goes from 0 back to 500 and the speed is -0.5 again, as
  // the saved record shows at the end.
  Slide(m->rotationBar.get(), 500);

  // The live ring turns by the record.
  const glm::vec3 before = solar()->mainOrbit->planets[1]->node()->Position();
  Frames(10);
  EXPECT_GT(glm::distance(before, solar()->mainOrbit->planets[1]->node()->Position()), 0.1f);

  frame()->BackToMainScene();
  Frames(1);
  EXPECT_FLOAT_EQ(Saved()->mainOrbit->selfRotateSpeed, -0.5f);
}

TEST_F(OrbitMenuTest, AddingABodyTakesItFromTheGalleryAndSelectsIt) {
  PutSlot(1);  // twin stars, three orbits and a belt
  PutGallery({Rock(1.0f), Star(2.0f)});
  OpenEditor();
  SetAP(100);
  OpenRing();
  SolarMainOrbitMenu* m = ringMenu();
  // The price is taken from the button, so the test holds whatever the ring's price is.
  const int price = m->addPlanetButton->amount;
  ASSERT_GT(price, 0);
  const float before = solar()->mainOrbit->OrbitRadius();
  Press(m->addPlanetButton.get());
  ASSERT_TRUE(Showing(planetPicker()));
  EXPECT_FALSE(Showing(m->menu.get()));
  EXPECT_EQ(CoinManager::share()->AP, 100 - price);
  PickSlot(1);
  ConfirmPick();
  Frames(1);
  EXPECT_FALSE(Showing(planetPicker()));
  ASSERT_TRUE(Showing(m->menu.get()));

  CircleOrbit* ring = solar()->mainOrbit;
  ASSERT_EQ(ring->NumberOfPlanet(), 3);
  PlanetSystem* added = ring->planets[2];
  EXPECT_EQ(added->type(), PlanetType::sun);
  // The camera shows just this layer while the menu is open, so a body left on its usual layer
  // would be invisible.
  EXPECT_EQ(added->node()->layer(), Layer("Zooming"));
  EXPECT_EQ(GalleryCount(), 1);
  EXPECT_EQ(GalleryManager::LoadGallery()->planets[0]->type, PlanetType::rock);
  // Selected and marked, with the bar on it.
  EXPECT_EQ(m->planetIndex, 2);
  EXPECT_EQ(Marked(), added->node());
  EXPECT_EQ(m->planetSelectBar->maxValue, 2);
  EXPECT_EQ(m->planetSelectBar->currentValue, 2);
  EXPECT_EQ(Text(m->planetTypeName.get()), "Star");
  // The orbits and the belts make room for the bigger ring.
  const float centre = ring->OrbitRadius();
  EXPECT_GT(centre, before);
  // Each orbit and belt keeps its own copy of the centre's radius, and the camera keeps the home
  // view size. All of them must be renewed, or the system would stay laid out for the smaller
  // ring.
  for (OrbitControl* o : solar()->orbits) EXPECT_FLOAT_EQ(o->parameter->solarCenterRadius, centre);
  for (AsteroidBelt* b : solar()->asteroidBelts) EXPECT_FLOAT_EQ(b->basicRadius, centre);
  EXPECT_FLOAT_EQ(cam()->homeViewSize, solar()->Radius());

  // Choosing another body moves the marker.
  Slide(m->planetSelectBar.get(), 0);
  EXPECT_EQ(Marked(), ring->planets[0]->node());
  EXPECT_EQ(Text(m->planetTypeName.get()), "Star");

  frame()->BackToMainScene();
  Frames(1);
  EXPECT_EQ(Saved()->mainOrbit->planets.size(), 3u);
}

TEST_F(OrbitMenuTest, APickerLeftOrAShortBalanceAddsNothing) {
  PutSystem({Star(1.5f)}, 0.0f);
  PutGallery({Rock(1.0f)});
  OpenEditor();
  OpenRing();
  SolarMainOrbitMenu* m = ringMenu();
  const int price = m->addPlanetButton->amount;
  // One AP short: nothing is taken and the picker stays shut.
  SetAP(price - 1);
  Press(m->addPlanetButton.get());
  EXPECT_FALSE(Showing(planetPicker()));
  EXPECT_EQ(Notice(m->message.get()), "Not Enough AP");
  EXPECT_EQ(CoinManager::share()->AP, price - 1);

  // Five more than the price, so the 5 left afterwards shows that the price was paid exactly once.
  SetAP(price + 5);
  Press(m->addPlanetButton.get());
  ASSERT_TRUE(Showing(planetPicker()));
  Tap(ButtonNamed(planetPicker()->menu.get(), "Back"));
  Frames(1);
  EXPECT_FALSE(Showing(planetPicker()));
  EXPECT_TRUE(Showing(m->menu.get()));
  EXPECT_EQ(CoinManager::share()->AP, 5) << "the AP paid stays paid";
  EXPECT_EQ(solar()->mainOrbit->NumberOfPlanet(), 1);
  EXPECT_EQ(GalleryCount(), 1);
}

TEST_F(OrbitMenuTest, TheBodyEditorGetsTheRingAndComesBackToIt) {
  // Has to come before OpenEditor, which builds the screen with the body editor in it.
  AddBodyEditor();
  PutSystem({Star(1.5f), Star(1.0f), Star(0.8f)}, 0.1f);
  OpenEditor();
  OpenRing();
  SolarMainOrbitMenu* m = ringMenu();
  Slide(m->planetSelectBar.get(), 2);
  Press(m->enterPlanetButton.get());
  Frames(1);
  ASSERT_TRUE(Showing(bodyEditor));
  EXPECT_FALSE(Showing(m));
  ASSERT_NE(editTarget, nullptr);
  // The target names the body by index within its ring. circleOrbit is set and orbit is null
  // because the body belongs to the centre and not to an outer orbit; backTarget and backFunc tell
  // the body editor which node to message when it is done.
  EXPECT_EQ(editTarget->index, 2);
  EXPECT_EQ(editTarget->circleOrbit.get(), solar()->mainOrbit);
  EXPECT_EQ(editTarget->orbit.get(), nullptr);
  EXPECT_EQ(editTarget->backTarget.get(), m->node());
  EXPECT_EQ(editTarget->backFunc, "BackFromPlanetEdit");
  EXPECT_EQ(Marked(), nullptr);

  // The body editor removed the chosen body; coming back clears the choice.
  solar()->mainOrbit->RemovePlanet(solar()->mainOrbit->planets[2]);
  bodyEditor->node()->SetActive(false);
  m->node()->SetActive(true);
  engine::Send(m->node(), "BackFromPlanetEdit");
  EXPECT_TRUE(Showing(m->menu.get()));
  // -1 means no body is chosen. The old index 2 would point past the end of a ring that now has
  // two bodies.
  EXPECT_EQ(m->planetIndex, -1);
  EXPECT_EQ(Marked(), nullptr);
  EXPECT_EQ(m->planetSelectBar->maxValue, 1) << "the bar follows the ring";
  // Choosing works again after the cleared state, and the marker returns with it.
  Slide(m->planetSelectBar.get(), 1);
  EXPECT_EQ(Marked(), solar()->mainOrbit->planets[1]->node());
}

TEST_F(OrbitMenuTest, ABlackHoleFacesTheEditorsCamera) {
  PutSystem({PlanetBuilder::CreateBlackHoleDetail(1.0f)}, 0.0f);
  OpenEditor();
  auto* hole = world->FindFirst<BlackHoleControl>(true);
  ASSERT_NE(hole, nullptr);
  // The hole needs the node of the editor's own camera to turn towards; it is set when the system
  // is opened, without the ring menu.
  EXPECT_EQ(hole->cam.get(), cam()->cam->node());
}

}  // namespace
