/*
 * Drives the photo screen through its capture menu with a made-up camera frame and checks what a
 * shutter press leaves behind: the JPEG in the data folder, the stored counter, the menu state and
 * the clock. Most tests open the screen in SetUp, show the menu with OpenCaptureMenu, then call
 * Shoot, which steps frames until the capture is over. The fixture's `frame` is the picture the
 * next shot reads, so a test may replace it between shots. The counter in the preferences picks
 * the next file index, which links the naming, failure and tampering tests.
 */
#include <climits>
#include <string>
#include <vector>

#include "PhotoFixture.h"
#include "engine/os/FileIo.h"
#include "engine/os/Log.h"
#include "model/Planet.h"
#include "simulation/SolarSystem.h"

using engine::Color;
using engine::gfx::Image;

namespace {

// A portrait frame: red above the square, green in it, blue below; rows top row first.
Image BandedFrame(int w, int h) {
  // The whole image starts green and the loop repaints just the bands. For 540 x 960, top = 960 -
  // 210 - 540 = 210, so rows 0-209 turn red, 210-749 stay green and 750-959 turn blue.
  Image img(w, h, Color(0, 1, 0, 1));
  const int top = h - (h - w) / 2 - w;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (y < top) img.Set(x, y, Color(1, 0, 0, 1));
      else if (y >= top + w) img.Set(x, y, Color(0, 0, 1, 1));
  return img;
}

// Uses EXPECT because a fatal ASSERT needs a function returning void. After a failed read or
// decode the caller still gets an image, so it must check the size before reading pixels.
Image DecodeFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  Image out;
  EXPECT_TRUE(Image::ReadFile(path, bytes)) << path;
  EXPECT_TRUE(Image::DecodeJpeg(bytes, out)) << path;
  return out;
}

class TakePhotoCaptureTest : public PhotoScreenTest {
 protected:
  void SetUp() override {
    // The slot has to be filled before Open, because the screen builds its solar system from it
    // while starting.
    PutCurrentSlot();
    frame = BandedFrame(540, 960);
    Open();
  }
  void OpenCaptureMenu() {
    Tap(ButtonNamed(control()->wholeMenu.get(), "Shoot"));
    ASSERT_TRUE(menu()->node()->activeSelf());
  }
  // The shutter, then frames until the flash is over.
  void Shoot() {
    Tap(ButtonNamed(menu()->node(), "Shutter"));
    // Running the capture to its end here lets two Shoot calls follow each other without the
    // second tap landing in a running capture.
    Frames(12);
    ASSERT_FALSE(menu()->isCapturing());
  }
  // Reads the raw stored value. The default of -99 tells a missing key from a counter that really
  // is 0.
  int Count() { return os.preferences().GetInt(TakePhotoControl::kCountKey, -99); }
};

TEST(TakePhotoNames, FileNamesHaveSixDigitsAtTheLeast) {
  struct Case {
    int index;
    const char* name;
  };
  // Six digits is a minimum width, not a limit: 7 is padded to 000007, while 1234567 keeps all
  // seven digits. Cutting it would give two indices the same file.
  const Case cases[] = {{0, "CapturedImage-000000.jpg"},
                        {7, "CapturedImage-000007.jpg"},
                        {123456, "CapturedImage-123456.jpg"},
                        {1234567, "CapturedImage-1234567.jpg"}};
  for (const Case& c : cases) EXPECT_EQ(TakePhotoControl::GetFilename(c.index), c.name);
}

