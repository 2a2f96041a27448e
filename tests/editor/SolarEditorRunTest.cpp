// The program as a player runs it on the solar editor: taps on the real window (offscreen)
// open a menu from the solar menu, change something and leave by the home button, and the
// change is in the saved slot as the save tool prints it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/os/TestOs.h"
#include "model/SolarManager.h"
#include "model/SolarParameter.h"

namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs `command`, its output to a file; returns the output, and whether it exited with 0.
bool RunCommand(const std::string& command, const fs::path& out, std::string& output) {
  const int status = std::system((command + " >\"" + out.string() + "\" 2>&1").c_str());
  output = Slurp(out);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Plays the flow `name` (tests/flows) on the solar editor over the data folder of `os`, which
// holds the twin stars with three orbits and one belt at distance 2.5 as the current slot.
void PlayFlow(engine::TestOs& os, const std::string& name, int frames) {
  const fs::path dir = os.dir();
  fs::copy_file(fs::path(KORVALE_TEST_DATA_DIR) / "nrbf" / "solar-system.bytes", dir / "SolorSystem-001.bytes");
  os.preferences().SetInt("CurrentSolarIndex", 1);
  os.preferences().Flush();
  const fs::path flow = fs::path(KORVALE_TEST_DATA_DIR) / ".." / "flows" / name;
  std::string output;
  ASSERT_TRUE(RunCommand(std::string("SDL_AUDIODRIVER=dummy \"") + KORVALE_BIN_DIR +
                             "/korvale\" --headless --screen SolarEditor --frames " + std::to_string(frames) +
                             " --dt 0.0166 --data-dir \"" + dir.string() + "\" --script \"" + flow.string() + "\"",
                         dir / "out.txt", output))
      << output;
}

// The slot file as the save tool prints it.
std::string Dump(engine::TestOs& os) {
  std::string dump;
  EXPECT_TRUE(RunCommand(std::string("\"") + KORVALE_BIN_DIR + "/korvale-save\" dump \"" +
                             (fs::path(os.dir()) / "SolorSystem-001.bytes").string() + "\"",
                         fs::path(os.dir()) / "dump.txt", dump));
  return dump;
}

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
