/*
 * Drives the galaxy controller through simulated frames in a headless world and checks steering,
 * enemy movement, arrivals, absorption, the end of a run and saving. A test opens the screen,
 * which normally stores the fixture system in the current slot and runs one frame, then calls the
 * controller directly or lets frames pass. Results are read from the controller's public fields,
 * the simulation objects and a recording menu that takes the place of the real one. Earned mass is
 * a static total, so the test that uses it compares against a value taken after opening instead of
 * against zero.
 */
#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "GalaxyFixture.h"
#include "model/SolarParameter.h"
#include "simulation/AsteroidBody.h"
#include "simulation/CircleOrbit.h"
#include "simulation/SolarSlots.h"

using GameDefine::Planet;

TEST_F(GalaxyScreenTest, StartLoadsThePlayersSystemAndMakesItTheMaster) {
  Open();
  GalaxyControl* c = control();
  SolarSystem* s = mine();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(SolarManager::share->currentSolar, s);
  EXPECT_EQ(Planet::masterSolar, s);
  EXPECT_TRUE(c->isRunning) << "steering starts within the first frame";
  // Level and mass over the main ring and the orbits' rings (the gas planet weighs most).
  EXPECT_EQ(c->currentLevel, 3);
  // The level comes from a different body than the mass: 3 belongs to a star, 20200 to the gas
  // planet. The mass below which a system counts as harmless is 1.5 times the largest body, so
  // 20200 gives 30300.
  EXPECT_EQ(c->currentMass, 20200u);
  EXPECT_EQ(c->currentSafeyMass, 30300u);
  EXPECT_FLOAT_EQ(c->currentSolarRadius, s->Radius());
  EXPECT_EQ(c->generator->playerLevel, 3);
  EXPECT_EQ(c->generator->playerMass, 20200u);
  // Every body is at full HP (its mass), labelled, and collidable.
  const auto bodies = s->AllPlanets();
  ASSERT_EQ(bodies.size(), 4u);
  // Comparing the whole vectors also fixes the order and rules out a body being announced twice.
  EXPECT_EQ(hud.hpAdded, bodies);
  for (PlanetSystem* p : bodies) {
    EXPECT_EQ(p->detail()->HP, p->detail()->mass);
    EXPECT_TRUE(p->isCollisionEnable());
  }
  EXPECT_EQ(hud.radarMine, s);
  EXPECT_EQ(hud.configUI, 1);
  EXPECT_FLOAT_EQ(cam()->fieldOfView(), cam()->homeViewValue);
  ASSERT_FALSE(hud.mainMessages.empty());
  EXPECT_EQ(hud.mainMessages.front(), "Press any where to move");
  // 2.1 seconds are 126 frames, enough for the second hint to replace the first one.
  Seconds(2.1f);
  EXPECT_EQ(hud.mainMessages.back(), "Press the bottom buttons");
}

TEST_F(GalaxyScreenTest, LeavingClearsTheMasterSystem) {
  Open();
  ASSERT_NE(Planet::masterSolar, nullptr);
  // The unknown name builds no new screen, so a master system set by a following screen cannot
  // hide a missing reset.
  world->LoadScreen("nowhere");  // unknown: the tree still goes
  world->DestroyAllNow(false);
  EXPECT_EQ(Planet::masterSolar, nullptr);
}

TEST_F(GalaxyScreenTest, AnEmptySlotEndsTheRunWithoutACrash) {
  // No slot file is written, so the controller starts without a player system and has to end the
  // run by itself within the 3.5 seconds.
  Open(false);
  Seconds(3.5f);
  EXPECT_FALSE(control()->isRunning);
  EXPECT_EQ(hud.mainMessages.back(), "Your solar is destroyed");
}

