// The program as a player runs it on the solar editor: taps on the real window (offscreen)
// open a menu from the solar menu, change something and leave by the home button, and the
// change is in the saved slot as the save tool prints it.
#include <cstdio>

#include "FlowRun.h"
#include "model/SolarManager.h"
#include "model/SolarParameter.h"

namespace {

using namespace editor_run;

TEST(SolarEditorRun, APlayerMovesASolarBeltOutwardsAndFindsItSaved) {
  ASSERT_TRUE(fs::exists(fs::path(KORVALE_BIN_DIR) / "korvale")) << "build the korvale program first";
  engine::TestOs os;
  PlayFlow(os, "solar-belt-edit.txt", 400);
  if (HasFatalFailure()) return;

  auto saved = SolarManager::LoadSolarParameter(1);
  ASSERT_NE(saved, nullptr);
  ASSERT_EQ(saved->asteroids.size(), 1u);
  const float radius = saved->asteroids[0]->radius;
  EXPECT_GT(radius, 4.0f);
  EXPECT_EQ(saved->asteroids[0]->amount, 10);
  EXPECT_EQ(saved->otherOrbits.size(), 3u);
  char expected[64];
  std::snprintf(expected, sizeof expected, "\"radius\": %g", radius);
  const std::string dump = Dump(os);
  EXPECT_NE(dump.find(expected), std::string::npos) << expected << "\n" << dump;
  // The edit page was paid for.
  os.RestartPreferences();
  EXPECT_EQ(os.preferences().GetInt("AP_Value"), 20 - 3);
}

}  // namespace
