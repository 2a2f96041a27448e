// The program as a player runs it: open the photo screen, open the capture menu, shoot. The
// picture on disk is the square of the real rendered frame, without the menu's buttons.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/gfx/Image.h"

namespace fs = std::filesystem;
using engine::gfx::Image;

TEST(PhotoRun, ThePlayerTakesAPictureOfTheSystem) {
  ASSERT_TRUE(fs::exists(fs::path(KORVALE_BIN_DIR) / "korvale")) << "build the korvale program first";
  const fs::path dir = fs::temp_directory_path() / ("korvale_photo_run_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  fs::copy_file(fs::path(KORVALE_TEST_DATA_DIR) / "nrbf" / "solar-system.bytes", dir / "data" / "SolorSystem-001.bytes");
  // 540 x 960: "Take Photo" sits 112 px above the bottom, the shutter 90 px.
  std::ofstream(dir / "script.txt") << "wait 20\ntap 270 112\nwait 20\ntap 270 90\nwait 30\n";
  const std::string cmd = std::string("SDL_AUDIODRIVER=dummy \"") + KORVALE_BIN_DIR +
                          "/korvale\" --headless --screen TakePhoto --frames 80 --data-dir \"" + (dir / "data").string() +
                          "\" --script \"" + (dir / "script.txt").string() + "\" --screenshot \"" + (dir / "s.png").string() +
                          "\" >\"" + (dir / "out.txt").string() + "\" 2>&1";
  const int status = std::system(cmd.c_str());
  std::ifstream log(dir / "out.txt");
  const std::string output((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;

  std::vector<uint8_t> bytes;
  ASSERT_TRUE(Image::ReadFile((dir / "data" / "CapturedImage-000000.jpg").string(), bytes)) << output;
  Image photo;
  ASSERT_TRUE(Image::DecodeJpeg(bytes, photo));
  EXPECT_EQ(photo.width(), 540);
  EXPECT_EQ(photo.height(), 540);
  // The system is in it: bright bodies on a dark sky.
  int bright = 0, dark = 0;
  for (int y = 0; y < 540; y += 3)
    for (int x = 0; x < 540; x += 3) {
      const engine::Color c = photo.Get(x, y);
      const float v = (c.r + c.g + c.b) / 3;
      bright += v > 0.6f;
      dark += v < 0.15f;
    }
  EXPECT_GT(bright, 100) << "no bodies in the picture";
  EXPECT_GT(dark, 540 * 540 / 9 / 2) << "the sky should be dark";
  // The frame marks of the capture menu lie along the top edge: they must not be in the photo.
  int marks = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 20; x < 62; ++x) {
      const engine::Color c = photo.Get(x, y);
      marks += c.r > 0.85f && c.g > 0.85f && c.b > 0.85f;
    }
  EXPECT_LT(marks, 20) << "the capture menu's marks were photographed";
  std::ifstream prefs(dir / "data" / "preferences.json");
  const std::string p((std::istreambuf_iterator<char>(prefs)), std::istreambuf_iterator<char>());
  EXPECT_NE(p.find("\"CaptureImageCount\": 1"), std::string::npos) << p;
  fs::remove_all(dir);
}
