#include <gtest/gtest.h>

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

  auto view = CommandLine::Parse({"view", "slot.bytes", "--headless"}, err);
  ASSERT_TRUE(view) << err;
  EXPECT_EQ(view->viewFile, "slot.bytes");
  EXPECT_EQ(view->frames, 1);  // headless defaults
  EXPECT_FLOAT_EQ(view->dt, 0.0166f);
}

TEST(CommandLine, RefusesBadOptions) {
  const std::vector<std::vector<std::string>> bad = {
      {"--frames"}, {"--frames", "-3"}, {"--frames", "ten"}, {"--dt", "x"}, {"--language", "3"},
      {"--width", "10"}, {"--bogus"}, {"view"}, {"view", "--headless"}};
  for (const auto& args : bad) {
    std::string err;
    EXPECT_FALSE(CommandLine::Parse(args, err)) << args[0];
    EXPECT_FALSE(err.empty()) << args[0];
  }
}

}  // namespace