TEST_F(TakePhotoCaptureTest, StartBuildsTheCurrentSystemAndFramesIt) {
  SolarSystem* solar = control()->mySolar();
  ASSERT_NE(solar, nullptr);
  EXPECT_GT(solar->TotalPlanet(), 1);
  EXPECT_EQ(GameDefine::Planet::masterSolar, solar);
  EXPECT_EQ(SolarManager::share->currentSolar, solar);
  TakePhotoCam* c = cam();
  EXPECT_FLOAT_EQ(c->cam->fieldOfView, c->homeViewValue);
  // The framed radius has a floor of 5: a system of radius 3 is viewed as if it were 5, a system
  // of radius 8 as 8.
  EXPECT_FLOAT_EQ(c->homeViewValue, c->FindCamSize(std::max(solar->Radius(), 5.0f)));
  EXPECT_FALSE(control()->homeButton->activeSelf()) << "the view starts at home";
}

// Based directly on PhotoScreenTest, so no slot is stored and the test must set the frame and open
// the screen itself. The system object still exists with zero planets, and the camera falls back
// to the minimum radius of 5.
TEST_F(PhotoScreenTest, EmptySlotGivesAnEmptySceneThatStillTakesPhotos) {
  frame = BandedFrame(540, 960);
  Open();
  ASSERT_NE(control()->mySolar(), nullptr);
  EXPECT_EQ(control()->mySolar()->TotalPlanet(), 0);
  EXPECT_NEAR(cam()->homeViewValue, cam()->FindCamSize(5), 1e-4);
  Tap(ButtonNamed(control()->wholeMenu.get(), "Shoot"));
  Tap(ButtonNamed(menu()->node(), "Shutter"));
  Frames(12);
  EXPECT_TRUE(PhotoExists(0));
}

TEST_F(TakePhotoCaptureTest, ShootingWritesTheMiddleSquareAndCounts) {
  EXPECT_EQ(TakePhotoControl::FileIndexCount(), 0) << "first use";
  OpenCaptureMenu();
  Shoot();
  ASSERT_TRUE(menu()->lastCaptureSaved);
  EXPECT_EQ(Count(), 1);
  // The name uses the counter as it was before the shot, and the counter then moves on: index 0 is
  // written and 1 is stored.
  EXPECT_EQ(menu()->capturedImageFileName, os.dataFolder().FullPath("CapturedImage-000000.jpg"));
  Image photo = DecodeFile(menu()->capturedImageFileName);
  ASSERT_EQ(photo.width(), 540);
  ASSERT_EQ(photo.height(), 540);
  // Green edge to edge: nothing of the bands above or below came along.
  for (int y : {2, 270, 537})
    for (int x : {2, 270, 537}) {
      // JPEG is lossy, so the colours are compared with margins. The samples lie two pixels inside
      // the edges; a crop three rows off would already put red on row 2 or blue on row 537.
      const Color c = photo.Get(x, y);
      EXPECT_GT(c.g, 0.8f) << x << "," << y;
      EXPECT_LT(c.r + c.b, 0.3f) << x << "," << y;
    }
  ASSERT_NE(menu()->capturedImage, nullptr);
  EXPECT_EQ(menu()->capturedImage->width(), 540);

  Shoot();
  EXPECT_TRUE(PhotoExists(1));
  EXPECT_EQ(Count(), 2);
  // The counter is stored at once, not only at the end of the run.
  os.RestartPreferences();
  EXPECT_EQ(TakePhotoControl::FileIndexCount(), 2);
}

TEST_F(TakePhotoCaptureTest, ButtonsAreOutOfThePictureAndTheFlashFollows) {
  OpenCaptureMenu();
  engine::Node* buttons = menu()->mainMenu.get();
  engine::Node* flash = menu()->whiteSquare.get();
  // Taps the shutter directly, since Shoot would step past the very frames this test has to look
  // at.
  Tap(ButtonNamed(menu()->node(), "Shutter"));
  EXPECT_FALSE(buttons->activeSelf()) << "hidden before the frame is read";
  EXPECT_FALSE(flash->activeSelf());
  bool flashed = false;
  // Watches each frame up to the one that writes the file. The bound of 12 ends the loop if no
  // photo appears, and the assertion after it then stops the test.
  for (int i = 0; i < 12 && !PhotoExists(0); ++i) {
    EXPECT_FALSE(flash->activeSelf()) << "the flash must not be in the picture";
    Frames(1);
  }
  ASSERT_TRUE(PhotoExists(0));
  for (int i = 0; i < 12; ++i) {
    // Looks before stepping, so a flash already lit on the frame that saved the photo is counted
    // too.
    flashed = flashed || flash->activeSelf();
    Frames(1);
  }
  EXPECT_TRUE(flashed);
  EXPECT_FALSE(flash->activeSelf());
  EXPECT_TRUE(buttons->activeSelf());
}