TEST_F(GalaxyScreenTest, QuickTapsRaiseThePushMultiplierToFiveAndTheSpeedIsCapped) {
  Open();
  GalaxyControl* c = control();
  // Ten taps in one frame: the multipliers are 1, 2.5, 4, 5, 5, ...
  const float expected[] = {1, 3.5f, 7.5f, 12.5f, 17.5f, 22.5f, 27.5f, 32.5f, 37.5f, 42.5f};
  for (float e : expected) {
    c->MoveDirection({1, 0, 0});
    EXPECT_FLOAT_EQ(c->speed.x, e);
  }
  EXPECT_FLOAT_EQ(c->moveRatio, 5);
  // The direction has length 1 and the multiplier is 5, so 40 taps would add 200 units of speed
  // without the cap. The limit holds for the length of the vector, not for each axis.
  for (int i = 0; i < 40; ++i) c->MoveDirection({0.6f, 0, 0.8f});
  EXPECT_NEAR(glm::length(c->speed), 99.9f, 1e-3f);
  // Without taps the multiplier falls back by a second per unit, not below 1.
  Seconds(1.0f);
  EXPECT_NEAR(c->moveRatio, 4, 0.05f);
  // Six seconds in all would take the multiplier from 5 to -1, so this also reaches the lower
  // limit.
  Seconds(5.0f);
  EXPECT_FLOAT_EQ(c->moveRatio, 1);
}

TEST_F(GalaxyScreenTest, ThePlayersSystemMovesByItsSpeedAndSlowsDown) {
  Open();
  GalaxyControl* c = control();
  c->MoveDirection({2, 0, 0});
  const glm::vec3 p0 = MinePosition();
  Frames(1);
  // The step uses the speed from before the decay: 2 / 60 is about 0.033 units. Slowing down first
  // would make both this distance and the speed carried by the system slightly too small.
  EXPECT_NEAR(MinePosition().x - p0.x, 2 * kDt, 1e-5f);
  EXPECT_NEAR(c->speed.x, 2 * (1 - kDt * 0.1f), 1e-5f);
  EXPECT_EQ(mine()->speed.x, 2.0f) << "the system carries the speed it moved with";
  // About a tenth per second.
  Seconds(1.0f);
  // The exponent counts the single frame above plus the 60 frames of this second. The factor per
  // frame is 1 - 1/600, which leaves about 1.81 of the speed of 2.
  EXPECT_NEAR(c->speed.x, 2 * std::pow(1 - kDt * 0.1f, 61), 1e-3f);
  // The camera rig follows after the frame's updates.
  EXPECT_EQ(cam()->node()->Position(), MinePosition());
  // A tiny speed snaps to rest.
  c->speed = {0.0001f, 0, 0};
  Frames(1);
  EXPECT_EQ(c->speed, glm::vec3(0));
}

TEST_F(GalaxyScreenTest, EnemySpeedDecaysThenPicksANewHeading) {
  Open();
  GalaxyControl* c = control();
  SolarSystem* e = OneStar(0.5f, 10);
  // A move speed of 0 sets the scale to 0 as well, and that scale is what marks a system as
  // standing. Without the mark, a speed of zero would count as run down and earn a new heading.
  c->AddToEnemySolar(e, 0);
  // A standing system (speedScale 0) never moves and never gets a heading.
  const glm::vec3 p = e->node()->Position();
  c->MoveEnemys(1.0f);
  EXPECT_EQ(e->node()->Position(), p);
  EXPECT_EQ(e->speed, glm::vec3(0));

  struct Case { float speed, scale, nextSpeed, nextScale; };
  // The rows are independent, since the loop sets both speed and scale. The new speed is speed
  // times old scale, and the new scale is chosen from that result: 0.3 * 0.9999 = 0.29997 is below
  // 0.3, so the scale drops to 0.99 for the next step.
  const Case cases[] = {
      {1.0f, 0.9999f, 0.9999f, 0.9999f},     // slow decay above 0.3
      {0.3f, 0.9999f, 0.29997f, 0.99f},      // below 0.3 after the step: faster decay
      {0.2f, 0.99f, 0.198f, 0.99f},
  };
  for (const Case& k : cases) {
    e->speed = {k.speed, 0, 0};
    e->speedScale = k.scale;
    const glm::vec3 before = e->node()->Position();
    // The position moves by speed times half a second, but the decay is applied once per call
    // whatever the time step, so the expected speeds hold no factor for the 0.5.
    c->MoveEnemys(0.5f);
    EXPECT_NEAR(e->node()->Position().x - before.x, k.speed * 0.5f, 1e-5f);
    EXPECT_NEAR(e->speed.x, k.nextSpeed, 1e-5f);
    EXPECT_FLOAT_EQ(e->speedScale, k.nextScale);
  }
  // At 0.001 or less: a new heading in the plane with a speed of 1..2, one time in three at the
  // player (within the x/z jitter).
  int towards = 0;
  for (int i = 0; i < 300; ++i) {
    // The enemy is put back on the +x side each time, so that a heading at the player always
    // points along -x.
    e->node()->SetPosition(MinePosition() + glm::vec3(50, 0, 0));
    e->speed = {0.001f, 0, 0};
    e->speedScale = 0.5f;
    // A time step of zero keeps the system in place while the decay and the choice of a heading
    // still run.
    c->MoveEnemys(0);
    const float len = glm::length(e->speed);
    ASSERT_GE(len, 1 - 1e-4f);
    ASSERT_LE(len, 2 + 1e-4f);
    ASSERT_EQ(e->speed.y, 0);
    EXPECT_FLOAT_EQ(e->speedScale, 0.9999f);
    // Straight at the player along -x: only a jittered x with z exactly 0 points that way.
    if (e->speed.z == 0 && e->speed.x < 0) ++towards;
  }
  // One in three of 300 is about 100. The bounds leave 30 on either side for the random draw.
  EXPECT_GT(towards, 70);
  EXPECT_LT(towards, 130);
}

