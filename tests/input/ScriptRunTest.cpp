// The program with --script: a malformed script stops it with exit code 2 and names the line.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct GameRun {
  // -1 stands for a run that did not end in a normal exit.
  int exitCode;
  std::string output;
};

// Runs the real program on the given script and collects what it prints. The directory name
// carries the process id, so test processes running side by side do not share files. The extra
// options go into the shell command as they are, so a caller must quote paths itself.
GameRun RunGame(const std::string& script, const std::string& extra) {
  const fs::path dir = fs::temp_directory_path() / ("korvale_script_run_" + std::to_string(::getpid()));
  fs::create_directories(dir / "data");
  // The stream closes at the end of the statement, so the script is complete on disk before the
  // program starts.
  std::ofstream(dir / "script.txt") << script;
  const fs::path out = dir / "out.txt";
  // The dummy audio driver lets the program run on a machine without sound. Errors are sent to the
  // same file as normal output, so the tests can search both in one string.
  const std::string cmd = std::string("SDL_AUDIODRIVER=dummy \"") + KORVALE_BIN_DIR + "/korvale\" --headless " + extra +
                          " --data-dir \"" + (dir / "data").string() + "\" --script \"" + (dir / "script.txt").string() +
                          "\" >\"" + out.string() + "\" 2>&1";
  const int status = std::system(cmd.c_str());
  std::stringstream text;
  text << std::ifstream(out).rdbuf();
  // Everything in the directory is gone once this function returns, so the output has to be read
  // first.
  fs::remove_all(dir);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

}  // namespace

TEST(ScriptRun, MalformedScriptStopsTheGameWithCode2NamingTheLine) {
  // Without this check a missing program would show up only as a puzzling exit code from the
  // shell.
  ASSERT_TRUE(fs::exists(fs::path(KORVALE_BIN_DIR) / "korvale")) << "build the korvale program first";
  const GameRun r = RunGame("wait 2\ntap 100 200\npinch 1 2 3\n", "--frames 5");
  EXPECT_EQ(r.exitCode, 2) << r.output;
  EXPECT_NE(r.output.find("line 3: \"pinch\" takes 5 arguments, not 3"), std::string::npos) << r.output;
}

TEST(ScriptRun, WellFormedScriptPlaysHeadless) {
  ASSERT_TRUE(fs::exists(fs::path(KORVALE_BIN_DIR) / "korvale")) << "build the korvale program first";
  // The gestures fill frames 1 to 13 and the wheel line falls in frame 14, so 20 frames are enough
  // to play the whole script.
  const GameRun r = RunGame("wait 1\ntap 100 200\npinch 270 480 100 140 4\ndrag2 100 100 200 100 3\nwheel 1\n", "--frames 20");
  EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST(ScriptRun, AFailedCheckStopsTheGameWithCode3NamingTheLine) {
  ASSERT_TRUE(fs::exists(fs::path(KORVALE_BIN_DIR) / "korvale")) << "build the korvale program first";
  // No --frames: a headless run lasts as long as its script.
  const GameRun r = RunGame("wait 60\nexpect-screen Startup\nexpect Korvale\nwait 10\nexpect \"No such thing\"\n", "");
  EXPECT_EQ(r.exitCode, 3) << r.output;
  EXPECT_NE(r.output.find("screen: Startup"), std::string::npos) << r.output;
  // The newline on either side makes this match the complete line of output, not a part of a
  // longer one.
  EXPECT_NE(r.output.find("\nline 5: no widget \"No such thing\" on screen; visible: \"Korvale\"\n"), std::string::npos)
      << r.output;
}

TEST(ScriptRun, TheWidgetDumpListsWhatIsOnTheScreen) {
  ASSERT_TRUE(fs::exists(fs::path(KORVALE_BIN_DIR) / "korvale")) << "build the korvale program first";
  // The dump must lie outside the directory that RunGame makes, because that one is deleted before
  // the dump is read.
  const fs::path dump = fs::temp_directory_path() / ("korvale_ui_dump_" + std::to_string(::getpid()) + ".json");
  const GameRun r = RunGame("wait 60\n", "--ui-dump \"" + dump.string() + "\"");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  std::stringstream text;
  text << std::ifstream(dump).rdbuf();
  fs::remove(dump);
  EXPECT_NE(text.str().find("\"path\": \"Startup/currentTitle\""), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("\"text\": \"Korvale\""), std::string::npos) << text.str();
}
