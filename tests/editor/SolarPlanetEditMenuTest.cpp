// The body editor through the editor's real layout: the body shown alone and followed, the
// level-up in real time, for GP and with earned mass, the kind buttons and changes of kind,
// destroying, the axis and spin page, and what reaches the slot file.
#include <gtest/gtest.h>

#include "PlanetEditFixture.h"
#include "editor/SolarPlanetMenusLayout.h"
#include "camera/PlanetAxisLine.h"
#include "engine/Layers.h"
#include "engine/gfx/Camera.h"
#include "model/Planet.h"
#include "platform/StateManager.h"
#include "simulation/PlanetLevel.h"

namespace {

using GameDefine::PlanetType;

TEST_F(PlanetEditTest, ShowsTheBodyAloneFollowsItAndReturnsToItsOpener) {
  OpenBody({Star(1.5f), Rock(0.8f)}, 1);
  ASSERT_NE(body(), nullptr);
  // OpenBody has already switched the camera to the PlanetEdit layer when it returns, so the
  // earlier mask can only be read from where the editor keeps it. The same value is expected back
  // on the camera after Back.
  const std::uint32_t maskBefore = edit()->currentCamViewLayer;
  EXPECT_EQ(body(), solar()->mainOrbit->planets[1]);
  const int editLayer = engine::Layers::NameToLayer("PlanetEdit");
  EXPECT_EQ(body()->node()->layer(), editLayer);
  EXPECT_EQ(cam()->currentViewLayer(), engine::Layers::Bit(editLayer));
  EXPECT_NE(maskBefore, engine::Layers::Bit(editLayer));
  EXPECT_TRUE(Showing(page()));
  EXPECT_EQ(page()->planetName->text(), "Rock Planet");
  // The ring turns; the camera's pivot stays on the body.
  Frames(30);
  EXPECT_LT(glm::distance(cam()->camCenter->Position(), body()->node()->Position()), 1e-3f);
  // The body must really be away from the origin. Otherwise the distance check above would also
  // pass for a pivot that never left the centre.
  EXPECT_GT(glm::length(body()->node()->Position()), 0.1f);

  // The body is held in a local before leaving, so the layer check after Back does not depend on
  // what body() answers once the editor is closed.
  PlanetSystem* edited = body();
  Tap(ButtonNamed(page()->node(), "Back"));
  EXPECT_FALSE(Showing(edit()));
  EXPECT_EQ(opener->got, std::vector<std::string>{"BackFromPlanetEdit"});
  EXPECT_NE(edited->node()->layer(), editLayer);
  EXPECT_EQ(cam()->currentViewLayer(), maskBefore);
  // Leaving also has to put the pivot back on the centre of the system, or the solar menu's view
  // would stay off to one side.
  EXPECT_LT(glm::length(cam()->camCenter->Position()), 1e-4f);
}

TEST_F(PlanetEditTest, ABodyOfAnOrbitGrowsAndItsOrbitMakesRoom) {
  SetGP(1000);
  PutSlot(1);
  OpenEditor();
  OrbitControl* orbit = solar()->orbits[0];
  Opener* back = world->CreateNode("Opener")->AddComponent<Opener>();
  // The target names both the ring and the orbit that carries it. The index is left at its
  // default, which must lead to body 0.
  PlanetEditTarget t;
  t.circleOrbit = orbit->subOrbit;
  t.orbit = orbit;
  t.backTarget = back->node();
  ASSERT_TRUE(frame()->LoadPlanetEditMenu(t));
  Frames(1);
  ASSERT_EQ(body(), orbit->subOrbit->planets[0]);
  // Level-ups change the radius only of a body whose size is not fixed. With the flag set the body
  // would stay as it was and the orbit would have no reason to make room.
  record().fixedRadius = false;
  const float before = orbit->parameter->orbitPlanetRadius;
  for (int i = 0; i < 3; ++i) Press(page()->levelupInstantButton.get());
  Frames(5);
  // The ring's camera follows it along the ellipse.
  EXPECT_LT(glm::distance(cam()->camCenter->Position(), body()->node()->Position()), 1e-3f);
  Tap(ButtonNamed(page()->node(), "Back"));
  EXPECT_EQ(back->got, std::vector<std::string>{"BackFromPlanetEdit"});
  EXPECT_GT(orbit->parameter->orbitPlanetRadius, before);
  // The orbit's record must hold the same figure that the live ring computes for itself, not
  // merely a larger one.
  EXPECT_FLOAT_EQ(orbit->parameter->orbitPlanetRadius, orbit->subOrbit->OrbitRadius());
}

TEST_F(PlanetEditTest, ABodyThatIsNotThereSendsThePlayerBack) {
  PutCentre({Star(1)});
  OpenEditor();
  Opener* back = world->CreateNode("Opener")->AddComponent<Opener>();
  PlanetEditTarget t;
  // The ring holds a single body, so index 3 is out of range.
  t.index = 3;
  t.circleOrbit = solar()->mainOrbit;
  t.backTarget = back->node();
  // The menu is hidden first so that the last check means something: it can be showing again only
  // because the failed opening brought it back.
  menu()->Hidden();
  frame()->LoadPlanetEditMenu(t);
  EXPECT_FALSE(Showing(edit()));
  EXPECT_EQ(back->got, std::vector<std::string>{"BackFromPlanetEdit"});
  EXPECT_TRUE(Showing(menu()));
}

// The GP price follows the share of time left: 225 of 450 s costs 11 of 22, and 7200 of 14400 s
// costs 125 of 250. The cap therefore applies to the full price before the share is taken. One
// second still costs 1, so a running timer is not finished for nothing.
TEST_F(PlanetEditTest, LevelUpPrices) {
  struct Case {
    const char* name;
    std::shared_ptr<GameDefine::PlanetDetail> body;
    std::int32_t ap;
    std::int64_t timeLeft;
    std::int32_t gp;
  };
  // A rock of level 0 takes 450 s (22 GP in full); a star of level 100 takes the longest time,
  // whose price is capped.
  const Case cases[] = {
      {"level 0, full time", Leveled(Rock(1), 0), 1, 450, 22},
      {"level 0, half the time left", Leveled(Rock(1), 0), 1, 225, 11},
      {"level 0, one second left", Leveled(Rock(1), 0), 1, 1, 1},
      {"level 99", Leveled(Rock(1), 99), 50, 0, 0},
      {"level 100, capped", Leveled(Star(1), 100), 50, 14400, 250},
      {"level 100, half left", Leveled(Star(1), 100), 50, 7200, 125},
      {"level 400", Leveled(Star(1), 400), 50, 14400, 250},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenBody({c.body, Star(1)});
    EXPECT_EQ(page()->GetPlanetLevelupAP(), c.ap);
    EXPECT_EQ(page()->levelupButton->amount, c.ap);
    // A time of 0 marks a row that checks the AP price alone.
    if (c.timeLeft > 0) {
      EXPECT_EQ(page()->GetInstanteUpgradeGP(c.timeLeft), c.gp);
    }
  }
}

TEST_F(PlanetEditTest, TimedLevelUpRunsInRealTimeAndGivesOneLevel) {
  // A level-up from level 0 costs 1 AP, so 10 becomes 9 as soon as the timer starts. The AP button
  // then gives way to the remaining time, while the instant button stays with its GP price.
  SetAP(10);
  OpenBody({Leveled(Rock(1), 0), Star(1)});
  Press(page()->levelupButton.get());
  EXPECT_EQ(CoinManager::share()->AP, 9);
  EXPECT_TRUE(record().growtime->isGrowing);
  EXPECT_TRUE(Showing(page()->levelupTime.get()));
  EXPECT_FALSE(Showing(page()->levelupButton.get()));
  EXPECT_EQ(Read(page()->levelupTime.get()), "450 s");
  EXPECT_EQ(page()->levelupInstantButton->amount, 22);

  // Time passes on the clock; the page refreshes once a second.
  os.clock().AdvanceSeconds(225);
  // Frames are run after the clock jump so that the refresh has come round before the text is
  // read. Half of the 450 s is gone, and the instant price has dropped from 22 to 11 with it.
  Frames(70);
  EXPECT_EQ(Read(page()->levelupTime.get()), "225 s");
  EXPECT_EQ(page()->levelupInstantButton->amount, 11);

  // The game is left with the timer running and comes back after the stop time.
  auto saved = SaveAndRead();
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->mainOrbit->planets[0]->growtime->isGrowing);
  // An hour is eight times the 450 s of this level, yet just one level may be given: a finished
  // timer does not roll on into the next level while the game is closed.
  os.clock().AdvanceSeconds(3600);
  // The editor is opened anew, so the body and its timer now come from the slot file and not from
  // the objects used above.
  OpenEditor();
  OpenAgain(0);
  EXPECT_EQ(record().level, 1);
  EXPECT_FALSE(record().growtime->isGrowing);
  EXPECT_EQ(record().mass, PlanetLevel::GetMass(PlanetType::rock, 1));
  EXPECT_EQ(Read(page()->planetLevel.get()), "1");
  EXPECT_TRUE(Showing(page()->levelupButton.get()));
  // Showing the page again gives nothing more.
  Tap(ButtonNamed(page()->node(), "Back"));
  OpenAgain(0);
  EXPECT_EQ(record().level, 1);
  // The level is read from the file as well, to show that the second visit did not store another
  // one.
  EXPECT_EQ(SaveAndRead()->mainOrbit->planets[0]->level, 1);
}

