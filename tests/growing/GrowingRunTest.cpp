// The program as a player runs it: open the growing screen, plant a star, complete it at once,
// convert it and send it to the gallery, all by taps on the real window (offscreen).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/os/TestOs.h"
#include "gallery/GalleryManager.h"
#include "model/FileData.h"
#include "model/GrowingPlanet.h"
#include "model/SunDetail.h"

namespace fs = std::filesystem;

TEST(GrowingRun, APlayerGrowsAStarAndSendsItToTheGallery) {
  ASSERT_TRUE(fs::exists(fs::path(KORVALE_BIN_DIR) / "korvale")) << "build the korvale program first";
  engine::TestOs os;
  const fs::path script = fs::path(os.dir()) / "script.txt";
  // Pixels from the bottom left of the default 540 x 960 window: room 1, the star choice, the
  // (free) instant completion, about eight seconds of filling, convert, send to the gallery.
  std::ofstream(script) << "wait 20\ntap 72 742\nwait 20\ntap 105 138\nwait 20\ntap 394 111\nwait 480\n"
                           "tap 270 111\nwait 30\ntap 270 150\nwait 30\n";
  const std::string out = (fs::path(os.dir()) / "out.txt").string();
  const std::string cmd = std::string("SDL_AUDIODRIVER=dummy \"") + KORVALE_BIN_DIR +
                          "/korvale\" --headless --screen PlanetGrowing --frames 680 --dt 0.0166 --data-dir \"" +
                          os.dir() + "\" --script \"" + script.string() + "\" >\"" + out + "\" 2>&1";
  const int status = std::system(cmd.c_str());
  std::ifstream log(out);
  const std::string output((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;

  auto gallery = GalleryManager::LoadGallery();
  ASSERT_EQ(gallery->NumberOfPlanet(), 1) << output;
  auto star = std::dynamic_pointer_cast<GameDefine::SunDetail>(gallery->planets[0]);
  ASSERT_NE(star, nullptr);
  EXPECT_EQ(star->mass, 18000u);
  EXPECT_FLOAT_EQ(star->radius, 1.5f);
  EXPECT_EQ(star->level, 0);

  // The room is empty again in the room file, and the free hurry was counted.
  auto rooms = FileData::Load<GameDefine::GrowingPlanet>("GrowingPlanet");
  ASSERT_NE(rooms, nullptr);
  ASSERT_TRUE(rooms->roomState && !rooms->roomState->empty());
  EXPECT_FALSE((*rooms->roomState)[0]);
  os.RestartPreferences();
  EXPECT_EQ(os.preferences().GetInt("HurryCount"), 1);
}
