// The program as a player runs it: open the galaxy, steer with taps, leave through the quit dialog.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/gfx/Image.h"

namespace fs = std::filesystem;

TEST(GalaxyRun, ThePlayerSteersThroughTheStarsAndLeavingSavesTheSlot) {
  ASSERT_TRUE(fs::exists(fs::path(KORVALE_BIN_DIR) / "korvale")) << "build the korvale program first";
  const fs::path dir = fs::temp_directory_path() / ("korvale_galaxy_run_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  const fs::path slot = dir / "data" / "SolorSystem-001.bytes";
  fs::copy_file(fs::path(KORVALE_TEST_DATA_DIR) / "nrbf" / "solar-system.bytes", slot);
  // Taps right of the centre, then the back key opens the quit dialog and its Yes button leaves:
  // the system is saved and the hub is loaded.
  std::ofstream(dir / "script.txt") << "wait 10\ntap 500 480\nwait 5\ntap 500 480\nwait 60\nkey back\nwait 5\n"
                                       "press Yes\nwait 5\n";
  auto run = [&](const std::string& extra, const std::string& shot) {
    const std::string cmd = std::string("SDL_AUDIODRIVER=dummy \"") + KORVALE_BIN_DIR +
                            "/korvale\" --headless --screen myGalaxy --data-dir \"" + (dir / "data").string() +
                            "\" " + extra + " --screenshot \"" + (dir / shot).string() + "\" >\"" +
                            (dir / "out.txt").string() + "\" 2>&1";
    return std::system(cmd.c_str());
  };
  // Before leaving: the system and the star field are on screen.
  int status = run("--frames 60", "galaxy.png");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  engine::gfx::Image shot;
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(engine::gfx::Image::ReadFile((dir / "galaxy.png").string(), bytes));
  ASSERT_TRUE(engine::gfx::Image::DecodePng(bytes, shot));
  int bright = 0, dim = 0, dark = 0;
  for (int y = 0; y < shot.height(); y += 2)
    for (int x = 0; x < shot.width(); x += 2) {
      const engine::Color c = shot.Get(x, y);
      const float v = (c.r + c.g + c.b) / 3;
      bright += v > 0.6f;
      dim += v > 0.15f && v <= 0.6f;
      dark += v < 0.05f;
    }
  EXPECT_GT(bright, 20) << "no bodies on screen";
  EXPECT_GT(dim, 20) << "no background stars";
  EXPECT_GT(dark, shot.width() * shot.height() / 4 / 2) << "space should be dark";

  // (Quitting on the galaxy screen saves too; only the back key's save is watched from here.)
  const auto before = fs::last_write_time(slot);
  status = run("--frames 120 --script \"" + (dir / "script.txt").string() + "\"", "hub.png");
  std::ifstream log(dir / "out.txt");
  const std::string output((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  EXPECT_GT(fs::last_write_time(slot), before) << "leaving writes the slot";
  // The hub is on screen: its orange main button fills the lower part.
  ASSERT_TRUE(engine::gfx::Image::ReadFile((dir / "hub.png").string(), bytes));
  ASSERT_TRUE(engine::gfx::Image::DecodePng(bytes, shot));
  int orange = 0;
  for (int y = shot.height() * 2 / 3; y < shot.height(); y += 2)
    for (int x = 0; x < shot.width(); x += 2) {
      const engine::Color c = shot.Get(x, y);
      orange += c.r > 0.8f && c.g > 0.35f && c.g < 0.75f && c.b < 0.35f;
    }
  EXPECT_GT(orange, 500) << "the hub was not loaded";
  EXPECT_EQ(output.find("Load Data Error"), std::string::npos) << output;
  fs::remove_all(dir);
}

namespace {

// The sum of the `earningMass` members in a slot file, read through the save tool.
std::uint64_t EarningMassInSlot(const fs::path& slot, const fs::path& dumpFile) {
  const std::string cmd = std::string("\"") + KORVALE_BIN_DIR + "/korvale-save\" dump \"" + slot.string() + "\" >\"" +
                          dumpFile.string() + "\" 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::ifstream in(dumpFile);
  std::uint64_t sum = 0;
  std::string line;
  const std::string key = "\"earningMass\": ";
  while (std::getline(in, line)) {
    const auto at = line.find(key);
    if (at != std::string::npos) sum += std::stoull(line.substr(at + key.size()));
  }
  return sum;
}

// An integer member of the preferences file ("GP_Value": 188).
long PreferenceValue(const fs::path& prefs, const std::string& name) {
  std::ifstream in(prefs);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto at = text.find("\"" + name + "\": ");
  if (at == std::string::npos) return -1;
  return std::stol(text.substr(at + name.size() + 4));
}

}  // namespace

TEST(GalaxyRun, FromTheHubThePlayerBuysArrivalsAbsorbsAndLeavesWithTheResultSaved) {
  ASSERT_TRUE(fs::exists(fs::path(KORVALE_BIN_DIR) / "korvale-save"));
  const fs::path dir = fs::temp_directory_path() / ("korvale_galaxy_play_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  // Three slots of the same system (slots 1, 3 and 7 in the order list), slot 1 current.
  for (const char* n : {"001", "003", "007"})
    fs::copy_file(fs::path(KORVALE_TEST_DATA_DIR) / "nrbf" / "solar-system.bytes",
                  dir / "data" / (std::string("SolorSystem-") + n + ".bytes"));
  fs::copy_file(fs::path(KORVALE_TEST_DATA_DIR) / "nrbf" / "solar-order.bytes", dir / "data" / "SolarOrder.bytes");
  const fs::path slot = dir / "data" / "SolorSystem-001.bytes";
  const std::uint64_t before = EarningMassInSlot(slot, dir / "before.txt");
  // The player's steps are the flow script; it stops the run (exit 3) when a screen or control
  // it names is not there.
  const fs::path flow = fs::path(KORVALE_TEST_DATA_DIR) / ".." / "flows" / "galaxy-play.txt";
  ASSERT_TRUE(fs::exists(flow));
  const std::string cmd = std::string("SDL_AUDIODRIVER=dummy \"") + KORVALE_BIN_DIR +
                          "/korvale\" --headless --frames 3800 --dt 0.033 --screen MainScene --data-dir \"" +
                          (dir / "data").string() + "\" --script \"" + flow.string() + "\" >\"" +
                          (dir / "out.txt").string() + "\" 2>&1";
  const int status = std::system(cmd.c_str());
  std::ifstream log(dir / "out.txt");
  const std::string output((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  const std::uint64_t after = EarningMassInSlot(slot, dir / "after.txt");
  EXPECT_GT(after, before) << "the absorbed mass is in the saved slot\n" << output;
  // Prices from a fresh purse of 20 AP and 200 GP: random 1+1, asteroids 2+1 (one press
  // before it), own system 3+2, random 1+1, asteroids 5+1 (four presses before it).
  EXPECT_EQ(PreferenceValue(dir / "data" / "preferences.json", "GP_Value"), 200 - 1 - 2 - 3 - 1 - 5);
  const long ap = PreferenceValue(dir / "data" / "preferences.json", "AP_Value");
  EXPECT_GE(ap, 20 - 6);
  EXPECT_LE(ap, 20 - 6 + 1) << "at most one AP regenerates during the run";
  fs::remove_all(dir);
}
