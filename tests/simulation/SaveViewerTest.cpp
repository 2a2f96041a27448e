/*
 * Checks the save viewer in two stages: PrepareSaveViewer judges a path by exit code and stderr
 * text, then BuildSaveViewer shows a loaded record in a live world. The second stage sets the
 * record and registers an input before the build. Wheel input is fed by hand between steps, so the
 * camera distance can be compared before and after.
 */
#include <glm/geometric.hpp>

#include "LiveSystemFixture.h"
#include "app/ViewerScreen.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/LineRenderer.h"
#include "engine/input/CurrentInput.h"
#include "engine/input/Input.h"
#include "simulation/OrbitControl.h"
#include "simulation/SolarSystem.h"

namespace {

std::string DataFile(const std::string& name) { return std::string(KORVALE_TEST_DATA_DIR) + "/nrbf/" + name; }

// Runs PrepareSaveViewer and returns its exit code and what it wrote to stderr.
std::pair<int, std::string> Prepare(const std::string& path) {
  // Capturing has to start before the call; fetching the text also ends it, so the next path
  // starts with an empty capture.
  testing::internal::CaptureStderr();
  const int rc = PrepareSaveViewer(path);
  return {rc, testing::internal::GetCapturedStderr()};
}

TEST(SaveViewer, RefusesFilesThatAreNotASolarSystemWithOneLine) {
  for (const std::string& path :
       {DataFile("no-such-file.bytes"), DataFile("gallery.bytes"), DataFile("growing.bytes"), DataFile("README.md"),
        DataFile("bad/truncated-half.bytes"), DataFile("bad/empty.bytes"), DataFile("bad/bitflips.bytes"),
        // Not files: read without end, or not at all.
        std::string("/dev/zero"), DataFile("bad")}) {
    const auto [rc, err] = Prepare(path);
    EXPECT_EQ(rc, 1) << path;
    // This has to stop the test: for an empty text, size() - 1 wraps round to npos, which equals a
    // failed find, and the one-line check below would pass.
    ASSERT_FALSE(err.empty()) << path;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "exactly one line: " << err;
    EXPECT_NE(err.find(path), std::string::npos) << err;
  }
  const auto [rc, err] = Prepare(DataFile("solar-system.bytes"));
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(err.empty()) << err;
  EXPECT_TRUE(engine::World::HasScreen("SaveViewer"));
}

class SaveViewerScreen : public LiveSystemTest {};

TEST_F(SaveViewerScreen, ShowsTheSystemInMotionAndZoomsWithTheWheel) {
  // The viewer builds its own factories; drop the fixture's so there is one of each.
  factories->Destroy();
  world.FlushDestroyed();
  SetSaveViewerRecord(LoadFixture("solar-system.bytes"));
  engine::input::Input input;
  engine::input::SetCurrentInput(&input);
  BuildSaveViewer(world);
  Frames(2);

  SolarSystem* solar = world.FindFirst<SolarSystem>();
  ASSERT_TRUE(solar);
  EXPECT_EQ(solar->orbits.size(), 3u);
  EXPECT_TRUE(solar->orbits[0]->display->node()->activeSelf()) << "orbit lines are shown";
  auto* cam = engine::gfx::Camera::Main(world);
  ASSERT_TRUE(cam);
  const glm::vec3 centre = solar->node()->Position();
  const float before = glm::distance(cam->node()->Position(), centre);
  EXPECT_GT(before, solar->Radius()) << "the whole system is in view";

  input.BeginFrame();
  input.Scroll({0, engine::input::Input::kWheelNotch});
  input.EndFrame();
  world.Step(1.0f / 60);
  // A notch inward multiplies the distance by 0.9, so 100 would become 90, give or take 1.
  EXPECT_NEAR(glm::distance(cam->node()->Position(), centre), before * 0.9f, before * 0.01f);
  // Wider lines on screen stay as wide: the ellipse's world width follows the zoom.
  const float width = solar->orbits[0]->display->startWidth;
  // The width was read after zooming in, so two notches outward must make the line wider in world
  // units.
  input.BeginFrame();
  input.Scroll({0, -2 * engine::input::Input::kWheelNotch});
  input.EndFrame();
  world.Step(1.0f / 60);
  EXPECT_GT(solar->orbits[0]->display->startWidth, width);
  // The registered pointer refers to a local object, so it is cleared before that object goes out
  // of scope.
  engine::input::SetCurrentInput(nullptr);
  world.DestroyAllNow(false);
}

}  // namespace