TEST_F(GalaxyScreenTest, ArrivalsComeFromJustOutsideTheViewTowardsThePlayer) {
  Open();
  GalaxyControl* c = control();
  // The player is moving when the systems arrive, so a place worked out from the origin or from
  // the start position would miss the expected distance.
  c->MoveDirection({3, 0, 1});
  Seconds(0.5f);
  for (float moveSpeed : {0.0f, 1.5f}) {
    SolarSystem* e = OneStar(0.5f, 10);
    const std::size_t before = c->enemys.size();
    c->AddToEnemySolar(e, moveSpeed);
    ASSERT_EQ(c->enemys.size(), before + 1);
    EXPECT_EQ(c->enemys.back(), e);
    EXPECT_EQ(hud.radarAdded.back(), e);
    EXPECT_EQ(e->AllPlanets().front()->detail()->HP, 10u);
    const glm::vec3 off = e->node()->Position() - MinePosition();
    // The arrival's own radius is added so that its edge, not just its centre, starts outside the
    // larger of the view and the player's system, with a gap of 2.
    const float d = std::max(cam()->CamMaxRange, c->currentSolarRadius) + e->Radius() + 2;
    EXPECT_NEAR(off.y, 0, 1e-4f);
    EXPECT_NEAR(glm::length(off), d, 1e-3f);
    if (moveSpeed == 0) {
      EXPECT_EQ(e->speed, glm::vec3(0));
      EXPECT_EQ(e->speedScale, 0);
    } else {
      EXPECT_NEAR(glm::length(e->speed), moveSpeed, 1e-4f);
      // A cosine above 0.9 allows about 25 degrees off the straight line, which leaves room for
      // the jitter of the heading.
      EXPECT_GT(glm::dot(glm::normalize(e->speed), glm::normalize(-off)), 0.9f) << "heads for the player";
      EXPECT_FLOAT_EQ(e->speedScale, 0.9999f);
    }
  }
}

TEST_F(GalaxyScreenTest, RandomPositionLiesOnTheCircleInAllFourQuadrants) {
  Open();
  int quadrant[4] = {};
  for (int i = 0; i < 200; ++i) {
    const glm::vec3 p = GalaxyControl::RandomPosition(7);
    ASSERT_NEAR(glm::length(p), 7, 1e-4f);
    ASSERT_EQ(p.y, 0);
    // A negative x adds 2 and a negative z adds 1, so the four sign pairs map to the indices 0 to
    // 3. An even spread would put about 50 of the 200 points in each.
    ++quadrant[(p.x < 0) * 2 + (p.z < 0)];
  }
  for (int q : quadrant) EXPECT_GT(q, 20);
}