TEST(TakePhotoCrop, TheSquareSitsHalfwayWithOddRowsBelow) {
  // Rows numbered by their value; the square of a 4 x 7 frame starts 1 row up from the bottom
  // ((7 - 4) / 2 = 1), so its top row is row 2 counted from the top.
  Image frame(4, 7);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 4; ++x) frame.at(x, y)[0] = static_cast<uint8_t>(y * 10);
  Image out;
  ASSERT_TRUE(TakePhotoMenu::CropSquare(frame, out));
  ASSERT_EQ(out.width(), 4);
  ASSERT_EQ(out.height(), 4);
  // Output row 0 holds 20 and row 3 holds 50: source rows 2 to 5 are kept, while rows 0, 1 and 6
  // are dropped.
  for (int y = 0; y < 4; ++y) EXPECT_EQ(out.at(3, y)[0], (y + 2) * 10);
  EXPECT_FALSE(TakePhotoMenu::CropSquare(Image(7, 4), out)) << "landscape has no square to take";
  EXPECT_FALSE(TakePhotoMenu::CropSquare(Image(), out));
}

TEST_F(TakePhotoCaptureTest, AFailedCaptureReportsAndKeepsCounterAndPhotos) {
  PutPhoto(0);
  // A counter of 1 with photo 0 on disk makes 1 the index each failing shot tries to use.
  os.preferences().SetInt(TakePhotoControl::kCountKey, 1);
  const auto before = os.dataFolder().Read(TakePhotoControl::GetFilename(0));
  OpenCaptureMenu();

  struct Case {
    const char* what;
    bool fullDisk;
    Image frame;
  };
  std::vector<Case> cases;
  cases.push_back({"full disk", true, BandedFrame(540, 960)});
  cases.push_back({"no frame", false, Image()});
  cases.push_back({"landscape frame", false, Image(960, 540)});
  for (Case& c : cases) {
    frame = c.frame;
    // Created anew for each case, so a message logged by one failure cannot satisfy the check of
    // the next.
    engine::LogCapture log;
    if (c.fullDisk) engine::SetAtomicWriteFault(engine::AtomicWriteFault::FailWrite);
    Shoot();
    // The fault is a global setting. Left on, it would make the later cases fail for the wrong
    // reason and block the good shot at the end.
    engine::SetAtomicWriteFault(engine::AtomicWriteFault::None);
    EXPECT_FALSE(menu()->lastCaptureSaved) << c.what;
    EXPECT_EQ(Count(), 1) << c.what;
    EXPECT_FALSE(PhotoExists(1)) << c.what;
    // A failed write must not leave its temporary file in the folder either.
    EXPECT_FALSE(std::filesystem::exists(engine::AtomicTempPath(os.dataFolder().FullPath(TakePhotoControl::GetFilename(1)))));
    EXPECT_EQ(os.dataFolder().Read(TakePhotoControl::GetFilename(0)), before) << c.what;
    EXPECT_TRUE(log.Contains("TakePhoto")) << c.what;
    EXPECT_EQ(menu()->message->LabelMessage->text(), "Could not save the photo") << c.what;
    EXPECT_TRUE(menu()->mainMenu->activeSelf()) << "the shutter comes back after a failure";
  }
  // With room again the next photo takes the index that failed.
  frame = BandedFrame(540, 960);
  Shoot();
  EXPECT_TRUE(PhotoExists(1));
  EXPECT_EQ(Count(), 2);
}

