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

TEST(SolarEditorRun, APlayerMovesASolarBeltOutwardsAndFindsItSaved) {
  ASSERT_TRUE(fs::exists(fs::path(KORVALE_BIN_DIR) / "korvale")) << "build the korvale program first";
  engine::TestOs os;
  const fs::path dir = os.dir();
  // The twin stars with three orbits and one belt at distance 2.5, as the current slot.
  fs::copy_file(fs::path(KORVALE_TEST_DATA_DIR) / "nrbf" / "solar-system.bytes", dir / "SolorSystem-001.bytes");
  os.preferences().SetInt("CurrentSolarIndex", 1);
  os.preferences().Flush();
  // Pixels from the bottom left of the 540 x 960 window: the belt chooser, enter, the edit page
  // (3 AP), the distance bar dragged to the right, close twice, home (which saves).
  const fs::path script = dir / "script.txt";
  std::ofstream(script) << "wait 20\ntap 438 95\nwait 20\ntap 157 75\nwait 30\ntap 382 71\nwait 20\n"
                           "drag 200 157 330 157 10\nwait 30\ntap 45 262\nwait 20\ntap 45 244\nwait 20\n"
                           "tap 57 903\nwait 10\n";
  std::string output;
  ASSERT_TRUE(RunCommand(std::string("SDL_AUDIODRIVER=dummy \"") + KORVALE_BIN_DIR +
                      "/korvale\" --headless --screen SolarEditor --frames 300 --dt 0.0166 --data-dir \"" +
                      dir.string() + "\" --script \"" + script.string() + "\"",
                  dir / "out.txt", output))
      << output;

  auto saved = SolarManager::LoadSolarParameter(1);
  ASSERT_NE(saved, nullptr) << output;
  ASSERT_EQ(saved->asteroids.size(), 1u);
  const float radius = saved->asteroids[0]->radius;
  EXPECT_GT(radius, 5.0f) << output;
  EXPECT_EQ(saved->asteroids[0]->amount, 10);
  EXPECT_EQ(saved->otherOrbits.size(), 3u);

  std::string dump;
  ASSERT_TRUE(RunCommand(std::string("\"") + KORVALE_BIN_DIR + "/korvale-save\" dump \"" +
                      (dir / "SolorSystem-001.bytes").string() + "\"",
                  dir / "dump.txt", dump));
  char expected[64];
  std::snprintf(expected, sizeof expected, "\"radius\": %g", radius);
  EXPECT_NE(dump.find(expected), std::string::npos) << expected << "\n" << dump;
  // The edit page was paid for.
  os.RestartPreferences();
  EXPECT_EQ(os.preferences().GetInt("AP_Value"), 20 - 3);
}

}  // namespace