TEST_F(GalaxyScreenTest, TheMonsterComesOnlyFromLevelTenAndOnlyOnce) {
  Open();
  GalaxyControl* c = control();
  ASSERT_LT(c->currentLevel, 10);
  for (int i = 0; i < 12; ++i) c->CreateRandomSolar();
  EXPECT_FALSE(c->hasMonster);
  // A scale of 0 would mean a standing system, which is how the monster is recognised further
  // down.
  for (SolarSystem* e : c->enemys) EXPECT_GT(e->speedScale, 0) << "normal systems move";

  // No frame runs after this, so the level written here is not replaced by one measured from the
  // player's bodies before the presses read it.
  c->currentLevel = 10;
  int presses = 0;
  // The monster is drawn by chance, so the number of presses is open. The limit of 200 turns a
  // monster that never comes into a failed assertion instead of an endless loop.
  while (!c->hasMonster && presses < 200) {
    c->CreateRandomSolar();
    ++presses;
  }
  ASSERT_TRUE(c->hasMonster);
  EXPECT_EQ(c->enemys.back()->speedScale, 0) << "the monster stands still";
  for (int i = 0; i < 12; ++i) c->CreateRandomSolar();
  int standing = 0;
  for (SolarSystem* e : c->enemys) standing += e->speedScale == 0;
  EXPECT_EQ(standing, 1);
}

TEST_F(GalaxyScreenTest, OwnSystemButtonWithoutAnotherSlotRefunds) {
  Open();
  control()->CreateMySolar();
  EXPECT_EQ(hud.refunds, 1);
  ASSERT_EQ(hud.messages.size(), 1u);
  EXPECT_EQ(hud.messages[0], "You don't have others solar");
  EXPECT_TRUE(control()->enemys.empty());
}

TEST_F(GalaxyScreenTest, OwnSystemButtonBringsAnotherSavedSystem) {
  // Slots 0 and 5 in the order list; only 5 is not the current one.
  PutSlot(5);
  SolarManager::solarOrderIndex = std::make_shared<GameDefine::SolarIndex>();
  ASSERT_TRUE(SolarManager::SaveSolarOrderIndex(SolarManager::currentIndex()));
  ASSERT_TRUE(SolarManager::SaveSolarOrderIndex(5));
  Open();
  GalaxyControl* c = control();
  // Five presses in a row show that the same slot can be brought in repeatedly, each time as a
  // separate system.
  for (int i = 0; i < 5; ++i) c->CreateMySolar();
  EXPECT_EQ(hud.refunds, 0);
  ASSERT_EQ(c->enemys.size(), 5u);
  for (SolarSystem* e : c->enemys) {
    EXPECT_NE(e, mine());
    EXPECT_EQ(e->AllPlanets().size(), 4u);
    EXPECT_GT(e->speedScale, 0);
    for (PlanetSystem* p : e->AllPlanets()) EXPECT_TRUE(p->isCollisionEnable());
  }
  EXPECT_EQ(SolarManager::share->currentSolar, mine()) << "the current slot stays the player's";
}

TEST_F(GalaxyScreenTest, OwnSystemButtonWithAMissingRecordRefunds) {
  PutSlot(5);
  SolarManager::solarOrderIndex = std::make_shared<GameDefine::SolarIndex>();
  ASSERT_TRUE(SolarManager::SaveSolarOrderIndex(SolarManager::currentIndex()));
  ASSERT_TRUE(SolarManager::SaveSolarOrderIndex(5));
  // The record is deleted after the order list was saved, so the list still names slot 5 while
  // nothing can be loaded from it. The press must then give the points back instead of adding an
  // empty enemy.
  ASSERT_TRUE(os.dataFolder().Delete(SolarManager::Filename(5) + ".bytes"));
  Open();
  control()->CreateMySolar();
  EXPECT_EQ(hud.refunds, 1);
  EXPECT_TRUE(control()->enemys.empty());
}

namespace {
struct Cloud {
  int count = 0;
  std::uint64_t mass = 0;
};
// Counts and sums in one pass, so that a caller can subtract an earlier result from a later one
// and get the figures of a single cloud.
Cloud ActiveAsteroids(engine::World& w) {
  Cloud c;
  for (AsteroidBody* a : w.FindAll<AsteroidBody>()) {
    ++c.count;
    c.mass += a->mass;
  }
  return c;
}
}  // namespace

