/*
 * Drives the menu of a single outer orbit through the real editor. The tests put a system in a
 * slot, open the editor and one orbit, then work its buttons and bars. Results are looked for in
 * up to three places: the texts on the page, the live orbit, and the slot once the editor is left
 * or paused. The main page leads to pages for the shape, for adding a body and for choosing one,
 * and each must undo its own changes to camera, marker or movement when it closes. Points are set
 * before a purchase, because CoinManager is shared.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "OrbitMenuFixture.h"
#include "editor/OrbitDiagram.h"
#include "engine/gfx/LineRenderer.h"
#include "menu/NumberFormat.h"
#include "simulation/VirtualCenter.h"

namespace {

// A star in the centre; orbit 0 carries one rock, round, at speed 1000; orbit 1 carries two
// rocks turning at 0.25, flattened, standing still.
class SubOrbitTest : public OrbitMenuTest {
 protected:
  // The two orbits are opposites on purpose. Orbit 0 is round and moving, so it shows a direction
  // but no speed mode; orbit 1 is flattened and still, so it offers a speed mode but no direction
  // until it gets a speed.
  void PutTwoOrbits() {
    PutSystem({Star(1.5f)}, 0.0f,
              {Orbit({Rock(0.5f)}, 1000, 5), Orbit({Rock(0.5f), Rock(0.4f)}, 0, 10, 40, 0.25f)});
  }
  // The orbit is looked up in the current system on each call. The index is not checked, so it
  // must be one the test has put there.
  OrbitControl* live(int i) const { return solar()->orbits[i]; }
  std::string Read(ValueLabel* v) const { return v->numberLabel->text(); }
  bool Page(const engine::Handle<engine::Node>& page) const { return Showing(page.get()); }
};

TEST_F(SubOrbitTest, OpeningDrawsTheOrbitAloneAndReadsItsRecord) {
  PutTwoOrbits();
  OpenEditor();
  OpenOrbit(0);
  SolarSubOrbitMenu* m = orbitMenu();
  OrbitControl* o = live(0);
  ASSERT_TRUE(Showing(m));
  EXPECT_FALSE(Showing(menu()));
  EXPECT_TRUE(Page(m->mainMenu));
  EXPECT_FALSE(Page(m->subMenu) || Page(m->addPlanetSubMenu) || Page(m->selectPlanetSubMenu));
  EXPECT_EQ(o->node()->layer(), Layer("PlanetOrbit"));
  EXPECT_EQ(o->subOrbit->planets[0]->node()->layer(), Layer("PlanetOrbit"));
  // The central ring moves to the orbit's layer too, so the player still sees what the orbit goes
  // around.
  EXPECT_EQ(solar()->mainOrbit->node()->layer(), Layer("PlanetOrbit"));
  EXPECT_NE(live(1)->node()->layer(), Layer("PlanetOrbit")) << "the other orbits are not drawn";
  EXPECT_EQ(cam()->currentViewLayer(), Bit("PlanetOrbit"));
  EXPECT_TRUE(o->showLinkingLine);
  EXPECT_TRUE(o->display->node()->activeSelf());

  // The scale opens on a maximum that holds the stored speed. Here the speed equals the maximum,
  // so the bar stands at its end.
  EXPECT_EQ(m->speedScale->GetCurrentValue(), 1000);
  EXPECT_EQ(m->speedControl->maxValue, 1000);
  EXPECT_EQ(m->speedControl->currentValue, 1000);
  EXPECT_EQ(Read(m->orbitLength.get()), NumberFormat::Fixed(o->parameter->orbitLength, 3));
  EXPECT_EQ(Read(m->orbitRevolution.get()), NumberFormat::Fixed(o->parameter->simpleRevolution, 2) + "s");
  EXPECT_FALSE(Showing(m->speedButton.get())) << "a round orbit has one speed mode";
  EXPECT_EQ(Caption(m->directionButton.get()), "Clockwise");

  // The diagram of a round orbit: a circle about the system's centre.
  ASSERT_EQ(m->diagram->orbitLine.size(), 60u);
  EXPECT_NEAR(glm::length(m->orbitPoint[0]->LocalPosition()), 0.0f, 1e-3f);
  // Points 1 to 4 are the ends of the two axes. On a circle they all lie equally far from the
  // centre, at 90 / √2, about 63.6.
  for (int i = 1; i <= 4; ++i)
    EXPECT_NEAR(glm::length(m->orbitPoint[i]->LocalPosition()), 90.0f / std::sqrt(2.0f), 0.01f) << i;

  // Back: the orbit on its old layer, the usual camera, the solar menu.
  Tap(ButtonNamed(m->mainMenu.get(), "Back"));
  Frames(1);
  EXPECT_FALSE(Showing(m));
  EXPECT_TRUE(Showing(menu()->buttons.get()));
  EXPECT_EQ(o->node()->layer(), Layer("Default"));
  EXPECT_EQ(solar()->mainOrbit->node()->layer(), Layer("Default"));
  // The camera goes back to its standing mask; staying on the orbit's mask would hide the rest of
  // the system in the solar menu.
  EXPECT_EQ(cam()->currentViewLayer(), cam()->standLayer);
  EXPECT_FALSE(o->showLinkingLine);
}

TEST_F(SubOrbitTest, SpeedScaleSpeedModeAndSense) {
  PutTwoOrbits();
  OpenEditor();
  OpenOrbit(1);
  SolarSubOrbitMenu* m = orbitMenu();
  auto& p = *live(1)->parameter;
  // Standing still: "Stop" and no sense to choose.
  EXPECT_EQ(Read(m->orbitRevolution.get()), "Stop");
  EXPECT_FALSE(Showing(m->directionButton.get()));

  // A larger maximum, then a speed within it.
  Press(m->speedScale->buttons[1].get());
  EXPECT_EQ(m->speedScale->currentIndex, 1);
  EXPECT_EQ(m->speedControl->maxValue, 2000);
  Slide(m->speedControl.get(), 1500);
  EXPECT_EQ(p.speed, 1500);
  // Speed is stored in thousandths of a unit per second, so 1500 means 1.5 and one turn takes the
  // orbit's length divided by 1.5.
  EXPECT_NEAR(p.simpleRevolution, p.orbitLength / 1.5f, 1e-3f);
  EXPECT_EQ(Read(m->orbitRevolution.get()), NumberFormat::Fixed(p.simpleRevolution, 2) + "s");
  ASSERT_TRUE(Showing(m->directionButton.get()));
  // A maximum below the speed cannot be chosen.
  Press(m->speedScale->buttons[0].get());
  // The stored speed of 1500 would not fit a maximum of 1000. The press is ignored as a whole, so
  // neither the chosen button nor the bar's maximum changes and the speed is not cut.
  EXPECT_EQ(m->speedScale->currentIndex, 1);
  EXPECT_EQ(m->speedControl->maxValue, 2000);

  // A flattened orbit offers the variable speed, whose time differs.
  ASSERT_TRUE(Showing(m->speedButton.get()));
  EXPECT_EQ(Caption(m->speedButton.get()), "Fix Angular speed");
  Press(m->speedButton.get());
  EXPECT_TRUE(p.isComplexSpeed());
  EXPECT_EQ(Caption(m->speedButton.get()), "Fix Movement Speed");
  // If both times were equal, the label check below could not tell which of the two is shown.
  EXPECT_NE(p.complexRevolution, p.simpleRevolution);
  EXPECT_EQ(Read(m->orbitRevolution.get()), NumberFormat::Fixed(p.complexRevolution, 2) + "s");

  Press(m->directionButton.get());
  EXPECT_EQ(p.direction, GameDefine::Direction::ANTI_CLOCK_WISE);
  EXPECT_EQ(Caption(m->directionButton.get()), "Anti-Clockwise");

  // Left and saved: a restart finds it all.
  Tap(ButtonNamed(m->mainMenu.get(), "Back"));
  // Leaving for the main scene writes the slot, so the record read next is the stored one and not
  // the live parameter.
  frame()->BackToMainScene();
  Frames(1);
  const auto saved = Saved()->otherOrbits[1];
  EXPECT_EQ(saved->speed, 1500);
  EXPECT_TRUE(saved->_isComplexSpeed);
  EXPECT_EQ(saved->direction, GameDefine::Direction::ANTI_CLOCK_WISE);
}

// The editor opens right after the slot is built, while the long outer revolutions may still be
// with the helpers: the time it shows, and the figure saved, are each orbit's own revolution as
// the stepping rule gives it alone.
TEST_F(SubOrbitTest, TheRevolutionShownAndSavedIsEachOrbitsOwn) {
  std::vector<std::shared_ptr<GameDefine::OrbitParamenter>> orbits;
  for (int k = 0; k < 4; ++k) {
    // The four orbits grow from size 6 to 216 while the speed only doubles from 900 to 1800, so
    // the outer ones have by far the longest revolutions. Each is flattened, from 20 up to 80, so
    // that the variable speed matters.
    orbits.push_back(Orbit({Rock(0.5f)}, 900 + 300 * k, 6 + 70 * k, 20 + 20 * k));
    orbits.back()->isComplexSpeed(true);
  }
  PutSystem({Star(1.5f)}, 0.0f, orbits);
  OpenEditor();
  std::vector<float> alone;
  for (int i = 0; i < 4; ++i) {
    // The reference is worked out on a copy, which leaves the live orbit alone. Its revolution is
    // first set to -1 so that a figure already stored cannot pass for the result, and the ellipse
    // must be configured before it is stepped.
    GameDefine::OrbitParamenter p = *live(i)->parameter;
    p.complexRevolution = -1;
    Ellipse e;
    e.ConfigEllipse(p);
    p.CalculateComplexRevolution(e);
    alone.push_back(p.complexRevolution);
  }
  // The outermost orbit is opened first, as its long revolution is the likeliest to be still in
  // progress at that moment.
  for (int i = 3; i >= 0; --i) {
    OpenOrbit(i);
    SolarSubOrbitMenu* m = orbitMenu();
    EXPECT_EQ(Read(m->orbitRevolution.get()), NumberFormat::Fixed(alone[i], 2) + "s") << i;
    Tap(ButtonNamed(m->mainMenu.get(), "Back"));
    Frames(1);
  }
  frame()->BackToMainScene();
  Frames(1);
  const auto saved = Saved();
  ASSERT_EQ(saved->otherOrbits.size(), 4u);
  // The comparison is exact: the same steps on the same values must give the same float, whether
  // run alone or next to the other orbits.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(saved->otherOrbits[i]->complexRevolution, alone[i]) << i;
}

TEST_F(SubOrbitTest, ATinyOrbitCapsTheSpeedBarAtItsPerimeter) {
  PutSystem({}, 0.0f, {Orbit({Rock(0.2f)}, 500, 0)});
  OpenEditor();
  OpenOrbit(0);
  SolarSubOrbitMenu* m = orbitMenu();
  const auto& p = *live(0)->parameter;
  // The orbit has to be this short for the perimeter, and not the button's own maximum, to set the
  // limit.
  ASSERT_LT(p.orbitLength, 20.0f);
  Press(m->speedScale->buttons[4].get());
  // At that speed one turn takes exactly one second: a length of 12.5 gives 12500, which is 12.5
  // units per second. The product is rounded to the nearest whole number because the bar holds
  // integers.
  EXPECT_EQ(m->speedControl->maxValue, static_cast<int>(std::nearbyint(p.orbitLength * 1000.0f)));
}

TEST_F(SubOrbitTest, TheShapePageRefitsTheLiveOrbitAtOnce) {
  PutTwoOrbits();
  OpenEditor();
  OpenOrbit(0);
  SolarSubOrbitMenu* m = orbitMenu();
  OrbitControl* o = live(0);
  auto& p = *o->parameter;
  const int price = m->editOrbitButton->amount;
  ASSERT_GT(price, 0);
  // One point short must be refused and leave the main page open. The exact price is then enough
  // and brings AP to 0.
  SetAP(price - 1);
  Press(m->editOrbitButton.get());
  EXPECT_EQ(Notice(m->message.get()), "Not Enough AP");
  EXPECT_TRUE(Page(m->mainMenu));
  EXPECT_FALSE(Page(m->subMenu));

  SetAP(price);
  Press(m->editOrbitButton.get());
  EXPECT_EQ(CoinManager::share()->AP, 0);
  ASSERT_TRUE(Page(m->subMenu));
  EXPECT_FALSE(Page(m->mainMenu));
  EXPECT_FALSE(o->moving->allowMove) << "the ring waits at the start while the shape changes";
  EXPECT_TRUE(o->showProjectLine);
  EXPECT_EQ(m->radiusScale->GetCurrentValue(), 10);
  EXPECT_EQ(m->radiusControl->maxValue, 10);

  // Larger: a longer orbit, the ring at its new start, the camera's limits for the wider system.
  const float length = p.orbitLength;
  Press(m->radiusScale->buttons[1].get());
  EXPECT_EQ(m->radiusControl->maxValue, 20);
  Slide(m->radiusControl.get(), 15);
  EXPECT_EQ(p.radius, 15);
  // On a round orbit, 10 more units of radius add 2π × 10, about 63, to the length. The margin of
  // 50 leaves room for small differences.
  EXPECT_GT(p.orbitLength, length + 50.0f);
  // The ring is not travelling while this page is open, so it must be moved by hand to point 0 of
  // the new ellipse or it would float off its line.
  EXPECT_LT(glm::distance(o->subOrbit->node()->Position(), o->GetPlanetPosition(0)), 1e-3f);
  EXPECT_FLOAT_EQ(cam()->homeViewSize, solar()->Radius());
  // A maximum below the size cannot be chosen.
  Press(m->radiusScale->buttons[0].get());
  EXPECT_EQ(m->radiusControl->maxValue, 20);

  // Flattened: the diagram's short axis shrinks and the centre moves to a focus.
  Slide(m->distortionControl.get(), 60);
  EXPECT_EQ(p.distortion, 60);
  EXPECT_LT(p.shortDistance(), p.longDistance());
  // Points 3 and 4 end the short axis, 1 and 2 the long one. Point 0 is the system's centre, which
  // sits at a focus once the orbit is flattened and so leaves the middle of the drawing. The tilt
  // diagram is as wide as the short axis.
  const float across = glm::distance(m->orbitPoint[3]->LocalPosition(), m->orbitPoint[4]->LocalPosition());
  const float along = glm::distance(m->orbitPoint[1]->LocalPosition(), m->orbitPoint[2]->LocalPosition());
  EXPECT_LT(across, along);
  EXPECT_GT(glm::length(m->orbitPoint[0]->LocalPosition()), 1.0f);
  EXPECT_NEAR(glm::distance(m->inclinationPoint[0]->LocalPosition(), m->inclinationPoint[1]->LocalPosition()), across, 1e-3f);

  // Turned and tilted: the live orbit follows, and the diagram shows the turn.
  Slide(m->rotationControl.get(), 90);
  Slide(m->inclinationControl.get(), 30);
  EXPECT_EQ(p.rotation, 90);
  EXPECT_EQ(p.inclination, 30);
  // The diagram turns the opposite way round from the record, so 90 and 30 appear as -90 and -30.
  // On the live orbit the tilt is the x angle and the rotation the y angle, both with their own
  // sign.
  EXPECT_FLOAT_EQ(m->diagram->orbitTurn, -90.0f);
  EXPECT_FLOAT_EQ(m->diagram->inclinationTurn, -30.0f);
  const glm::vec3 turn = o->virtualCenter->node()->LocalEulerAngles();
  EXPECT_NEAR(turn.x, 30.0f, 0.01f);
  EXPECT_NEAR(turn.y, 90.0f, 0.01f);

  // Closing: the main page with the new length, and the ring travels again.
  Tap(ButtonNamed(m->subMenu.get(), "Back"));
  EXPECT_TRUE(Page(m->mainMenu));
  EXPECT_FALSE(o->showProjectLine);
  EXPECT_TRUE(o->moving->allowMove);
  EXPECT_EQ(Read(m->orbitLength.get()), NumberFormat::Fixed(p.orbitLength, 3));
  EXPECT_TRUE(Showing(m->speedButton.get())) << "now flattened";

  frame()->BackToMainScene();
  Frames(1);
  const auto saved = Saved()->otherOrbits[0];
  EXPECT_EQ(saved->radius, 15);
  EXPECT_EQ(saved->distortion, 60);
  EXPECT_EQ(saved->rotation, 90);
  EXPECT_EQ(saved->inclination, 30);
}

TEST_F(SubOrbitTest, AddingABodyCostsGPPerBodyAndTakesItFromTheGallery) {
  PutTwoOrbits();
  OpenEditor();
  OpenOrbit(1);
  SolarSubOrbitMenu* m = orbitMenu();
  OrbitControl* o = live(1);
  // An empty gallery: the notice and no way to pay.
  Press(m->addPlanetButton.get());
  EXPECT_TRUE(Page(m->addPlanetSubMenu));
  EXPECT_TRUE(Showing(m->GalleryPlanetCountLabel.get()));
  EXPECT_FALSE(Showing(m->confirmAddPlanetButton.get()));
  Press(m->cancelAddPlanetButton.get());
  EXPECT_TRUE(Page(m->mainMenu));

  PutGallery({Rock(0.7f)});
  // A body costs 100 GP for each one already on the ring, so two make 200 and 199 is one short.
  // The picker must stay closed after the refusal.
  SetGP(199);
  Press(m->addPlanetButton.get());
  ASSERT_TRUE(Showing(m->confirmAddPlanetButton.get()));
  EXPECT_FALSE(Showing(m->GalleryPlanetCountLabel.get()));
  EXPECT_EQ(m->confirmAddPlanetButton->amount, 200) << "two bodies on the ring";
  Press(m->confirmAddPlanetButton.get());
  EXPECT_EQ(Notice(m->message.get()), "Not Enough GP");
  EXPECT_FALSE(Showing(planetPicker()));

  // Paid, then the picker left: the GP stay paid, the page is back.
  SetGP(450);
  Press(m->confirmAddPlanetButton.get());
  ASSERT_TRUE(Showing(planetPicker()));
  EXPECT_FALSE(Showing(m->viewWindow.get()));
  // The 200 are taken when the picker opens, not when a body is picked. Leaving it gives nothing
  // back, so the second try costs another 200 and ends at 50.
  EXPECT_EQ(CoinManager::share()->GP, 250);
  Tap(ButtonNamed(planetPicker()->menu.get(), "Back"));
  Frames(1);
  EXPECT_TRUE(Page(m->addPlanetSubMenu));
  EXPECT_TRUE(Showing(m->viewWindow.get()));
  EXPECT_EQ(CoinManager::share()->GP, 250);

  const float before = o->parameter->orbitPlanetRadius;
  Press(m->confirmAddPlanetButton.get());
  PickSlot(0);
  ConfirmPick();
  Frames(1);
  EXPECT_EQ(CoinManager::share()->GP, 50);
  // The body moves from the gallery to the ring: it becomes the third one there, joins the layer
  // being drawn, and the gallery is empty afterwards.
  ASSERT_EQ(o->NumberOfPlanet(), 3);
  EXPECT_EQ(o->subOrbit->planets[2]->node()->layer(), Layer("PlanetOrbit"));
  EXPECT_EQ(GalleryCount(), 0);
  EXPECT_GT(o->parameter->orbitPlanetRadius, before) << "the ring refits";
  EXPECT_TRUE(Page(m->mainMenu));
  EXPECT_TRUE(Showing(m->viewWindow.get()));
  EXPECT_FALSE(Showing(planetPicker()));

  frame()->BackToMainScene();
  Frames(1);
  EXPECT_EQ(Saved()->otherOrbits[1]->subOrbit->planets.size(), 3u);
}

// A lone body has nothing to turn around with, so the speed bar, its time and the direction button
// are all hidden. The chooser itself still opens and marks the body.
TEST_F(SubOrbitTest, TheChooserOfARingOfOneBodyOffersNoTurning) {
  PutTwoOrbits();
  OpenEditor();
  OpenOrbit(0);
  SolarSubOrbitMenu* m = orbitMenu();
  Press(m->selectPlanetButton.get());
  ASSERT_TRUE(Page(m->selectPlanetSubMenu));
  EXPECT_FALSE(Showing(m->subOrbitSpeedbar.get()));
  EXPECT_FALSE(Showing(m->subOrbitRevolutionLabel.get()));
  EXPECT_FALSE(Showing(m->subDirectionButton.get()));
  EXPECT_EQ(Read(m->planetAmount.get()), "1");
  EXPECT_EQ(Text(m->planetTypeName.get()), "Rock Planet");
  EXPECT_EQ(Marked(), live(0)->subOrbit->planets[0]->node());
  // The marker lives on a layer of its own, Zooming, which is added to the mask just while the
  // chooser is open and taken out again on Back.
  EXPECT_EQ(cam()->currentViewLayer(), Bit("PlanetOrbit") | Bit("Zooming")) << "the marker is drawn";
  Tap(ButtonNamed(m->selectPlanetSubMenu.get(), "Back"));
  EXPECT_TRUE(Page(m->mainMenu));
  EXPECT_EQ(Marked(), nullptr);
  EXPECT_EQ(cam()->currentViewLayer(), Bit("PlanetOrbit"));
}

TEST_F(SubOrbitTest, TheChooserSetsTheRingsTurningAndItsSense) {
  PutTwoOrbits();
  OpenEditor();
  OpenOrbit(1);
  SolarSubOrbitMenu* m = orbitMenu();
  // This is a reference into the live ring's record, so each check below reads the value as it is
  // after the last action.
  float& speed = live(1)->subOrbit->detail->selfRotateSpeed;
  Press(m->selectPlanetButton.get());
  ASSERT_TRUE(Showing(m->subOrbitSpeedbar.get()));
  // The bar shows thousandths: 0.25 turns per second stands at 250 and gives 1 / 0.25 = 4.00 s.
  EXPECT_EQ(m->subOrbitSpeedbar->currentValue, 250);
  EXPECT_EQ(Text(m->subOrbitRevolutionLabel.get()), "Planet Sub-Orbit Revolution : 4.00s");
  EXPECT_EQ(Caption(m->subDirectionButton.get()), "Clockwise");
  Slide(m->selectPlanetBar.get(), 1);
  EXPECT_EQ(Marked(), live(1)->subOrbit->planets[1]->node());

  Slide(m->subOrbitSpeedbar.get(), 500);
  EXPECT_FLOAT_EQ(speed, 0.5f);
  Press(m->subDirectionButton.get());
  EXPECT_FLOAT_EQ(speed, -0.5f);
  EXPECT_EQ(Caption(m->subDirectionButton.get()), "Anti-Clockwise");
  Slide(m->subOrbitSpeedbar.get(), 0);
  EXPECT_EQ(Text(m->subOrbitRevolutionLabel.get()), "Sub-Orbit No Revolution");
  EXPECT_FALSE(Showing(m->subDirectionButton.get()));
  Slide(m->subOrbitSpeedbar.get(), 100);
  // The direction survives a stop. The speed went from -0.5 to 0, where the direction button is
  // hidden, and moving the bar to 100 gives -0.1 and not 0.1.
  EXPECT_FLOAT_EQ(speed, -0.1f);
  // A pause while the menu is open writes the slot too.
  world->Pause(true);
  EXPECT_FLOAT_EQ(Saved()->otherOrbits[1]->subOrbit->selfRotateSpeed, -0.1f);
  world->Pause(false);

  // No body editor on this screen: the player is told so and stays in the chooser.
  frame()->planetEditMenu.reset();
  Press(m->confirmSelectPlanetButton.get());
  EXPECT_EQ(Notice(m->message.get()), "The planet editor is not ready yet");
  EXPECT_TRUE(Page(m->selectPlanetSubMenu));

  frame()->BackToMainScene();
  Frames(1);
  EXPECT_FLOAT_EQ(Saved()->otherOrbits[1]->subOrbit->selfRotateSpeed, -0.1f);
}

TEST_F(SubOrbitTest, ABodyDestroyedInTheBodyEditorReopensTheChooserOnBodyZero) {
  AddBodyEditor();
  PutTwoOrbits();
  OpenEditor();
  OpenOrbit(1);
  SolarSubOrbitMenu* m = orbitMenu();
  Press(m->selectPlanetButton.get());
  Slide(m->selectPlanetBar.get(), 1);
  Press(m->confirmSelectPlanetButton.get());
  ASSERT_TRUE(Showing(bodyEditor));
  EXPECT_FALSE(Showing(m));
  ASSERT_NE(editTarget, nullptr);
  // The target carries all that the body editor needs: the chosen index, the ring, the orbit
  // around it, and the node to which the return message goes.
  EXPECT_EQ(editTarget->index, 1);
  EXPECT_EQ(editTarget->circleOrbit.get(), live(1)->subOrbit);
  EXPECT_EQ(editTarget->orbit.get(), live(1));
  EXPECT_EQ(editTarget->backTarget.get(), m->node());
  EXPECT_EQ(Marked(), nullptr);

  PlanetSystem* gone = live(1)->subOrbit->planets[1];
  // These steps play the body editor's part by hand. The body leaves the ring while its pointer is
  // still valid, then its node is destroyed; the menu is active again before it receives the
  // message.
  live(1)->subOrbit->RemovePlanet(gone);
  gone->node()->Destroy();
  bodyEditor->node()->SetActive(false);
  m->node()->SetActive(true);
  engine::Send(m->node(), "BackFromPlanetEdit");
  Frames(1);
  EXPECT_TRUE(Page(m->selectPlanetSubMenu));
  // The bar stood at 1, an index that no longer exists, so the chooser has to start again at 0 and
  // move the marker there.
  EXPECT_EQ(m->selectPlanetBar->currentValue, 0);
  EXPECT_EQ(Marked(), live(1)->subOrbit->planets[0]->node());
  EXPECT_FALSE(Showing(m->subOrbitSpeedbar.get())) << "one body left";
}

TEST_F(SubOrbitTest, TheBackKeyClosesThePageThenTheMenu) {
  PutTwoOrbits();
  OpenEditor();
  SetAP(100);
  OpenOrbit(0);
  SolarSubOrbitMenu* m = orbitMenu();
  Press(m->editOrbitButton.get());
  ASSERT_TRUE(Page(m->subMenu));
  PressBack();
  EXPECT_TRUE(Page(m->mainMenu));
  // Closing the shape page by key must do all that its Back button does. If it only hid the page,
  // the ring would stay halted.
  EXPECT_TRUE(live(0)->moving->allowMove);
  PressBack();
  EXPECT_FALSE(Showing(m));
  EXPECT_TRUE(Showing(menu()->buttons.get()));
  EXPECT_EQ(cam()->currentViewLayer(), cam()->standLayer);
  // And from the central-ring menu, back to the solar menu as well.
  OpenRing();
  ASSERT_TRUE(Showing(ringMenu()));
  // The central ring's menu has no page open here, so a single key press is enough to leave it.
  PressBack();
  EXPECT_FALSE(Showing(ringMenu()));
  EXPECT_TRUE(Showing(menu()->buttons.get()));
  EXPECT_EQ(world->Find("Hub stand-in"), nullptr);
}

}  // namespace