// The full 450 s are still to run, so the price is 22 and 30 GP leave 8. The level is given at
// once, without the timer having been started first.
TEST_F(PlanetEditTest, InstantLevelUpPaysGPAndFinishes) {
  SetGP(30);
  OpenBody({Leveled(Rock(1), 0), Star(1)});
  Press(page()->levelupInstantButton.get());
  EXPECT_EQ(CoinManager::share()->GP, 8);
  EXPECT_EQ(record().level, 1);
  // The radius comes from the table for the new level because this body's size is not fixed.
  // AFixedSizeBodyKeepsItsRadius covers the other case.
  EXPECT_FLOAT_EQ(record().radius, PlanetLevel::GetRadius(PlanetType::rock, 1));
  // Short of GP: a notice and nothing else.
  SetGP(0);
  Press(page()->levelupInstantButton.get());
  EXPECT_EQ(record().level, 1);
  EXPECT_EQ(Message(), "Not Enough GP");
}

// Fixing the size separates radius from level: the level-up is still paid for and given, but the
// body keeps its own 1.25 instead of taking the radius of level 1.
TEST_F(PlanetEditTest, AFixedSizeBodyKeepsItsRadius) {
  SetGP(30);
  OpenBody({Leveled(Rock(1.25f), 0), Star(1)});
  Press(page()->fixedPlanetRadiusButton.get());
  EXPECT_TRUE(record().fixedRadius);
  EXPECT_EQ(page()->fixedPlanetRadiusButton->label->text(), "Fixed Planet Size");
  Press(page()->levelupInstantButton.get());
  EXPECT_EQ(record().level, 1);
  EXPECT_FLOAT_EQ(record().radius, 1.25f);
}