TEST_F(GalaxyScreenTest, AsteroidCloudsGrowWithThePlayersLevel) {
  Open();
  GalaxyControl* c = control();
  struct Case { int level; int minCount, maxCount; std::uint64_t minMass, maxMass; };
  // Total masses: t (800..2999) at level 0, 15000 from level 20; the factory hands out between
  // n/(n+1) and n/(n+1) + 1/5 of the total.
  const Case cases[] = {
      {0, 20, 49, 700, 3600},
      {20, 40, 69, 14000, 18000},
      {190, 200, 200, 14000, 18000},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.level);
    // Asteroids of the earlier rows are still in the world, so only the difference belongs to this
    // row.
    const Cloud before = ActiveAsteroids(*world);
    c->currentLevel = k.level;
    c->CreateAsteroid();
    const Cloud after = ActiveAsteroids(*world);
    const int n = after.count - before.count;
    EXPECT_GE(n, k.minCount);
    EXPECT_LE(n, k.maxCount);
    EXPECT_GE(after.mass - before.mass, k.minMass);
    EXPECT_LE(after.mass - before.mass, k.maxMass);
  }
  // They are thrown at the player's system.
  EXPECT_GT(glm::length(Creator::share->location - MinePosition()), cam()->CamRadius * 1.5f - 1e-3f);
  EXPECT_GT(glm::dot(glm::normalize(Creator::share->direction), glm::normalize(MinePosition() - Creator::share->location)),
            0.999f);
}

TEST_F(GalaxyScreenTest, ASmallerSystemInsideThePlayersIsAbsorbedAndRemoved) {
  Open();
  GalaxyControl* c = control();
  PlanetSystem* star = mine()->mainOrbit->planets.front();
  const std::uint64_t hp0 = star->detail()->HP;
  SolarSystem* e = OneStar(0.4f, 3000);
  c->AddToEnemySolar(e, 0);
  e->node()->SetPosition(star->node()->Position());
  bool removed = false;
  // Gives the contact up to 20 seconds and stops at the first frame without the enemy. From then
  // on its pointer is only compared, not followed, because the system may be gone.
  for (int i = 0; i < 20 * 60 && !removed; ++i) {
    Frames(1);
    removed = !Contains(c->enemys, e);
  }
  ASSERT_TRUE(removed) << "the drained system is taken out";
  EXPECT_TRUE(Contains(hud.radarRemoved, e));
  EXPECT_EQ(hud.hpRemoved.size(), 1u);
  EXPECT_TRUE(c->isRunning);
  EXPECT_TRUE(star->isAlive());
  EXPECT_GT(star->detail()->HP, hp0 / 2) << "contact costs the larger body little";
}

TEST_F(GalaxyScreenTest, ALargerSystemDrainsThePlayerAndEndsTheRun) {
  Open();
  GalaxyControl* c = control();
  SolarSystem* big = OneStar(3.0f, 100000000);
  c->AddToEnemySolar(big, 0);
  // Centre on centre, so the contact reaches the two stars in the middle of the player's system,
  // whose loss ends the run.
  big->node()->SetPosition(MinePosition());
  for (int i = 0; i < 60 * 60 && c->isRunning; ++i) Frames(1);
  ASSERT_FALSE(c->isRunning) << "the player's centre is gone";
  Frames(2);
  EXPECT_EQ(c->speed, glm::vec3(0));
  const std::string last = hud.mainMessages.back();
  // Which message comes last depends on whether planets on the orbits outlive the centre, so both
  // endings are accepted.
  EXPECT_TRUE(last == "Your solar is destroyed" || last == "Lost solar center") << last;
  c->MoveDirection({1, 0, 0});
  EXPECT_EQ(c->speed, glm::vec3(0)) << "taps no longer steer";
  EXPECT_TRUE(Contains(c->enemys, big)) << "the winner stays";
}

