/*
 * Checks how a desktop window is kept at about 9:16. Tables first cover the pure functions that
 * limit the height, derive the size and judge a shape. The timed tests then hand a FakeWindow to
 * DeviceCallManager before share() and step the world; the watch reads the window through hooks
 * and resizes it through another, so each correction changes what the next look sees.
 */
#include "PlatformFixture.h"
#include "platform/WindowShape.h"

namespace {

// The height is capped at the display's limit and raised to 400 where that limit allows it. The
// width is the height divided by 16 in whole numbers, then times 9: 500 / 16 = 31, x 9 = 279, not
// the 281 that multiplying first would give.
TEST(WindowShapeTest, CorrectedSize) {
  struct Case {
    int display, window;
    int maxHeight;
    WindowShape::Size size;
  };
  const Case cases[] = {
      {2000, 1900, 1366, {765, 1366}},  // 1366 / 16 = 85, x 9
      {2000, 1366, 1366, {765, 1366}},
      {2000, 960, 1366, {540, 960}},    // already fits: keeps its height
      {1080, 960, 880, {495, 880}},
      {1080, 500, 880, {279, 500}},
      {600, 300, 400, {225, 400}},      // a small window is raised to 400
      {600, 400, 400, {225, 400}},
      {500, 1000, 300, {162, 300}},     // the display allows less than 400: no raise
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.display << " " << c.window);
    EXPECT_EQ(WindowShape::MaxHeightFor(c.display), c.maxHeight);
    EXPECT_EQ(WindowShape::CorrectedSize(c.maxHeight, c.window), c.size);
  }
}

// No mouse, full screen or no camera excuses the window before its shape is looked at; the first
// three rows pass although their displays exceed 1366. Otherwise either a bad aspect or a display
// taller than the limit is enough, as the last row shows with a perfect 0.5625.
TEST(WindowShapeTest, WhichShapesNeedCorrecting) {
  struct Case {
    const char* name;
    bool mouse, fullScreen;
    std::optional<float> aspect;
    int display, maxHeight;
    bool unsupported;
  };
  const Case cases[] = {
      {"phone", false, true, 0.5f, 2400, 1366, false},
      {"full screen desktop", true, true, 1.7f, 2000, 1366, false},
      {"no main camera", true, false, std::nullopt, 2000, 1366, false},
      {"portrait on a small display", true, false, 0.5625f, 1080, 1366, false},
      {"aspect at the low end", true, false, 0.5525f, 1080, 1366, false},
      {"aspect at the high end", true, false, 0.5725f, 1080, 1366, false},
      {"too narrow", true, false, 0.55f, 1080, 1366, true},
      {"landscape", true, false, 1.7778f, 1080, 1366, true},
      {"display taller than allowed", true, false, 0.5625f, 2000, 1366, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WindowShape::IsUnsupported(c.mouse, c.fullScreen, c.aspect, c.display, c.maxHeight), c.unsupported);
  }
}

// A desktop window that the watch can resize.
struct FakeWindow {
  bool mouse = true, fullScreen = false, camera = true;
  int width = 540, height = 960, display = 1080;
  std::vector<WindowShape::Size> resizes;

  // The hooks point back at this object, so it must stay where it is and outlive each Step that
  // may call them.
  WindowShape::Environment Environment() {
    WindowShape::Environment e;
    e.hasMouse = [this] { return mouse; };
    e.isFullScreen = [this] { return fullScreen; };
    e.mainCameraAspect = [this]() -> std::optional<float> {
      if (!camera) return std::nullopt;
      return static_cast<float>(width) / static_cast<float>(height);
    };
    e.displayHeight = [this] { return display; };
    e.windowHeight = [this] { return height; };
    e.setWindowed = [this](int w, int h) {
      fullScreen = false;
      width = w;
      height = h;
      resizes.push_back({w, h});
    };
    return e;
  }
};

class WindowWatchTest : public PlatformFixture {
 protected:
  void Run(double seconds) {
    // 0.1 has no exact binary form, so a run can take one step more than expected: Run(1.0) takes
    // 11. Time checks need some margin around the moment they test.
    for (double t = 0; t < seconds; t += 0.1) world->Step(0.1f);
  }
};

TEST_F(WindowWatchTest, WindowOnATallDisplayBecomes765By1366) {
  FakeWindow win;
  win.display = 2000;
  win.width = 1900;
  win.height = 1900;
  DeviceCallManager::SetWindowEnvironment(win.Environment());
  DeviceCallManager::share();
  Run(2.0);  // the first look is at 1 s, the correction 1.5 s later
  EXPECT_TRUE(win.resizes.empty());
  Run(1.0);
  ASSERT_FALSE(win.resizes.empty());
  // Only the first resize is compared. The display stays taller than 1366, so the window still
  // counts as unsupported and may be corrected again.
  EXPECT_EQ(win.resizes.front(), (WindowShape::Size{765, 1366}));
  // Stored once a correction has been made; the tests without one expect the key to be absent.
  EXPECT_EQ(os.preferences().GetInt("InitialResetResolution"), 1);
}

TEST_F(WindowWatchTest, PortraitWindowOnAnOrdinaryDisplayIsLeftAlone) {
  FakeWindow win;  // 540 x 960 on a 1080 display
  DeviceCallManager::SetWindowEnvironment(win.Environment());
  DeviceCallManager::share();
  Run(20.0);
  EXPECT_TRUE(win.resizes.empty());
  EXPECT_FALSE(os.preferences().HasKey("InitialResetResolution"));
}

TEST_F(WindowWatchTest, FullScreenPhoneIsNeverChanged) {
  FakeWindow win;
  win.mouse = false;
  win.fullScreen = true;
  win.width = 1080;
  win.height = 2400;
  win.display = 2400;
  DeviceCallManager::SetWindowEnvironment(win.Environment());
  DeviceCallManager::share();
  Run(20.0);
  EXPECT_TRUE(win.resizes.empty());
}

TEST_F(WindowWatchTest, AWindowStretchedByThePlayerIsPutBackIntoShape) {
  FakeWindow win;
  DeviceCallManager::SetWindowEnvironment(win.Environment());
  DeviceCallManager::share();
  // Covers the first look at a good 540 x 960 window, so the later correction shows that the watch
  // goes on looking.
  Run(3.0);
  win.width = 1200;  // the player drags the window wide
  win.height = 700;
  Run(8.0);
  ASSERT_FALSE(win.resizes.empty());
  // The dragged height is kept: 700 / 16 = 43, x 9 = 387. That gives an aspect of about 0.5529,
  // just inside the lower bound, so rounding down does not start another correction.
  EXPECT_EQ(win.resizes.front(), (WindowShape::Size{387, 700}));
  const float aspect = static_cast<float>(win.width) / static_cast<float>(win.height);
  EXPECT_GE(aspect, WindowShape::kMinAspect);
  EXPECT_LE(aspect, WindowShape::kMaxAspect);
}

TEST_F(WindowWatchTest, UnwiredWindowIsLeftAlone) {
  DeviceCallManager* m = DeviceCallManager::share();
  Run(10.0);
  EXPECT_FALSE(m->WindowShapeIsUnsupported());
  // Called directly as well, since the watch may never get as far as a correction when no window
  // is wired.
  m->CorrectWindowShape();  // nothing to correct, nothing to crash
  EXPECT_FALSE(os.preferences().HasKey("InitialResetResolution"));
}

}  // namespace
