// The program as a player runs it on the body editor: from the solar menu into the central
// ring's menu, into its first star, a change, back and home; the change is in the saved slot.
#include <cmath>

#include "FlowRun.h"
#include "model/SolarManager.h"
#include "model/SolarParameter.h"

namespace {

using namespace editor_run;

// The tests here judge the program by what it leaves in slot 1 and not by its live objects.
class BodyRunTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so a program that was not built is
  // reported once and plainly.
  void SetUp() override {
    ASSERT_TRUE(fs::exists(fs::path(KORVALE_BIN_DIR) / "korvale")) << "build the korvale program first";
  }
  // Reads the file anew on each call, so a second call sees what a later run saved. It uses EXPECT
  // because ASSERT needs a void function, and returns null for an unreadable slot or an empty
  // ring.
  static std::shared_ptr<GameDefine::PlanetDetail> FirstStar() {
    auto saved = SolarManager::LoadSolarParameter(1);
    EXPECT_NE(saved, nullptr);
    if (!saved || saved->mainOrbit->planets.empty()) return nullptr;
    return saved->mainOrbit->planets[0];
  }
  engine::TestOs run;
};

TEST_F(BodyRunTest, ALevelUpStartedInTheEditorCompletesAfterAWayAndOnlyOnce) {
  PlayFlow(run, "body-level-up-start.txt", 300);
  // A fatal failure inside PlayFlow returns from PlayFlow alone, so the test has to stop itself.
  if (HasFatalFailure()) return;
  auto star = FirstStar();
  ASSERT_NE(star, nullptr);
  EXPECT_EQ(star->level, 3);
  EXPECT_TRUE(star->growtime->isGrowing);
  EXPECT_NE(Dump(run).find("\"isGrowing\": true"), std::string::npos);

  // fresh=false goes on from the slot the first run left, where the growth is still under way.
  PlayFlow(run, "body-level-up-finish.txt", 300, /*fresh=*/false);
  if (HasFatalFailure()) return;
  star = FirstStar();
  EXPECT_EQ(star->level, 4);
  EXPECT_FALSE(star->growtime->isGrowing);
  // Growth is over by now, so a further run must not raise the level again: 3, then 4, then still
  // 4.
  PlayFlow(run, "body-level-up-finish.txt", 300, /*fresh=*/false);
  if (HasFatalFailure()) return;
  EXPECT_EQ(FirstStar()->level, 4);
}

TEST_F(BodyRunTest, ASatelliteBoughtAndSizedIsSaved) {
  PlayFlow(run, "body-satellite.txt", 400);
  if (HasFatalFailure()) return;
  auto star = FirstStar();
  ASSERT_NE(star, nullptr);
  ASSERT_EQ(star->subPlanet.size(), 1u);
  EXPECT_NEAR(star->subPlanet[0]->radius, 0.425f, 0.01f);
  EXPECT_NE(Dump(run).find("GameDefine.SubPlanetDetail"), std::string::npos);
}

TEST_F(BodyRunTest, ABeltBoughtWithMoreRocksIsSaved) {
  PlayFlow(run, "body-belt.txt", 400);
  if (HasFatalFailure()) return;
  auto star = FirstStar();
  ASSERT_NE(star, nullptr);
  ASSERT_EQ(star->asteroids.size(), 1u);
  EXPECT_EQ(star->asteroids[0]->amount, 20);
  // The flag keeps a body's own belt apart from the belts about the system's centre.
  EXPECT_FALSE(star->asteroids[0]->isSolarAsteroid);
}

TEST_F(BodyRunTest, TiltAndSpinAreSaved) {
  PlayFlow(run, "body-axis-spin.txt", 400);
  if (HasFatalFailure()) return;
  auto star = FirstStar();
  ASSERT_NE(star, nullptr);
  EXPECT_FLOAT_EQ(star->axis.x, 0);
  EXPECT_FLOAT_EQ(star->axis.z, -20);
  // The sense of the spin is left open; only its size is compared.
  EXPECT_NEAR(std::fabs(star->selfRotateSpeed), 0.5f, 0.003f);
}

TEST_F(BodyRunTest, ADestroyedStarIsGoneFromTheFile) {
  PlayFlow(run, "body-destroy.txt", 300);
  if (HasFatalFailure()) return;
  auto saved = SolarManager::LoadSolarParameter(1);
  ASSERT_NE(saved, nullptr);
  // One body stays in the ring, and the three orbits must outlive a change to the centre.
  ASSERT_EQ(saved->mainOrbit->planets.size(), 1u);
  EXPECT_EQ(saved->mainOrbit->planets[0]->level, 0);
  EXPECT_EQ(saved->otherOrbits.size(), 3u);
}

}  // namespace