// At the last level there is no timer left to shorten, so earned mass is added straight to the
// body: 5000 + 700 = 5700. The earned amount drops to 0, which hides its button, and the level
// stays where it is.
TEST_F(PlanetEditTest, TheLastLevelShowsMaxAndEarnedMassGoesToTheMass) {
  auto top = Leveled(Star(2), GameDefine::Planet::maxLevel, 5000);
  top->earningMass = 700;
  OpenBody({top, Star(1)});
  EXPECT_EQ(Read(page()->planetLevel.get()), "Max");
  EXPECT_FALSE(Showing(page()->levelupButton.get()));
  EXPECT_FALSE(Showing(page()->levelupInstantButton.get()));
  EXPECT_FALSE(Showing(page()->levelupTime.get()));
  ASSERT_TRUE(Showing(page()->useEarnedMassButton.get()));
  Press(page()->useEarnedMassButton.get());
  EXPECT_EQ(record().mass, 5700u);
  EXPECT_EQ(record().earningMass, 0u);
  EXPECT_EQ(record().level, GameDefine::Planet::maxLevel);
  EXPECT_FALSE(Showing(page()->useEarnedMassButton.get()));
}

// Earned mass counts as time. In the first case 900 mass stands for 300 s and 100 s are needed, so
// a third (300) is spent and 600 remain. In the last it covers 50 of 100 s, so all of it goes and
// the timer runs on with 50 s left.
TEST_F(PlanetEditTest, EarnedMassShortensOrFinishesTheLevelUp) {
  struct Case {
    const char* name;
    std::uint64_t earnedTime;
    int level;
    std::uint64_t massLeft;
    std::int64_t timeLeft;
  };
  const Case cases[] = {
      {"300 s against 100 s: done, two thirds kept", 300, 1, 600, 0},
      {"100 s against 100 s: done, all kept", 100, 1, 900, 0},
      {"50 s against 100 s: 50 s sooner, all spent", 50, 0, 0, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto rock = Leveled(Rock(1), 0);
    rock->earningMass = 900;
    OpenBody({rock, Star(1)});
    record().growtime->ConfigRequiredTime(100);
    // Both times are set by hand and the handler is called directly, so these cases do not depend
    // on how earned mass is converted into seconds.
    page()->earningTime = c.earnedTime;
    page()->OnClickUseEarnedMass();
    EXPECT_EQ(record().level, c.level);
    EXPECT_EQ(record().earningMass, c.massLeft);
    // Rows with 0 seconds left have finished their level-up, so there is no running timer to
    // check.
    if (c.timeLeft > 0) {
      EXPECT_TRUE(record().growtime->isGrowing);
      EXPECT_EQ(record().growtime->timeLeft(), c.timeLeft);
    }
  }
}

TEST_F(PlanetEditTest, EarnedMassCaptionAndMassText) {
  // The first argument is the language index, the same number that StateManager keeps in language.
  EXPECT_EQ(SolarPlanetMainMenu::EarnedMassCaption(0, 42), "Reduce 42s level up time");
  EXPECT_EQ(SolarPlanetMainMenu::EarnedMassCaption(1, 42), "減少42秒升級時間");
  EXPECT_EQ(SolarPlanetMainMenu::EarnedMassCaption(2, 42), "減少42秒升級时间");
  // A small mass shows as grouped digits alone. The larger one also gets the label from
  // GetMassLabel in brackets.
  EXPECT_EQ(SolarPlanetMainMenu::MassText(9999), "9,999");
  EXPECT_EQ(SolarPlanetMainMenu::MassText(12345), "12,345 ( " + GameDefine::Planet::GetMassLabel(12345) + " )");

  // On the page, with the timer running and mass earned, the caption is in the player's language.
  SetAP(10);
  auto rock = Leveled(Rock(1), 0, 10);
  rock->earningMass = 50;
  StateManager::share()->language = 1;
  OpenBody({rock, Star(1)});
  Press(page()->levelupButton.get());
  // The caption below is built from earningTime itself, so a time of 0 has to be ruled out first
  // or the comparison would prove little.
  ASSERT_NE(page()->earningTime, 0u);
  EXPECT_TRUE(Showing(page()->useEarnedMassButton.get()));
  EXPECT_EQ(page()->earnedMassToTime->text(), SolarPlanetMainMenu::EarnedMassCaption(1, page()->earningTime));
  // StateManager is shared by the tests of this process, so the language is put back for those
  // that expect English texts.
  StateManager::share()->language = 0;
}

TEST_F(PlanetEditTest, ButtonsByKindAndRing) {
  // These two kinds have record classes of their own, so they are built here by hand.
  auto neutron = std::make_shared<GameDefine::NeutronDetail>();
  neutron->type = PlanetType::neutron;
  neutron->radius = 0.5f;
  auto hole = std::make_shared<GameDefine::BlackHoleDetail>();
  hole->type = PlanetType::blackhole;
  hole->radius = 0.5f;
  struct Case {
    const char* name;
    std::shared_ptr<GameDefine::PlanetDetail> body;
    bool edit, belt, ring, toNeutron, toBlackHole;
  };
  // Which buttons show follows from the kind: rings for gas planets, the neutron change for stars,
  // the black hole change for stars and neutron stars. The level plays no part here; it is checked
  // when the button is pressed.
  const Case cases[] = {
      {"star", Star(1), true, true, false, true, true},
      {"gas planet", Gas(1), true, true, true, false, false},
      {"rock planet", Rock(1), true, true, false, false, false},
      {"neutron star", neutron, true, true, false, false, true},
      {"black hole", hole, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenBody({c.body, Star(1)});
    EXPECT_EQ(Showing(page()->editPlanetButton.get()), c.edit);
    EXPECT_EQ(Showing(page()->asteroidBeltButton.get()), c.belt);
    EXPECT_EQ(Showing(page()->ringButton.get()), c.ring);
    EXPECT_EQ(Showing(page()->toNeutronBUtton.get()), c.toNeutron);
    EXPECT_EQ(Showing(page()->toBlackHoleButton.get()), c.toBlackHole);
    EXPECT_TRUE(Showing(page()->satelliteButton.get()));
    EXPECT_TRUE(Showing(page()->planetDestroyButton.get()));
  }
  // A ring of one body offers no destroy button.
  OpenBody({Star(1)});
  // Destroying the last body would leave the ring empty.
  EXPECT_FALSE(Showing(page()->planetDestroyButton.get()));
}

TEST_F(PlanetEditTest, AChangeOfKindNeedsTheLevel) {
  // Level 49 is one short of the neutron star's 50. The buttons can still be pressed, but they
  // answer with a notice and neither confirmation page opens.
  OpenBody({Leveled(Star(1), 49), Star(1)});
  Press(page()->toNeutronBUtton.get());
  EXPECT_EQ(Message(), "Planet Level require 50");
  EXPECT_FALSE(Showing(edit()->neutronStarMenu.get()));
  Press(page()->toBlackHoleButton.get());
  EXPECT_EQ(Message(), "Planet Level require 80");
  EXPECT_FALSE(Showing(edit()->blackHoleMenu.get()));

  // Level 50 itself is enough, so the limit is inclusive. Answering No must leave the kind
  // untouched.
  OpenBody({Leveled(Star(1), 50), Star(1)});
  Press(page()->toNeutronBUtton.get());
  EXPECT_TRUE(Showing(edit()->neutronStarMenu.get()));
  EXPECT_FALSE(Showing(page()));
  Tap(ButtonNamed(edit()->neutronStarMenu.get(), "No"));
  EXPECT_TRUE(Showing(page()));
  EXPECT_EQ(record().type, PlanetType::sun);
}

TEST_F(PlanetEditTest, AStarBecomesANeutronStarThenABlackHoleInItsPlace) {
  // Half the maximum mass is more than the new neutron star takes over. The excess is not lost but
  // becomes its earned mass, as the check on heavy - record().mass shows.
  const std::uint64_t heavy = GameDefine::Planet::maxMass / 2;
  OpenBody({Leveled(Star(2), 60, heavy), Rock(1), Star(1)}, 0);
  // The neighbour's pointer is kept to show that only the changed body is replaced, while the
  // others stay the same objects at the same index.
  auto* rockBefore = solar()->mainOrbit->planets[1];
  Press(page()->toNeutronBUtton.get());
  Tap(ButtonNamed(edit()->neutronStarMenu.get(), "Yes"));
  ASSERT_EQ(solar()->mainOrbit->planets.size(), 3u);
  EXPECT_EQ(solar()->mainOrbit->planets[0], body());
  EXPECT_EQ(solar()->mainOrbit->planets[1], rockBefore);
  EXPECT_EQ(record().type, PlanetType::neutron);
  EXPECT_EQ(record().level, 0);
  EXPECT_GT(record().mass, 0u);
  EXPECT_EQ(record().earningMass, heavy - record().mass);
  // The ring's record must hold the very detail object of the new body, or edits made through the
  // body would miss the record of its ring.
  EXPECT_EQ(solar()->mainOrbit->detail->planets[0], body()->detail());
  // The camera draws nothing but the PlanetEdit layer, so a new body left on another layer would
  // be invisible.
  EXPECT_EQ(body()->node()->layer(), engine::Layers::NameToLayer("PlanetEdit"));
  EXPECT_TRUE(Showing(page()));
  EXPECT_TRUE(Showing(page()->toBlackHoleButton.get()));
  EXPECT_FALSE(Showing(page()->toNeutronBUtton.get()));

  // A neutron star of level 30 may collapse.
  record().level = 30;
  Press(page()->toBlackHoleButton.get());
  Tap(ButtonNamed(edit()->blackHoleMenu.get(), "Yes"));
  EXPECT_EQ(record().type, PlanetType::blackhole);
  EXPECT_EQ(solar()->mainOrbit->planets[0], body());

  auto saved = SaveAndRead();
  ASSERT_TRUE(saved);
  ASSERT_EQ(saved->mainOrbit->planets.size(), 3u);
  EXPECT_EQ(saved->mainOrbit->planets[0]->type, PlanetType::blackhole);
  EXPECT_EQ(saved->mainOrbit->planets[1]->type, PlanetType::rock);
}

TEST_F(PlanetEditTest, ALighterStarKeepsItsOwnEarnedMass) {
  auto light = Leveled(Star(1), 50, 1);
  light->earningMass = 7;
  OpenBody({light, Star(1)});
  Press(page()->toNeutronBUtton.get());
  Tap(ButtonNamed(edit()->neutronStarMenu.get(), "Yes"));
  EXPECT_EQ(record().type, PlanetType::neutron);
  // The star's own 7 do not pass to the new record, and a mass of 1 leaves no excess to add.
  // Masses are unsigned, so a plain subtraction with the smaller value first would wrap to a huge
  // number.
  EXPECT_EQ(record().earningMass, 0u);
}

TEST_F(PlanetEditTest, DestroyRemovesTheBodyFromTheSystemAndTheFile) {
  OpenBody({Star(1.5f), Rock(1), Star(1)}, 1);
  // This pointer serves only for comparing addresses afterwards; the body it points to is gone by
  // then and must not be dereferenced.
  PlanetSystem* doomed = body();
  Press(page()->planetDestroyButton.get());
  ASSERT_TRUE(Showing(edit()->destroyMenu.get()));
  Tap(ButtonNamed(edit()->destroyMenu.get(), "Yes"));
  EXPECT_FALSE(Showing(edit()));
  EXPECT_EQ(opener->got, std::vector<std::string>{"BackFromPlanetEdit"});
  ASSERT_EQ(solar()->mainOrbit->planets.size(), 2u);
  for (PlanetSystem* p : solar()->mainOrbit->planets) EXPECT_NE(p, doomed);
  auto saved = SaveAndRead();
  ASSERT_TRUE(saved);
  ASSERT_EQ(saved->mainOrbit->planets.size(), 2u);
  // The rock stood between the two stars, so two suns in the file show that the right body was
  // removed.
  EXPECT_EQ(saved->mainOrbit->planets[0]->type, PlanetType::sun);
  EXPECT_EQ(saved->mainOrbit->planets[1]->type, PlanetType::sun);
}

TEST_F(PlanetEditTest, TiltAndSpinGoToTheBodyAndTheFile) {
  SetAP(20);
  OpenBody({Rock(1), Star(1)});
  Press(page()->editPlanetButton.get());
  EXPECT_EQ(CoinManager::share()->AP, 20 - SolarPlanetMenusLayout::kEditPlanetAP);
  SolarPlanetDetailEdit* d = edit()->editMenu.get();
  ASSERT_TRUE(Showing(d));
  EXPECT_FALSE(Showing(page()));
  EXPECT_TRUE(Showing(d->line.get()));
  // A body that does not spin: "-" and clockwise, also after a flip.
  EXPECT_EQ(Read(d->revolutionLabel.get()), "-");
  Press(d->directionButton.get());
  EXPECT_EQ(d->directionButton->label->text(), "Clockwise");

  Slide(d->axis1.get(), 30);
  Slide(d->axis2.get(), -20);
  // The speed bar counts thousandths of a turn per second: 250 is stored as 0.25, and the label
  // shows 1 / 0.25 = 4.00 s. The two axis bars hold whole degrees for x and z.
  Slide(d->speedBar.get(), 250);
  EXPECT_FLOAT_EQ(record().axis.x, 30);
  EXPECT_FLOAT_EQ(record().axis.z, -20);
  EXPECT_FLOAT_EQ(record().selfRotateSpeed, 0.25f);
  EXPECT_EQ(Read(d->revolutionLabel.get()), "4.00 s");
  // The sign of the speed is the direction, so the button negates it. That is why a body at speed
  // 0 had nothing to flip above.
  Press(d->directionButton.get());
  EXPECT_FLOAT_EQ(record().selfRotateSpeed, -0.25f);
  EXPECT_EQ(d->directionButton->label->text(), "Anti-Clockwise");

  Tap(ButtonNamed(d->node(), "Back"));
  EXPECT_TRUE(Showing(page()));
  EXPECT_FALSE(Showing(d->line.get()));
  auto saved = SaveAndRead();
  ASSERT_TRUE(saved);
  const auto& r = *saved->mainOrbit->planets[0];
  EXPECT_FLOAT_EQ(r.axis.x, 30);
  EXPECT_FLOAT_EQ(r.axis.z, -20);
  EXPECT_FLOAT_EQ(r.selfRotateSpeed, -0.25f);
}

TEST_F(PlanetEditTest, TheBackKeyClosesThePageOnTopFirst) {
  SetAP(20);
  OpenBody({Rock(1), Star(1)});
  Press(page()->editPlanetButton.get());
  // One key press closes one page. The first leaves the axis page for the main page, and only the
  // second closes the editor and tells its opener.
  PressBack();
  EXPECT_TRUE(Showing(edit()));
  EXPECT_TRUE(Showing(page()));
  EXPECT_FALSE(Showing(edit()->editMenu.get()));
  PressBack();
  EXPECT_FALSE(Showing(edit()));
  EXPECT_EQ(opener->got, std::vector<std::string>{"BackFromPlanetEdit"});
  // The solar menu that came back did not take the same key press to leave the screen.
  EXPECT_TRUE(Showing(menu()));
  // The extra frames give a change of screen, had the key press asked for one, time to take effect
  // before the name is checked.
  Frames(2);
  EXPECT_EQ(world->currentScreen(), "SolarEditor");
}

}  // namespace
