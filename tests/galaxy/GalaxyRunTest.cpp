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
                                       "tap 161 442\nwait 5\n";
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