TEST_F(GalaxyScreenTest, DeadEnemiesAreRemovedOnePerPassWhileArrivalsKeepComing) {
  Open();
  GalaxyControl* c = control();
  std::vector<SolarSystem*> dead;
  for (int i = 0; i < 3; ++i) {
    SolarSystem* e = OneStar(0.4f, 50);
    c->AddToEnemySolar(e, 0);
    // The places are 200 or more units away and apart from each other, so no contact can remove a
    // system and blur the count at the end.
    e->node()->SetPosition(MinePosition() + glm::vec3(200 + 20 * i, 0, 0));
    dead.push_back(e);
  }
  SolarSystem* alive = OneStar(0.4f, 50);
  c->AddToEnemySolar(alive, 0);
  alive->node()->SetPosition(MinePosition() + glm::vec3(-200, 0, 0));
  // Switching off the only star leaves a system without a living body, which the controller's
  // passes must find.
  for (SolarSystem* e : dead) e->AllPlanets().front()->node()->SetActive(false);
  // Arrivals during the passes must not upset them.
  for (int i = 0; i < 8 * 60; ++i) {
    if (i % 40 == 0) {
      SolarSystem* more = OneStar(0.4f, 50);
      c->AddToEnemySolar(more, 0);
      more->node()->SetPosition(MinePosition() + glm::vec3(0, 0, -300 - i));
    }
    Frames(1);
  }
  for (SolarSystem* e : dead) EXPECT_FALSE(Contains(c->enemys, e));
  EXPECT_TRUE(Contains(c->enemys, alive));
  EXPECT_EQ(hud.radarRemoved.size(), 3u);
}

TEST_F(GalaxyScreenTest, AnEnemyThatLostItsCentreStopsButStays) {
  Open();
  GalaxyControl* c = control();
  // The fixture system: two stars in the centre, planets on orbits.
  auto parameter = SolarManager::LoadSolarParameter(SolarManager::currentIndex());
  SolarSystem* e = SolarSlots::LoadSolarSystem(parameter);
  e->SolarCollisionEnable(true);
  c->AddToEnemySolar(e, 1.5f);
  e->node()->SetPosition(MinePosition() + glm::vec3(300, 0, 0));
  // Only the two stars go; the planets on the orbits stay active. That is the difference from a
  // dead system, which would be removed from the list.
  for (PlanetSystem* p : e->mainOrbit->planets) p->node()->SetActive(false);
  Seconds(2.5f);
  EXPECT_EQ(e->speedScale, 0);
  EXPECT_FALSE(e->isDead);
  EXPECT_TRUE(Contains(c->enemys, e));
  // The system came in with a speed of 1.5, so an unchanged position proves that it was really
  // stopped and not just marked.
  const glm::vec3 p = e->node()->Position();
  Seconds(0.5f);
  EXPECT_EQ(e->node()->Position(), p);
}

TEST_F(GalaxyScreenTest, LeavingSavesThePlayersSystemToItsSlot) {
  Open();
  PlanetSystem* star = mine()->mainOrbit->planets.front();
  star->detail()->mass = 12345;
  // The mass was changed only on the live body, so finding 12345 in the slot afterwards shows that
  // leaving reads the simulation and writes it out.
  control()->BackToMainScene();
  auto saved = SolarManager::LoadSolarParameter(SolarManager::currentIndex());
  ASSERT_NE(saved, nullptr);
  ASSERT_FALSE(saved->mainOrbit->planets.empty());
  EXPECT_EQ(saved->mainOrbit->planets[0]->mass, 12345u);
}

TEST_F(GalaxyScreenTest, AnAsteroidCloudReachesThePlayerAndCountsAsEarnedMass) {
  Open();
  GalaxyControl* c = control();
  const std::uint64_t earned0 = Planet::earnedMass;
  std::uint64_t earning0 = 0;
  for (PlanetSystem* p : mine()->AllPlanets()) earning0 += p->detail()->earningMass;
  c->currentLevel = 20;  // a heavy cloud: 15000 in all
  c->CreateAsteroid();
  // Waits up to 40 seconds for the first hit and stops in the frame of that gain.
  for (int i = 0; i < 40 * 60 && Planet::earnedMass == earned0; ++i) Frames(1);
  EXPECT_GT(Planet::earnedMass, earned0);
  std::uint64_t earning = 0;
  for (PlanetSystem* p : mine()->AllPlanets()) earning += p->detail()->earningMass;
  // The static total and the sum over the bodies are kept separately, so comparing their growth
  // catches a gain that is counted in one place only.
  EXPECT_EQ(earning - earning0, Planet::earnedMass - earned0) << "the gain is in the player's records";
}
