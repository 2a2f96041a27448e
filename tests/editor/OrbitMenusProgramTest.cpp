// The real program: the player opens the central ring and an orbit from the solar menu, changes
// a value, goes home, and the slot file holds the change (read back by korvale-save).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "../ShellRun.h"

namespace {

namespace fs = std::filesystem;

// Taps are in pixels from the bottom-left of the 540 x 960 window.
constexpr const char* kSolarCenter = "tap 101 213\n";
constexpr const char* kSelectOrbit = "tap 101 96\n";
constexpr const char* kEnterOrbit = "tap 157 75\n";
constexpr const char* kHome = "tap 56 903\n";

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

  // Plays `script` on the editor and returns the slot's dump.
  std::string PlayAndDump(const std::string& script) {
    std::ofstream(dir / "script.txt") << script;
    const ShellRun game = ShellRun::Of(std::string(KORVALE_BIN_DIR) + "/korvale --headless --frames 240 --dt 0.0166 --screen SolarEditor" +
                           " --data-dir " + (dir / "data").string() + " --script " + (dir / "script.txt").string());
    EXPECT_EQ(game.code, 0) << game.out;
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

TEST_F(OrbitMenusProgram, TheCentralRingsNewSpeedIsInTheSlot) {
  // The rotation bar, three quarters along; then the ring menu's back button and home.
  const std::string dump = PlayAndDump(std::string("wait 20\n") + kSolarCenter + "wait 30\ntap 360 214\nwait 30\n" +
                                       "tap 52 337\nwait 30\n" + kHome + "wait 30\n");
  const double speed = First(dump, "selfRotateSpeed");
  EXPECT_GT(speed, 0.6) << dump.substr(0, 400);
  EXPECT_LT(speed, 0.9);
}

TEST_F(OrbitMenusProgram, AnOrbitsNewSpeedIsInTheSlot) {
  // Orbit 0 travels at 1000 on a bar of 0..1000; a tap a quarter along slows it.
  const std::string dump = PlayAndDump(std::string("wait 20\n") + kSelectOrbit + "wait 20\n" + kEnterOrbit +
                                       "wait 30\ntap 225 251\nwait 20\n" + "tap 49 358\nwait 30\n" + kHome + "wait 30\n");
  const double speed = First(dump, "speed");
  EXPECT_GT(speed, 100) << dump.substr(0, 400);
  EXPECT_LT(speed, 400);
}

}  // namespace
