// The save-file tool: dump, resave and bench on real files, and its answer to a damaged one.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sys/wait.h>

#include "../ShellRun.h"
#include "CanonicalDump.h"
#include "model/RecordReader.h"

namespace {

// Runs the korvale-save binary as a separate process and judges it by exit code and captured
// output. Each test goes through Shell, which puts the tool's path before the arguments and hands
// back a ShellRun. Only the resave test also loads files in-process, to compare the graph before
// and after.
const std::string kTool = KORVALE_BIN_DIR "/korvale-save";
const std::string kDir = KORVALE_TEST_DATA_DIR "/nrbf/";

using ToolRun = ShellRun;

ToolRun Shell(const std::string& args) { return ShellRun::Of(kTool + " " + args); }

// A file that can't be opened gives an empty vector, not an error: the iterator over a failed
// stream equals the end iterator at once.
std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(KorvaleSave, DumpPrintsTheGraphAsJson) {
  const ToolRun r = Shell("dump " + kDir + "solar-order.bytes");
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("\"class\": \"GameDefine.SolarIndex\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"order\": ["), std::string::npos) << r.out;
}

TEST(KorvaleSave, ResaveKeepsTheGraph) {
  const std::string out = (std::filesystem::temp_directory_path() / "korvale-save-resave.bytes").string();
  const ToolRun r = Shell("resave " + kDir + "solar-system.bytes " + out);
  ASSERT_EQ(r.code, 0) << r.out;
  // Graphs are compared, not bytes, so the tool may lay out its records differently from the
  // input.
  EXPECT_EQ(canon::Dump(RecordReader::Read(ReadFile(out))),
            canon::Dump(RecordReader::Read(ReadFile(kDir + "solar-system.bytes"))));
  std::filesystem::remove(out);
}

TEST(KorvaleSave, BenchPrintsBothMedians) {
  const ToolRun r = Shell("bench " + kDir + "gallery.bytes 3");
  EXPECT_EQ(r.code, 0);
  // regex_match must cover the whole output: "read_ms 1.25 write_ms 0.80" and one newline pass, an
  // extra line fails.
  EXPECT_TRUE(std::regex_match(r.out, std::regex("read_ms [0-9]+\\.[0-9]+ write_ms [0-9]+\\.[0-9]+\n"))) << r.out;
}

TEST(KorvaleSave, AnUnreadableFileIsOneLineWithTheOffset) {
  for (const char* bad : {"truncated-half.bytes", "huge-string.bytes", "empty.bytes"}) {
    const ToolRun r = Shell("dump " + kDir + "bad/" + bad);
    EXPECT_EQ(r.code, 1) << bad;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    EXPECT_NE(r.out.find("at offset"), std::string::npos) << r.out;
  }
  // Missing, a device read without end, a directory: refused at once with one line.
  for (const std::string& notAFile : {kDir + "no-such-file.bytes", std::string("/dev/zero"), kDir + "bad"}) {
    const ToolRun r = Shell("dump " + notAFile);
    EXPECT_EQ(r.code, 1) << notAFile;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    // Here the line must name the path, where the damaged files above need an offset.
    EXPECT_NE(r.out.find(notAFile), std::string::npos) << r.out;
  }
}

}  // namespace
