// The editor of a belt about the system's centre, opened from the solar menu's belt chooser
// through the real layout: what it hides while open, rocks for GP, the paid edit page with its
// distance, speed and tilt, and what reaches the slot file.
#include <cmath>

#include <gtest/gtest.h>

#include "PlanetEditFixture.h"
#include "editor/SolarPlanetMenusLayout.h"
#include "engine/gfx/LineRenderer.h"

namespace {

class SolarBeltTest : public PlanetEditTest {
 protected:
  // Speed is in turns per second and its sign gives the sense, so 0.1 reads as one turn in 10 s
  // and -0.1 as the same turn the other way. The isSolarAsteroid flag marks a belt about the
  // centre, as against one about a body.
  static std::shared_ptr<GameDefine::AsteroidBeltDetail> Belt(float radius, float speed, int amount = 10) {
    auto b = std::make_shared<GameDefine::AsteroidBeltDetail>();
    b->isSolarAsteroid = true;
    b->amount = amount;
    b->radius = radius;
    b->selfRotateSpeed = speed;
    return b;
  }
  // A star, one orbit-less system with these solar belts, the belt editor open on `index`
  // through the chooser.
  void OpenBelt(std::vector<std::shared_ptr<GameDefine::AsteroidBeltDetail>> belts, int index) {
    // The list must hold at least one belt, because the solar menu hides its belt chooser button
    // for a system without belts.
    auto p = std::make_shared<GameDefine::SolarParameter>();
    p->mainOrbit->planets = {Star(1.5f), Rock(1)};
    p->asteroids = std::move(belts);
    // The record has to be in slot 1 before OpenEditor loads it. A failed ASSERT here returns from
    // this helper alone, so the calling test would still run on.
    ASSERT_TRUE(SolarManager::SaveSolarParameter(p, 1));
    OpenEditor();
    TapMenuButton(menu()->selectAsteroidBeltButton.get());
    Slide(menu()->selectAsteroidBelt->asteroidBeltSelectBar.get(), index);
    Tap(ButtonNamed(menu()->selectAsteroidBelt->node(), "Enter"));
    Frames(1);
  }
  SolarAsteroidBeltEdit* beltEdit() const { return world->FindFirst<SolarAsteroidBeltEdit>(true); }
};

TEST_F(SolarBeltTest, OpensInPlaceOfTheSolarMenuAndHidesTheRest) {
  OpenBelt({Belt(0.5f, 0.1f), Belt(2.5f, 0), Belt(4, 0.2f)}, 1);
  SolarAsteroidBeltEdit* e = beltEdit();
  ASSERT_TRUE(Showing(e));
  EXPECT_FALSE(Showing(menu()));
  // The editor holds the live belt itself and not a copy, so its changes show in the system at
  // once.
  EXPECT_EQ(e->asteroidBelt.get(), solar()->asteroidBelts[1]);
  EXPECT_TRUE(Showing(e->mainMenu.get()));
  EXPECT_FALSE(Showing(e->subMenu.get()));
  // The label counts from 0: the second of the three belts reads "1".
  EXPECT_EQ(Read(e->indexLabel.get()), "1");
  EXPECT_EQ(Read(e->amountLabel.get()), "10");
  // A belt that does not turn.
  EXPECT_EQ(Read(e->revolutionLabel.get()), "-");
  // Speed 0 has no period and no sense, so the caption names neither direction.
  EXPECT_EQ(e->directionButton->label->text(), "No Revolution");
  // The belts on either side are switched off and the edited one stays, along with the central
  // ring's line going away.
  EXPECT_FALSE(solar()->asteroidBelts[0]->node()->activeSelf());
  EXPECT_TRUE(solar()->asteroidBelts[1]->node()->activeSelf());
  EXPECT_FALSE(solar()->asteroidBelts[2]->node()->activeSelf());
  EXPECT_FALSE(solar()->mainOrbit->isLineShown());

  // Back has to undo what opening hid. The loop covers the edited belt as well as the two that
  // were switched off.
  Tap(ButtonNamed(e->mainMenu.get(), "Back"));
  EXPECT_FALSE(Showing(e));
  EXPECT_TRUE(Showing(menu()));
  EXPECT_TRUE(Showing(menu()->buttons.get()));
  for (AsteroidBelt* b : solar()->asteroidBelts) EXPECT_TRUE(b->node()->activeSelf());
}

TEST_F(SolarBeltTest, RocksForGPUntil400) {
  SetGP(10000);
  // Rocks come in tens, so 380 leaves room for exactly two purchases: 390, then 400.
  OpenBelt({Belt(1, 0.1f, 380)}, 0);
  SolarAsteroidBeltEdit* e = beltEdit();
  AsteroidBelt* belt = solar()->asteroidBelts[0];
  Press(e->addAmountButton.get());
  EXPECT_EQ(belt->detail->amount, 390);
  EXPECT_EQ(CoinManager::share()->GP, 10000 - SolarPlanetMenusLayout::kSolarBeltRocksGP);
  Press(e->addAmountButton.get());
  EXPECT_EQ(belt->detail->amount, 400);
  EXPECT_EQ(Read(e->amountLabel.get()), "400");
  EXPECT_FALSE(Showing(e->addAmountButton.get()));
  // The button is hidden at 400, so AddAmount is called directly; it must leave the count alone.
  SetGP(0);
  e->AddAmount();
  EXPECT_EQ(belt->detail->amount, 400);
}

TEST_F(SolarBeltTest, TheEditPageCostsAPAndRebuildsTheBelt) {
  SetAP(10);
  OpenBelt({Belt(2.5f, 0.25f)}, 0);
  SolarAsteroidBeltEdit* e = beltEdit();
  AsteroidBelt* belt = solar()->asteroidBelts[0];
  // The AP is taken on entering the edit page; the sliders and the turn button below cost nothing
  // more in this test's flow.
  Press(e->editButton.get());
  EXPECT_EQ(CoinManager::share()->AP, 10 - SolarPlanetMenusLayout::kSolarBeltEditAP);
  ASSERT_TRUE(Showing(e->subMenu.get()));
  EXPECT_FALSE(Showing(e->mainMenu.get()));
  EXPECT_TRUE(belt->image->GetComponent<engine::gfx::LineRenderer>()->enabled());

  // The bars work in thousandths of the record's values: 2.5 becomes 2500 and 0.25 becomes 250.
  EXPECT_EQ(e->radiusBar->currentValue, 2500);
  // The bar's end follows the size of the system, with 10 steps to spare: a radius of 4 gives
  // 4010.
  EXPECT_EQ(e->radiusBar->maxValue, static_cast<int>(std::nearbyint(10 + solar()->Radius() * 1000)));
  EXPECT_EQ(e->speedBar->currentValue, 250);
  // Taken before the slide, since the effective radius follows the record. Comparing the
  // difference, 3.125 - 2.5 = 0.625, leaves out whatever the centre adds to both.
  const float before = belt->EffectiveRadius();
  Slide(e->radiusBar.get(), 3125);
  EXPECT_FLOAT_EQ(belt->detail->radius, 3.125f);
  EXPECT_NEAR(belt->EffectiveRadius() - before, 0.625f, 1e-4f);
  // Rebuilding at a new distance must neither lose rocks nor pile new ones on the old.
  EXPECT_EQ(belt->numberOfAsteroid, 10);

  // 100 thousandths is 0.1 turns per second, hence 1 / 0.1 = 10.00 s.
  Slide(e->speedBar.get(), 100);
  EXPECT_FLOAT_EQ(belt->detail->selfRotateSpeed, 0.1f);
  EXPECT_EQ(Read(e->revolutionLabel.get()), "10.00 s");
  // The first tilt bar turns the belt about x and the second about z, in degrees; setting one must
  // not reset the other.
  Slide(e->inclinationBar1.get(), -45);
  Slide(e->inclinationBar2.get(), 60);
  EXPECT_NEAR(belt->beltbody->LocalEulerAngles().x, -45, 1e-3f);
  EXPECT_NEAR(belt->beltbody->LocalEulerAngles().z, 60, 1e-3f);

  // Close goes back to the read-out page first, then to the solar menu.
  Tap(ButtonNamed(e->subMenu.get(), "Back"));
  EXPECT_TRUE(Showing(e->mainMenu.get()));
  // The button flips the sign and keeps the size, so 0.1 becomes -0.1.
  Press(e->directionButton.get());
  EXPECT_FLOAT_EQ(belt->detail->selfRotateSpeed, -0.1f);
  EXPECT_EQ(e->directionButton->label->text(), "Anti-Clockwise");
  PressBack();
  EXPECT_FALSE(Showing(e));
  EXPECT_TRUE(Showing(menu()->buttons.get()));
  // The back key closed the belt editor alone; the extra frames show that the same press does not
  // leave the solar editor too.
  Frames(2);
  EXPECT_EQ(world->currentScreen(), "SolarEditor");

  // Read back from the slot, so these checks cover the record as written and not the live belt.
  auto saved = SaveAndRead();
  ASSERT_TRUE(saved);
  ASSERT_EQ(saved->asteroids.size(), 1u);
  EXPECT_FLOAT_EQ(saved->asteroids[0]->radius, 3.125f);
  EXPECT_FLOAT_EQ(saved->asteroids[0]->selfRotateSpeed, -0.1f);
  EXPECT_FLOAT_EQ(saved->asteroids[0]->axis.x, -45);
  EXPECT_FLOAT_EQ(saved->asteroids[0]->axis.z, 60);
}

TEST_F(SolarBeltTest, ShortOfAPTheEditPageStaysShut) {
  SetAP(0);
  OpenBelt({Belt(1, 0.1f)}, 0);
  SolarAsteroidBeltEdit* e = beltEdit();
  Press(e->editButton.get());
  // A refused payment leaves the page shut and tells the player why.
  EXPECT_FALSE(Showing(e->subMenu.get()));
  EXPECT_EQ(e->message->LabelMessage->text(), "Not Enough AP");
}

}  // namespace
