// The real program: the player opens the central ring and an orbit from the solar menu, changes
// a value, goes home, and the slot file holds the change (read back by korvale-save).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>

#include "../ShellRun.h"

namespace {

namespace fs = std::filesystem;

class OrbitMenusProgram : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("korvale-orbit-menus-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    // The fixture's twin stars with three orbits, as the current slot (1).
    fs::copy_file(KORVALE_TEST_DATA_DIR "/nrbf/solar-system.bytes", dir / "data" / "SolorSystem-001.bytes");
  }
  void TearDown() override { fs::remove_all(dir); }

  // Plays the flow on the editor and returns the slot's dump. A step of the flow that finds
  // nothing on screen ends the run with code 3, naming the line.
  std::string PlayAndDump(const std::string& flow) {
    const std::string script = KORVALE_TEST_DATA_DIR "/../flows/" + flow;
    const ShellRun game = ShellRun::Of(std::string(KORVALE_BIN_DIR) +
                                       "/korvale --headless --frames 300 --dt 0.0166 --screen SolarEditor --data-dir " +
                                       (dir / "data").string() + " --script " + script);
    EXPECT_EQ(game.code, 0) << game.out;
    EXPECT_NE(game.out.find("screen: MainScene"), std::string::npos) << "the flow went home\n" << game.out;
    const ShellRun dump = ShellRun::Of(std::string(KORVALE_BIN_DIR) + "/korvale-save dump " + (dir / "data" / "SolorSystem-001.bytes").string());
    EXPECT_EQ(dump.code, 0) << dump.out;
    return dump.out;
  }
  // The first number after `"key": ` in a dump.
  static double First(const std::string& dump, const std::string& key) {
    std::smatch m;
    if (!std::regex_search(dump, m, std::regex("\"" + key + "\": (-?[0-9.e+-]+)"))) return -1e9;
    return std::stod(m[1]);
  }
};

TEST_F(OrbitMenusProgram, TheCentralRingsNewSpeedAndSenseAreInTheSlot) {
  const std::string dump = PlayAndDump("editor-central-ring.txt");
  EXPECT_DOUBLE_EQ(First(dump, "selfRotateSpeed"), -0.5) << dump.substr(0, 400);
}

TEST_F(OrbitMenusProgram, AnOrbitsNewSpeedAndSenseAreInTheSlot) {
  const std::string dump = PlayAndDump("editor-orbit.txt");
  EXPECT_DOUBLE_EQ(First(dump, "speed"), 500) << dump.substr(0, 400);
  EXPECT_DOUBLE_EQ(First(dump, "direction"), -1);
}

}  // namespace
