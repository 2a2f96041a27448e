// The satellite, ring and belt pages of the body editor through the real layout: prices that
// grow with the count, the chooser and its highlight, the bars that change the chosen item's
// record and live object, and what reaches the slot file.
#include <gtest/gtest.h>

#include "PlanetEditFixture.h"
#include "editor/SolarPlanetMenusLayout.h"
#include "engine/Layers.h"
#include "engine/gfx/LineRenderer.h"
#include "simulation/RingControl.h"
#include "simulation/SubPlanetSystem.h"

namespace {

using GameDefine::PlanetType;

// The next satellite costs 50 times the count it will bring: 50, 100 and 150 for the first three,
// then 200. The page has to refresh the price after each purchase.
TEST_F(PlanetEditTest, SatellitesCostMoreWithEachOneAndFollowTheirBars) {
  SetGP(1000);
  OpenBody({Rock(1), Star(1)});
  Press(page()->satelliteButton.get());
  SolarPlanetSatelliteMenu* m = edit()->satelliteMenu.get();
  ASSERT_TRUE(Showing(m));
  EXPECT_FALSE(Showing(page()));
  // No satellite yet: only the add button.
  EXPECT_FALSE(Showing(m->subMenu.get()));
  EXPECT_TRUE(Showing(m->addNewSatelliteButton.get()));
  EXPECT_EQ(m->addNewSatelliteButton->amount, 50);

  for (int expectedPrice : {50, 100, 150}) {
    // GP are read again before each press, so every deduction is checked by itself and not just
    // the total of 300.
    const int gp = CoinManager::share()->GP;
    EXPECT_EQ(m->addNewSatelliteButton->amount, expectedPrice);
    Press(m->addNewSatelliteButton.get());
    EXPECT_EQ(CoinManager::share()->GP, gp - expectedPrice);
  }
  ASSERT_EQ(body()->subPlanets.size(), 3u);
  EXPECT_EQ(record().subPlanet.size(), 3u);
  EXPECT_EQ(m->addNewSatelliteButton->amount, 200);
  // The newest is the chosen one, drawn with the body.
  EXPECT_EQ(m->subPlanet.get(), body()->subPlanets[2]);
  EXPECT_EQ(m->currentIndex, 2);
  EXPECT_EQ(Read(m->amountLabel.get()), "3");
  // A satellite added while the page is open must join the layer the camera is limited to, or the
  // player would pay for something that is not drawn.
  EXPECT_EQ(body()->subPlanets[2]->node()->layer(), engine::Layers::NameToLayer("PlanetEdit"));

  // Choosing another one moves the highlight.
  Slide(m->selectCurrentSatelliteBar.get(), 0);
  EXPECT_EQ(m->subPlanet.get(), body()->subPlanets[0]);
  EXPECT_EQ(Read(m->indexLabel.get()), "0");
  EXPECT_TRUE(body()->subPlanets[0]->orbitLine->enabled());
  EXPECT_FALSE(body()->subPlanets[2]->orbitLine->enabled());

  // The bar keeps the satellite's sense; the button turns it round.
  auto& sat = *body()->subPlanets[0]->detail;
  // The sense is read first so that the test holds whichever way a new satellite turns. The bar
  // sets the magnitude alone: 200 becomes 0.2 with the old sign, and 1 / 0.2 gives 5.00 s.
  const float sense = sat.orbitRotateSpeed >= 0 ? 1.0f : -1.0f;
  Slide(m->speedBar.get(), 200);
  EXPECT_FLOAT_EQ(sat.orbitRotateSpeed, sense * 0.2f);
  EXPECT_EQ(Read(m->revolutionLabel.get()), "5.00 s");
  Press(m->directionButton.get());
  EXPECT_FLOAT_EQ(sat.orbitRotateSpeed, -sense * 0.2f);
  EXPECT_EQ(m->directionButton->label->text(), sense > 0 ? "Anti-Clockwise" : "Clockwise");
  Slide(m->sizeBar.get(), 400);
  EXPECT_FLOAT_EQ(sat.radius, 0.4f);
  Slide(m->axis1.get(), 45);
  Slide(m->axis2.get(), -30);
  EXPECT_FLOAT_EQ(sat.orbitAxis.x, 45);
  EXPECT_FLOAT_EQ(sat.orbitAxis.z, -30);
  // The tilt must reach the live node as well as the record, or it would show only after a reload.
  EXPECT_NEAR(body()->subPlanets[0]->node()->LocalEulerAngles().x, 45, 1e-3f);

  Tap(ButtonNamed(m->node(), "Back"));
  EXPECT_TRUE(Showing(page()));
  // Leaving the page switches the highlight off, since the line would otherwise stay visible on
  // the main page.
  EXPECT_FALSE(body()->subPlanets[0]->orbitLine->enabled());
  auto saved = SaveAndRead();
  ASSERT_TRUE(saved);
  const auto& subs = saved->mainOrbit->planets[0]->subPlanet;
  ASSERT_EQ(subs.size(), 3u);
  EXPECT_FLOAT_EQ(subs[0]->radius, 0.4f);
  EXPECT_FLOAT_EQ(subs[0]->orbitRotateSpeed, -sense * 0.2f);
  EXPECT_FLOAT_EQ(subs[0]->orbitAxis.x, 45);
}

TEST_F(PlanetEditTest, ASmallSatelliteShowsAtTheBarsEndAndKeepsItsSize) {
  auto rock = Rock(1);
  auto sat = std::make_shared<GameDefine::SubPlanetDetail>();
  sat->type = PlanetType::subPlanet;
  sat->radius = 0.05f;
  sat->orbitRotateSpeed = 0;
  rock->subPlanet.push_back(sat);
  OpenBody({rock, Star(1)});
  Press(page()->satelliteButton.get());
  SolarPlanetSatelliteMenu* m = edit()->satelliteMenu.get();
  // The bar starts at 100, which is 0.100, while the satellite measures 0.05. Setting the bar on
  // opening must not write back, or just looking at the page would double the size.
  EXPECT_EQ(m->sizeBar->currentValue, 100);
  EXPECT_EQ(m->sizeBar->valueLabel->text().substr(0, 5), "0.100");
  // Only moving the bar changes the size.
  EXPECT_FLOAT_EQ(body()->subPlanets[0]->detail->radius, 0.05f);
  // At speed 0 there is no time to show and no sign to read a direction from, so the label is a
  // dash and the caption falls back to Clockwise.
  EXPECT_EQ(Read(m->revolutionLabel.get()), "-");
  EXPECT_EQ(m->directionButton->label->text(), "Clockwise");
}

TEST_F(PlanetEditTest, ShortOfPointsNothingIsAdded) {
  // Both amounts lie just under the first price: 40 GP against 50 for a satellite, 4 AP against 5
  // for a belt. A refusal must take no points and add nothing to the live body.
  SetGP(40);
  SetAP(4);
  OpenBody({Gas(1), Star(1)});
  Press(page()->satelliteButton.get());
  Press(edit()->satelliteMenu->addNewSatelliteButton.get());
  EXPECT_EQ(Message(), "Not Enough GP");
  EXPECT_TRUE(body()->subPlanets.empty());
  EXPECT_EQ(CoinManager::share()->GP, 40);
  Tap(ButtonNamed(edit()->satelliteMenu->node(), "Back"));
  Press(page()->asteroidBeltButton.get());
  Press(edit()->asteroidMenu->addNewAsteroidBeltButton.get());
  EXPECT_EQ(Message(), "Not Enough AP");
  EXPECT_TRUE(body()->asteroidBelts.empty());
  EXPECT_EQ(CoinManager::share()->AP, 4);
}

// Rings follow the same rule in steps of 80 GP: the first takes 1000 to 920, the second costs 160
// and leaves 760.
TEST_F(PlanetEditTest, RingsCostMoreWithEachOneAndTilt) {
  SetGP(1000);
  OpenBody({Gas(1), Star(1)});
  Press(page()->ringButton.get());
  SolarPlanetRingMenu* m = edit()->ringMenu.get();
  ASSERT_TRUE(Showing(m));
  EXPECT_FALSE(Showing(m->subMenu.get()));
  Press(m->addNewRingButton.get());
  EXPECT_EQ(CoinManager::share()->GP, 920);
  EXPECT_EQ(m->addNewRingButton->amount, 160);
  Press(m->addNewRingButton.get());
  EXPECT_EQ(CoinManager::share()->GP, 760);
  ASSERT_EQ(body()->rings.size(), 2u);
  EXPECT_EQ(record().rings.size(), 2u);
  EXPECT_EQ(m->ring.get(), body()->rings[1]);
  EXPECT_TRUE(Showing(m->subMenu.get()));

  Slide(m->axis1.get(), 20);
  Slide(m->axis2.get(), -70);
  // The newest ring is the chosen one, so the bars change index 1 and leave the first ring alone.
  auto& r = *body()->rings[1]->detail;
  EXPECT_FLOAT_EQ(r.axis.x, 20);
  EXPECT_FLOAT_EQ(r.axis.z, -70);
  EXPECT_NEAR(body()->rings[1]->node()->LocalEulerAngles().x, 20, 1e-3f);
  // The allocated radius takes the rings in.
  EXPECT_GE(body()->PlanetAllocatedRadius, body()->rings[1]->Radius());

  auto saved = SaveAndRead();
  ASSERT_TRUE(saved);
  ASSERT_EQ(saved->mainOrbit->planets[0]->rings.size(), 2u);
  EXPECT_FLOAT_EQ(saved->mainOrbit->planets[0]->rings[1]->axis.z, -70);
}

TEST_F(PlanetEditTest, BodyBeltsCostAPMoreWithEachAndTakeRocksForGPBelow100) {
  SetAP(100);
  SetGP(1000);
  OpenBody({Rock(1), Star(1)});
  Press(page()->asteroidBeltButton.get());
  SolarPlanetAsteroidMenu* m = edit()->asteroidMenu.get();
  ASSERT_TRUE(Showing(m));
  // Belts are paid in AP in steps of 5: the first leaves 95, the second costs 10 and leaves 85.
  // Adding rocks to a belt is paid in GP.
  EXPECT_EQ(m->addNewAsteroidBeltButton->amount, 5);
  Press(m->addNewAsteroidBeltButton.get());
  EXPECT_EQ(CoinManager::share()->AP, 95);
  EXPECT_EQ(m->addNewAsteroidBeltButton->amount, 10);
  Press(m->addNewAsteroidBeltButton.get());
  EXPECT_EQ(CoinManager::share()->AP, 85);
  ASSERT_EQ(body()->asteroidBelts.size(), 2u);
  AsteroidBelt* belt = body()->asteroidBelts[1];
  EXPECT_EQ(m->asteroidBelt.get(), belt);
  EXPECT_EQ(belt->detail->amount, 10);

  // Ten rocks at a time until the belt holds 100; then the button goes.
  for (int n = 20; n <= 100; n += 10) {
    ASSERT_TRUE(Showing(m->addAsteroidAmountButton.get())) << n;
    Press(m->addAsteroidAmountButton.get());
    EXPECT_EQ(belt->detail->amount, n);
    // The record's amount and the live belt's own count are separate fields and have to move
    // together.
    EXPECT_EQ(belt->numberOfAsteroid, n);
  }
  EXPECT_FALSE(Showing(m->addAsteroidAmountButton.get()));
  EXPECT_EQ(Read(m->amountLabel.get()), "100");
  // A belt starts with 10 rocks, so reaching 100 takes nine presses, each at the same price
  // however full the belt is.
  EXPECT_EQ(CoinManager::share()->GP, 1000 - 9 * SolarPlanetMenusLayout::kBodyBeltRocksGP);

  const float sense = belt->detail->selfRotateSpeed >= 0 ? 1.0f : -1.0f;
  Slide(m->speedBar.get(), 500);
  EXPECT_FLOAT_EQ(belt->detail->selfRotateSpeed, sense * 0.5f);
  Slide(m->axis2.get(), 15);
  EXPECT_FLOAT_EQ(belt->detail->axis.z, 15);
  // A belt's live tilt is found on beltbody, while satellites and rings carry theirs on their own
  // node.
  EXPECT_NEAR(belt->beltbody->LocalEulerAngles().z, 15, 1e-3f);

  auto saved = SaveAndRead();
  ASSERT_TRUE(saved);
  const auto& belts = saved->mainOrbit->planets[0]->asteroids;
  ASSERT_EQ(belts.size(), 2u);
  EXPECT_EQ(belts[1]->amount, 100);
  EXPECT_FLOAT_EQ(belts[1]->selfRotateSpeed, sense * 0.5f);
}

TEST_F(PlanetEditTest, TheBackKeyLeavesAnItemPageForTheMainPage) {
  OpenBody({Gas(1), Star(1)});
  Press(page()->ringButton.get());
  ASSERT_TRUE(Showing(edit()->ringMenu.get()));
  // The key acts as the page's Back button: it closes the ring page only, and the editor stays
  // open on its main page.
  PressBack();
  EXPECT_FALSE(Showing(edit()->ringMenu.get()));
  EXPECT_TRUE(Showing(page()));
}

}  // namespace
