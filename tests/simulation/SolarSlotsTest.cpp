#include "LiveSystemFixture.h"
#include "model/FileData.h"
#include "model/SolarManager.h"
#include "simulation/CircleOrbit.h"
#include "simulation/OrbitControl.h"
#include "simulation/PlanetBuilder.h"
#include "simulation/SolarSlots.h"
#include "simulation/SolarSystem.h"

namespace {

class SolarSlotsTest : public LiveSystemTest {
 protected:
  SolarSlotsTest() {
    SolarManager::ResetRun();
    engine::Node* n = world.CreateNode("SolarManager");
    manager = n->AddComponent<SolarManager>();
    n->AddComponent<SolarSlots>();
  }
  ~SolarSlotsTest() override { SolarManager::ResetRun(); }
  SolarManager* manager = nullptr;
};

TEST_F(SolarSlotsTest, SavedSystemLoadsBackWithTheSameRecordsInTheSameOrder) {
  for (const char* fixture : {"solar-system.bytes", "random-solar-0.bytes", "random-solar-1.bytes"}) {
    auto record = LoadFixture(fixture);
    ASSERT_TRUE(record) << fixture;
    SolarSystem* live = SolarSlots::LoadSolarSystem(record);
    Frames(3);
    ASSERT_TRUE(SolarSlots::SaveSolarSystem(live, 7)) << fixture;
    const auto saved = Bytes(SolarSlots::CollectParameter(*live));

    auto loaded = SolarManager::LoadSolarParameter(7);
    ASSERT_TRUE(loaded) << fixture;
    EXPECT_EQ(Bytes(loaded), saved) << fixture;
    // The records the live system holds are the loaded ones, in their order.
    ASSERT_EQ(loaded->otherOrbits.size(), live->orbits.size());
    SolarSystem* again = SolarSlots::LoadSolarSystem(loaded);
    EXPECT_EQ(Bytes(SolarSlots::CollectParameter(*again)), saved) << fixture << ": building changes nothing";
    for (std::size_t i = 0; i < again->orbits.size(); ++i) EXPECT_EQ(again->orbits[i]->parameter, loaded->otherOrbits[i]);
  }
  ASSERT_TRUE(SolarManager::solarOrderIndex);
}

// The revolution a record gets from its own ellipse, worked out alone.
float RevolutionAlone(const OrbitControl& orbit) {
  GameDefine::OrbitParamenter p = *orbit.parameter;
  Ellipse e = orbit.orbit;
  p.CalculateComplexRevolution(e);
  return p.complexRevolution;
}

// A slot build hands the orbits' revolutions to the helpers and goes on; the rings travel
// meanwhile, and saving writes each orbit's own figure. Refits skip the stepping only while
// nothing it depends on has changed.
TEST_F(SolarSlotsTest, RevolutionsOfABuildAndOfRefitsAreThoseOfEachOrbitAlone) {
  auto record = LoadFixture("random-solar-1.bytes");
  ASSERT_TRUE(record);
  ASSERT_GE(record->otherOrbits.size(), 2u);
  for (auto& o : record->otherOrbits) o->complexRevolution = -1;  // whatever the file said
  SolarSystem* live = SolarSlots::LoadSolarSystem(record);
  Frames(3);
  const auto saved = SolarSlots::CollectParameter(*live);
  ASSERT_EQ(saved->otherOrbits.size(), live->orbits.size());
  for (std::size_t i = 0; i < live->orbits.size(); ++i) {
    EXPECT_FALSE(live->orbits[i]->RevolutionPending());
    EXPECT_EQ(saved->otherOrbits[i]->complexRevolution, RevolutionAlone(*live->orbits[i])) << i;
  }

  OrbitControl* orbit = live->orbits.back();
  const float before = orbit->parameter->complexRevolution;
  orbit->parameter->speed /= 2;
  orbit->UpdateOrbitParameter();
  EXPECT_GT(orbit->parameter->complexRevolution, before) << "half the speed, a longer turn";
  EXPECT_EQ(orbit->parameter->complexRevolution, RevolutionAlone(*orbit));

  orbit->parameter->radius += 5;
  live->MainOrbitChangeRadius();
  orbit->SettleRevolution();
  EXPECT_EQ(orbit->parameter->complexRevolution, RevolutionAlone(*orbit)) << "a larger ellipse";

  // Someone else wrote the figure: the next refit puts the rule's figure back.
  orbit->parameter->complexRevolution = 1;
  orbit->UpdateOrbitParameter();
  EXPECT_EQ(orbit->parameter->complexRevolution, RevolutionAlone(*orbit));
}

// An orbit changed twice, or stopped, while its revolution is with the helpers settles on the
// revolution of its last change; a change outside a batch replaces a pending one at once.
TEST_F(SolarSlotsTest, APendingRevolutionGivesWayToTheOrbitsLastChange) {
  SolarSystem* live = SolarSlots::LoadSolarSystem(LoadFixture("random-solar-1.bytes"));
  ASSERT_GE(live->orbits.size(), 3u);
  OrbitControl* twice = live->orbits.back();
  OrbitControl* stopped = live->orbits.front();
  OrbitControl* alone = live->orbits[1];
  const std::int32_t speed = twice->parameter->speed;
  {
    OrbitControl::RevolutionBatch batch;
    twice->parameter->speed = speed / 3;
    twice->UpdateOrbitParameter();
    twice->parameter->speed = speed / 2;
    twice->UpdateOrbitParameter();
    stopped->parameter->speed = 0;
    stopped->UpdateOrbitParameter();
    alone->parameter->speed /= 2;
    alone->UpdateOrbitParameter();
  }
  alone->parameter->speed += 7;
  alone->UpdateOrbitParameter();
  EXPECT_FALSE(alone->RevolutionPending());
  EXPECT_EQ(alone->parameter->complexRevolution, RevolutionAlone(*alone));

  for (OrbitControl* o : {twice, stopped}) o->SettleRevolution();
  EXPECT_EQ(twice->parameter->speed, speed / 2);
  EXPECT_EQ(twice->parameter->complexRevolution, RevolutionAlone(*twice));
  EXPECT_EQ(stopped->parameter->complexRevolution, 0);
}

// Long outer orbits, whose revolutions take the helpers a while.
std::shared_ptr<GameDefine::SolarParameter> LongOrbits(int orbits) {
  auto s = std::make_shared<GameDefine::SolarParameter>();
  s->mainOrbit->planets.push_back(PlanetBuilder::CreateSunDetail(2.0f));
  for (int k = 0; k < orbits; ++k) {
    auto o = std::make_shared<GameDefine::OrbitParamenter>();
    o->subOrbit = std::make_shared<GameDefine::CircleOrbitDetail>();
    o->subOrbit->planets.push_back(PlanetBuilder::CreateRockPlanetDetail(0.6f));
    o->radius = 150 + 40 * k;
    o->distortion = 30 + 10 * k;
    o->speed = 1000;
    o->isComplexSpeed(true);
    s->otherOrbits.push_back(o);
  }
  return s;
}

// A system destroyed, or a slot left, while its revolutions are still being stepped: nothing
// touches the dead orbits, and later builds are worked out as usual.
TEST_F(SolarSlotsTest, SystemsDestroyedWhileTheirRevolutionsRunLeaveTheHelpersUsable) {
  for (int round = 0; round < 3; ++round) {
    SolarSystem* gone = SolarSlots::LoadSolarSystem(LongOrbits(6));
    if (round == 1) Frames(1);
    gone->node()->Destroy();
    world.FlushDestroyed();
  }
  SolarSystem* kept = SolarSlots::LoadSolarSystem(LongOrbits(3));
  SolarSlots::LoadSolarSystem(LongOrbits(6));  // left to the world's end, still running
  const auto saved = SolarSlots::CollectParameter(*kept);
  for (std::size_t i = 0; i < kept->orbits.size(); ++i) {
    EXPECT_GT(saved->otherOrbits[i]->complexRevolution, saved->otherOrbits[i]->simpleRevolution) << i;
    EXPECT_EQ(saved->otherOrbits[i]->complexRevolution, RevolutionAlone(*kept->orbits[i])) << i;
  }
}

TEST_F(SolarSlotsTest, EmptyRingsAndSystemsAreSavedToo) {
  SolarSystem* solar = SolarSlots::LoadSolarSystem(nullptr);
  OrbitControl* orbit = solar->AddOrbit(creator().CreateOrbit());
  orbit->FinishedAddPlanet();
  ASSERT_TRUE(SolarSlots::SaveSolarSystem(solar, 3));
  auto loaded = SolarManager::LoadSolarParameter(3);
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(loaded->mainOrbit->planets.empty());
  ASSERT_EQ(loaded->otherOrbits.size(), 1u);
  EXPECT_TRUE(loaded->otherOrbits[0]->subOrbit->planets.empty());
}

TEST_F(SolarSlotsTest, PauseAndQuitSaveTheCurrentSystemUnlessDisabled) {
  manager->currentSolar = SolarSlots::LoadSolarSystem(LoadFixture("solar-system.bytes"));
  const int slot = SolarManager::currentIndex();
  ASSERT_FALSE(SolarManager::IsSolarFileExist(slot));

  manager->disableAutoSave = true;
  world.Pause(true);
  EXPECT_TRUE(manager->isApplactionPause);
  EXPECT_FALSE(SolarManager::IsSolarFileExist(slot));
  world.Pause(false);
  EXPECT_FALSE(manager->isApplactionPause);

  manager->disableAutoSave = false;
  world.Pause(true);
  EXPECT_TRUE(SolarManager::IsSolarFileExist(slot));

  // A change after the pause reaches the file on quit.
  manager->currentSolar->orbits[0]->parameter->speed = 1234;
  world.Quit();
  auto loaded = SolarManager::LoadSolarParameter(slot);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->otherOrbits[0]->speed, 1234);
}

TEST_F(SolarSlotsTest, ManualSaveWithoutASystemWritesNothing) {
  manager->currentSolar = nullptr;
  EXPECT_FALSE(SolarSlots::ManualSaveSolar());
  EXPECT_FALSE(SolarManager::IsSolarFileExist(SolarManager::currentIndex()));
}

}  // namespace