TEST_F(TakePhotoCaptureTest, ATamperedCounterNeverOverwritesAPhoto) {
  struct Case {
    int stored;
    int expectedIndex;
  };
  // Photos 0..2 exist; a counter reset to 0 (or made negative) must skip past them.
  PutPhoto(0);
  PutPhoto(1);
  PutPhoto(2);
  PutPhoto(5);
  // The cases build on each other. -40 counts as 0 and skips 0, 1 and 2 to write 3; then 0 also
  // skips the new 3 and writes 4; then 5 is taken, so 6 is written.
  const Case cases[] = {{-40, 3}, {0, 4}, {5, 6}};
  OpenCaptureMenu();
  for (const Case& c : cases) {
    // Remembers the photo just below the expected index, which the shot would overwrite if it
    // stopped searching one step too early.
    const auto old = os.dataFolder().Read(TakePhotoControl::GetFilename(c.expectedIndex - 1));
    os.preferences().SetInt(TakePhotoControl::kCountKey, c.stored);
    Shoot();
    EXPECT_EQ(menu()->capturedImageFileName, os.dataFolder().FullPath(TakePhotoControl::GetFilename(c.expectedIndex)))
        << c.stored;
    EXPECT_EQ(Count(), c.expectedIndex + 1);
    EXPECT_EQ(os.dataFolder().Read(TakePhotoControl::GetFilename(c.expectedIndex - 1)), old);
  }
  // The last index there is: no photo, no wrap-around.
  os.preferences().SetInt(TakePhotoControl::kCountKey, INT_MAX);
  Shoot();
  EXPECT_FALSE(menu()->lastCaptureSaved);
  EXPECT_EQ(Count(), INT_MAX);
}

TEST_F(TakePhotoCaptureTest, TheClockStopsShortlyAfterTheCaptureMenuOpens) {
  OpenCaptureMenu();
  EXPECT_FALSE(control()->wholeMenu->activeSelf());
  EXPECT_EQ(engine::Time::timeScale, 1.0f) << "0.05 s of game time first";
  // Four frames are enough to pass the delay, after which the scene stands still.
  Frames(4);
  EXPECT_EQ(engine::Time::timeScale, 0.0f);
  // The camera still follows the fingers while the scene is frozen.
  const glm::vec3 at = cam()->node()->Position();
  // Press, move and release each get their own input frame and world step, so the camera sees a
  // drag of 50 pixels. It has to work without scaled time, which is zero here.
  input.BeginFrame();
  input.PressFinger(0, {270, 480});
  input.EndFrame();
  world->Step(kDt);
  input.BeginFrame();
  input.MoveFinger(0, {320, 480});
  input.EndFrame();
  world->Step(kDt);
  input.BeginFrame();
  input.ReleaseFinger(0);
  input.EndFrame();
  world->Step(kDt);
  EXPECT_NE(cam()->node()->Position(), at);

  Tap(ButtonNamed(menu()->node(), "Close"));
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
  EXPECT_TRUE(control()->wholeMenu->activeSelf());
  EXPECT_FALSE(menu()->node()->activeSelf());

  // Closing within the 0.05 s must not leave the normal view frozen.
  control()->OnClickStopButton();
  control()->ReturnFromCaptureMenu();
  // No frame ran between opening and closing, so the stop was still pending. Ten frames go well
  // past the delay and would show a stop that had not been cancelled.
  Frames(10);
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

TEST_F(TakePhotoCaptureTest, LeavingTheScreenRestartsTheClock) {
  OpenCaptureMenu();
  Frames(5);
  ASSERT_EQ(engine::Time::timeScale, 0.0f);
  world->DestroyAllNow(false);
  // The time scale is shared by the whole engine, so a value of 0 left behind would freeze the
  // next screen as well.
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
  EXPECT_EQ(TakePhotoControl::share, nullptr);
}

}  // namespace
