#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/CommandLine.h"

namespace {

TEST(CommandLine, ParsesTheOptions) {
  std::string err;
  auto cl = CommandLine::Parse({"--headless", "--frames", "30", "--dt", "0.02", "--screen", "RenderCheck",
                                "--screenshot", "out.png", "--data-dir", "/tmp/d", "--language", "2"},
                               err);
  ASSERT_TRUE(cl) << err;
  EXPECT_TRUE(cl->headless);
  EXPECT_EQ(cl->frames, 30);
  EXPECT_FLOAT_EQ(cl->dt, 0.02f);
  EXPECT_EQ(cl->screen, "RenderCheck");
  EXPECT_EQ(cl->screenshot, "out.png");
  EXPECT_EQ(cl->dataDir, "/tmp/d");
  EXPECT_EQ(cl->language, 2);

  // A scripted headless run lasts as long as its script; the app knows how long that is.
  auto scripted = CommandLine::Parse({"--headless", "--script", "s.txt", "--ui-dump", "ui.json"}, err);
  ASSERT_TRUE(scripted) << err;
  EXPECT_EQ(scripted->frames, -1);
  EXPECT_EQ(scripted->uiDump, "ui.json");

  auto view = CommandLine::Parse({"view", "slot.bytes", "--headless"}, err);
  ASSERT_TRUE(view) << err;
  EXPECT_EQ(view->viewFile, "slot.bytes");
  EXPECT_EQ(view->frames, 1);  // headless defaults
  EXPECT_FLOAT_EQ(view->dt, 0.0166f);
}

TEST(CommandLine, RefusesBadOptions) {
  // A regular file where the data folder should be.
  const std::string file = testing::TempDir() + "korvale-cl-not-a-folder";
  std::ofstream(file) << "x";
  const std::vector<std::vector<std::string>> bad = {
      {"--frames"}, {"--frames", "-3"}, {"--frames", "ten"}, {"--dt", "x"}, {"--dt", "nan"}, {"--dt", "-nan"},
      {"--dt", "inf"}, {"--dt", "0"}, {"--dt", "-0.01"}, {"--dt", "1e-50"}, {"--dt", "11"}, {"--language", "3"},
      {"--width", "10"}, {"--bogus"}, {"view"}, {"view", "--headless"}, {"--data-dir", ""}, {"--data-dir", file}};
  for (const auto& args : bad) {
    std::string err;
    const std::string shown = args[0] + (args.size() > 1 ? " '" + args[1] + "'" : "");
    EXPECT_FALSE(CommandLine::Parse(args, err)) << shown;
    EXPECT_FALSE(err.empty()) << shown;
  }
  std::filesystem::remove(file);
  // A folder that does not exist yet is made at start, so it is accepted.
  std::string err;
  EXPECT_TRUE(CommandLine::Parse({"--data-dir", testing::TempDir() + "korvale-cl-new-folder/sub"}, err)) << err;
}

}  // namespace
