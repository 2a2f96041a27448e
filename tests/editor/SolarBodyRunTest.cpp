// The program as a player runs it on the body editor: from the solar menu into the central
// ring's menu, into its first star, a change, back and home; the change is in the saved slot.
// The way in is the central-ring menu's enter button; a layout without that menu cannot run
// these flows, and says so.
#include <cmath>

#include "FlowRun.h"
#include "PlanetEditFixture.h"

namespace {

using namespace editor_run;

class BodyRunTest : public PlanetEditTest {
 protected:
  // True when the editor screen has a central-ring menu to enter a body from.
  bool HasWayIn() {
    PutSlot(1);
    OpenEditor();
    const bool has = frame() && frame()->mainOrbitMenu;
    world->LoadScreenNow("MainScene");
    return has;
  }
  std::shared_ptr<GameDefine::PlanetDetail> FirstStar() {
    auto saved = SolarManager::LoadSolarParameter(1);
    EXPECT_NE(saved, nullptr);
    if (!saved || saved->mainOrbit->planets.empty()) return nullptr;
    return saved->mainOrbit->planets[0];
  }
};

#define REQUIRE_WAY_IN() \
  if (!HasWayIn()) GTEST_SKIP() << "the editor has no central-ring menu to enter a body from"

TEST_F(BodyRunTest, ALevelUpStartedInTheEditorCompletesAfterAWayAndOnlyOnce) {
  REQUIRE_WAY_IN();
  engine::TestOs run;
  PlayFlow(run, "body-level-up-start.txt", 300);
  if (HasFatalFailure()) return;
  auto star = FirstStar();
  ASSERT_NE(star, nullptr);
  EXPECT_EQ(star->level, 3);
  EXPECT_TRUE(star->growtime->isGrowing);
  EXPECT_NE(Dump(run).find("\"isGrowing\": true"), std::string::npos);

  PlayFlow(run, "body-level-up-finish.txt", 300, /*fresh=*/false);
  if (HasFatalFailure()) return;
  star = FirstStar();
  EXPECT_EQ(star->level, 4);
  EXPECT_FALSE(star->growtime->isGrowing);
  PlayFlow(run, "body-level-up-finish.txt", 300, /*fresh=*/false);
  if (HasFatalFailure()) return;
  EXPECT_EQ(FirstStar()->level, 4);
}

TEST_F(BodyRunTest, ASatelliteBoughtAndSizedIsSaved) {
  REQUIRE_WAY_IN();
  engine::TestOs run;
  PlayFlow(run, "body-satellite.txt", 400);
  if (HasFatalFailure()) return;
  auto star = FirstStar();
  ASSERT_NE(star, nullptr);
  ASSERT_EQ(star->subPlanet.size(), 1u);
  EXPECT_NEAR(star->subPlanet[0]->radius, 0.425f, 0.01f);
  EXPECT_NE(Dump(run).find("GameDefine.SubPlanetDetail"), std::string::npos);
}

TEST_F(BodyRunTest, ABeltBoughtWithMoreRocksIsSaved) {
  REQUIRE_WAY_IN();
  engine::TestOs run;
  PlayFlow(run, "body-belt.txt", 400);
  if (HasFatalFailure()) return;
  auto star = FirstStar();
  ASSERT_NE(star, nullptr);
  ASSERT_EQ(star->asteroids.size(), 1u);
  EXPECT_EQ(star->asteroids[0]->amount, 20);
  EXPECT_FALSE(star->asteroids[0]->isSolarAsteroid);
}

TEST_F(BodyRunTest, TiltAndSpinAreSaved) {
  REQUIRE_WAY_IN();
  engine::TestOs run;
  PlayFlow(run, "body-axis-spin.txt", 400);
  if (HasFatalFailure()) return;
  auto star = FirstStar();
  ASSERT_NE(star, nullptr);
  EXPECT_FLOAT_EQ(star->axis.x, 0);
  EXPECT_FLOAT_EQ(star->axis.z, -20);
  EXPECT_NEAR(std::fabs(star->selfRotateSpeed), 0.5f, 0.003f);
}

TEST_F(BodyRunTest, ADestroyedStarIsGoneFromTheFile) {
  REQUIRE_WAY_IN();
  engine::TestOs run;
  PlayFlow(run, "body-destroy.txt", 300);
  if (HasFatalFailure()) return;
  auto saved = SolarManager::LoadSolarParameter(1);
  ASSERT_NE(saved, nullptr);
  ASSERT_EQ(saved->mainOrbit->planets.size(), 1u);
  EXPECT_EQ(saved->mainOrbit->planets[0]->level, 0);
  EXPECT_EQ(saved->otherOrbits.size(), 3u);
}

}  // namespace
