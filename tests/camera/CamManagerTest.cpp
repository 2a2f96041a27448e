/*
 * Checks how the camera rig frames, zooms and turns, by calling CamManager and then stepping a
 * world at a fixed 1/60 s. Some calls act at once, such as DirectConfigCamSize and
 * DirectChangeView, while others start a glide that advances with later frames and holds isZooming
 * or isChangingView until it ends. The tests wait on those flags, and a running zoom also makes
 * the rig refuse manual input. Expected zoom values come from FindCamSize, which the first test
 * pins to plain trigonometry. The last test replaces the fakes with a real SolarSystem.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CamFixture.h"
#include "engine/Layers.h"
#include "engine/Time.h"
#include "model/DegreeAngle.h"
#include "engine/gfx/LineRenderer.h"
#include "simulation/CameraLink.h"
#include "simulation/CircleOrbit.h"
#include "simulation/OrbitControl.h"
#include "simulation/SolarSystem.h"

namespace {

// Stands in for a live system or orbit: its extent and a count of line refreshes.
struct FakeSolar : engine::Component {
  float radius = 1.0f;
  int lineUpdates = 0;
  // The rig takes this type although it does not derive from SolarSystem, so the fake fits by its
  // member names: Radius and UpdateLineSize must keep the same spelling as in the live class.
  float Radius() const { return radius; }
  void UpdateLineSize() { ++lineUpdates; }
};

struct FakeOrbit : engine::Component {
  int lineUpdates = 0;
  void UpdateLineSize() { ++lineUpdates; }
};

// std::atan returns radians while the field of view is in degrees; one radian is 57.29578 degrees.
float Deg(float rad) { return rad * 57.29578f; }

// ---------------------------------------------------------------- framing

TEST_F(CamFixture, FindCamSizeUsesTheWidthOnPortraitScreens) {
  struct Case {
    int w, h;
    float viewSize, expected;
  };
  // The pivot is 30 units away, so a half height of 10 needs twice atan(10 / 30). In portrait the
  // width is the tight side: 10 becomes 22, and the angle grows to about 72.5 degrees.
  const Case cases[] = {
      {1000, 500, 10.0f, 36.8699f},                          // landscape: 2 atan(10 / 30)
      {500, 1000, 10.0f, 2.0f * Deg(std::atan(22.0f / 30.0f))},  // aspect 0.5: v = 10 / 0.5 * 1.1
      {800, 800, 10.0f, 36.8699f},                           // square counts as landscape
  };
  for (const auto& c : cases) {
    cam_->cam->SetTargetSize(c.w, c.h);
    EXPECT_NEAR(cam_->FindCamSize(c.viewSize), c.expected, 1e-3f) << c.w << "x" << c.h;
  }
}

// The maximum scales with the radius and the minimum does not: radius 4 gives sizes 10 and 2, and
// the fixture's radius 10 gives 25 and 2. The radius itself becomes the home size.
TEST_F(CamFixture, ConfigSolarCamViewSetsLimitsAndHome) {
  cam_->ConfigSolarCamView(4.0f);
  EXPECT_FLOAT_EQ(cam_->maxCamViewAngle, cam_->FindCamSize(10.0f));
  EXPECT_FLOAT_EQ(cam_->minCamViewAngle, cam_->FindCamSize(2.0f));
  EXPECT_FLOAT_EQ(cam_->homeViewSize, 4.0f);
}

// The ratio is the base angle divided by the current one: 40 / 80 = 0.5. A zero field of view
// falls back to 1 and so avoids a division by zero.
TEST_F(CamFixture, CamRatioFollowsTheFieldOfView) {
  EXPECT_FLOAT_EQ(cam_->camRatio(), 1.0f);
  cam_->cam->fieldOfView = 80.0f;
  EXPECT_FLOAT_EQ(cam_->camRatio(), 0.5f);
  EXPECT_FLOAT_EQ(CameraLink::CamRatio(), 0.5f);  // what the orbit lines read
  cam_->cam->fieldOfView = 0.0f;
  EXPECT_FLOAT_EQ(cam_->camRatio(), 1.0f);
}

// The values come from the RigSettings in the fixture. baseViewAngle must keep the creation angle
// of 40, because later line widths are scaled against it.
TEST_F(CamFixture, CreationRecordsHomeDirectionBaseAngleAndLayers) {
  EXPECT_EQ(CamManager::share, cam_);
  EXPECT_EQ(cam_->initialCamDirection, glm::vec3(25, 0, 0));
  EXPECT_FLOAT_EQ(cam_->baseViewAngle, 40.0f);
  EXPECT_EQ(cam_->standLayer, engine::Layers::Mask({"Default", "PlanetOrbit"}));
  EXPECT_FLOAT_EQ(cam_->distance(), 30.0f);
  EXPECT_EQ(cam_->sunPosition(), cam_->cam->node());
  EXPECT_EQ(CameraLink::SunPosition(), cam_->cam->node());
  EXPECT_EQ(cam_->masterSolarPosition(), nullptr);  // no slot store on this screen
}

// ---------------------------------------------------------------- zoom glides

TEST_F(CamFixture, ZoomToSolarOfSmallSystemUsesViewSizeThree) {
  // An extent of 1 is framed as size 3, so a tiny system does not fill the screen. The live system
  // at the end of the file has extent 8 and is framed as 8.
  auto* solar = world_->CreateNode("solar")->AddComponent<FakeSolar>();
  solar->radius = 1.0f;
  cam_->CamZoomToSolar(solar);
  EXPECT_TRUE(cam_->isZooming);
  const int frames = FramesUntil([&] { return !cam_->isZooming; });
  EXPECT_FLOAT_EQ(fov(), cam_->FindCamSize(3.0f));
  // Two thirds of a second plus about a frame.
  EXPECT_GE(frames, 39);
  EXPECT_LE(frames, 42);
  // At least one line refresh per frame of the glide; with fewer, the lines would lag behind the
  // changing field of view.
  EXPECT_GE(solar->lineUpdates, frames);
}

TEST_F(CamFixture, ZoomGlideIsLinearInScaledTime) {
  const float from = fov();
  const float target = cam_->FindCamSize(6.0f);
  std::vector<float> seen;
  cam_->CamZoomTo(6.0f);
  for (int i = 0; i < 20; ++i) {
    world_->Step(kDt);
    seen.push_back(fov());
  }
  // Each frame moves by 1.5 * dt of the way.
  for (std::size_t i = 1; i < seen.size(); ++i)
    EXPECT_NEAR(seen[i] - seen[i - 1], (target - from) * 1.5f * kDt, 1e-3f) << i;
}

// The glide must outlive the orbit it was given. The node is destroyed after 5 of about 40 frames,
// and the zoom still has to finish and clear isZooming.
TEST_F(CamFixture, ZoomGlideWithOrbitRethickensItsLines) {
  auto* orbit = world_->CreateNode("orbit")->AddComponent<FakeOrbit>();
  cam_->CamZoomTo(5.0f, orbit);
  Frames(5);
  EXPECT_GE(orbit->lineUpdates, 5);
  orbit->node()->Destroy();  // a destroyed orbit is skipped, not touched
  Frames(60);
  EXPECT_FALSE(cam_->isZooming);

  // No orbit: the glide runs alone.
  cam_->CamZoomTo(9.0f, static_cast<OrbitControl*>(nullptr));
  FramesUntil([&] { return !cam_->isZooming; });
  EXPECT_FLOAT_EQ(fov(), cam_->FindCamSize(9.0f));
}

// 120 frames are three times the length of a normal glide, so a glide that ran on unscaled time
// would have finished. At scale zero it stays pending, with its flag set, and resumes when the
// scale returns to 1.
TEST_F(CamFixture, ZoomGlideFreezesAtTimeScaleZero) {
  const float from = fov();
  engine::Time::timeScale = 0.0f;
  cam_->CamZoomTo(3.0f);
  Frames(120);
  EXPECT_FLOAT_EQ(fov(), from);
  EXPECT_TRUE(cam_->isZooming);
  engine::Time::timeScale = 1.0f;
  FramesUntil([&] { return !cam_->isZooming; });
  EXPECT_FLOAT_EQ(fov(), cam_->FindCamSize(3.0f));
}

// The extra 5 frames after the end would expose a first glide that was still running and pulling
// the view towards size 3.
TEST_F(CamFixture, NewZoomRequestReplacesTheRunningGlide) {
  cam_->CamZoomTo(3.0f);
  Frames(10);
  cam_->CamZoomTo(8.0f);
  FramesUntil([&] { return !cam_->isZooming; });
  Frames(5);
  EXPECT_FLOAT_EQ(fov(), cam_->FindCamSize(8.0f));
}

// The flag must drop inside the call, before a frame runs. The 60 frames that follow are longer
// than a whole glide, so a leftover one would have moved the view away from size 7.
TEST_F(CamFixture, DirectConfigCamSizeStopsAGlide) {
  cam_->CamZoomTo(3.0f);
  Frames(5);
  cam_->DirectConfigCamSize(7.0f);
  EXPECT_FALSE(cam_->isZooming);
  Frames(60);
  EXPECT_FLOAT_EQ(fov(), cam_->FindCamSize(7.0f));
}

// ---------------------------------------------------------------- manual zoom

TEST_F(CamFixture, ManualZoomStepsAreRefusedWholeAtTheLimits) {
  // Limits for radius 10: max = size 25, min = size 2.
  struct Case {
    const char* name;
    float startSize;
    float delta;
    bool applied;
  };
  // Size 24 is about 77.3 degrees and the limit at size 25 about 79.6, so a step of 20 percent
  // overshoots. Size 2.1 is about 8.0 degrees, and 20 percent less falls below the 7.6 of size 2.
  const Case cases[] = {
      {"widen inside limits", 10.0f, 0.1f, true},
      {"narrow inside limits", 10.0f, -0.1f, true},
      {"widen past the maximum", 24.0f, 0.2f, false},
      {"narrow past the minimum", 2.1f, -0.2f, false},
      {"zero step", 10.0f, 0.0f, false},
  };
  for (const auto& c : cases) {
    cam_->DirectConfigCamSize(c.startSize);
    // An applied step sets this flag, so it is cleared for each case; otherwise a refused step
    // would seem to have marked the view as custom.
    cam_->isCustomView = false;
    const float before = fov();
    cam_->ChangeZoom(c.delta);
    if (c.applied) {
      EXPECT_FLOAT_EQ(fov(), before * (1.0f + c.delta)) << c.name;
      EXPECT_TRUE(cam_->isCustomView) << c.name;
    } else {
      EXPECT_FLOAT_EQ(fov(), before) << c.name;  // not clipped to the limit either
      EXPECT_FALSE(cam_->isCustomView) << c.name;
    }
  }
}

// Covers both blocks, the explicit switch and a running zoom. Refused input must also leave
// isCustomView alone, since that flag decides whether UseHomeView does anything.
TEST_F(CamFixture, ManualInputIsRefusedWhileBlocked) {
  const float before = fov();
  cam_->cannotManualZoom = true;
  cam_->ChangeZoom(0.1f);
  EXPECT_FLOAT_EQ(fov(), before);
  cam_->cannotManualZoom = false;

  // During a zoom glide neither zoom nor turn applies.
  cam_->CamZoomTo(12.0f);
  // Read after the glide has started and with no frame in between, so a difference below could
  // come only from the manual calls.
  const float gliding = fov();
  const glm::vec3 angle = pivot();
  cam_->ChangeZoom(0.1f);
  cam_->ChangeAngle({30.0f, 0.0f});
  EXPECT_FLOAT_EQ(fov(), gliding);
  EXPECT_EQ(pivot(), angle);
  EXPECT_FALSE(cam_->isCustomView);
}

// ---------------------------------------------------------------- manual turn

TEST_F(CamFixture, ManualTurnAddsTheNegatedDragAndNormalises) {
  // The drag's x is subtracted from the yaw and its y from the pitch. In the third case 350 + 15 =
  // 365 wraps to 5, and 10 + 20 = 30. A drag must be longer than 1 to count: (0.6, 0.6) has a
  // length of about 0.85.
  struct Case {
    glm::vec3 start;
    glm::vec2 drag;
    glm::vec3 expected;
  };
  const Case cases[] = {
      {{25, 0, 0}, {2.5f, 0.0f}, {25, 357.5f, 0}},   // sideways turns about the vertical axis
      {{25, 0, 0}, {0.0f, -5.0f}, {30, 0, 0}},      // vertical tilts, no limit
      {{350, 10, 0}, {-20.0f, -15.0f}, {5, 30, 0}},  // wraps through 360
      {{25, 0, 0}, {1.0f, 0.0f}, {25, 0, 0}},        // length 1 is ignored
      {{25, 0, 0}, {0.6f, 0.6f}, {25, 0, 0}},
  };
  for (const auto& c : cases) {
    cam_->DirectChangeView(c.start);
    cam_->ChangeAngle(c.drag);
    EXPECT_NEAR(pivot().x, c.expected.x, 1e-4f);
    EXPECT_NEAR(pivot().y, c.expected.y, 1e-4f);
    EXPECT_NEAR(cam_->currentAngle.y, c.expected.y, 1e-4f);
  }
}

// ---------------------------------------------------------------- view turns

TEST_F(CamFixture, SelectViewCloseByJumpsWithoutAnimation) {
  // With index -1 the given angles are the target as they stand. Differences of 0.3 and 0.4
  // degrees are too small to animate, so the pivot takes the exact values before a frame runs.
  cam_->DirectChangeView({25, 40, 0});
  cam_->SelectView({25.3f, 40.4f, 0}, -1);
  EXPECT_FALSE(cam_->isChangingView);
  EXPECT_EQ(pivot(), glm::vec3(25.3f, 40.4f, 0));
}

// Going up from 350 to 370 is 20 degrees, while going down would be 340. The yaw is recorded in
// each frame, because the end value alone would not reveal a turn the long way round.
TEST_F(CamFixture, TurnFrom350To10GoesUpThroughZero) {
  cam_->DirectChangeView({0, 350, 0});
  cam_->SelectView({0, 10, 0}, -1);
  ASSERT_TRUE(cam_->isChangingView);
  std::vector<float> yaw;
  const int frames = FramesUntil([&] {
    yaw.push_back(pivot().y);
    return !cam_->isChangingView;
  });
  EXPECT_FLOAT_EQ(pivot().y, 10.0f);
  // 20 degrees at 90 per second: about 0.22 s.
  EXPECT_NEAR(frames * kDt, 20.0f / 90.0f, 2.5f * kDt);
  for (float y : yaw) EXPECT_TRUE(y >= 350.0f || y <= 10.0f) << y;
}

// Yaw goes from 200 up to 360, which is 160 degrees and takes about 1.78 s or 107 frames. The end
// is compared exactly, so the last step has to land on the target and not merely near it.
TEST_F(CamFixture, TurnOnSeveralAxesEndsExactlyAtTheTarget) {
  cam_->DirectChangeView({10, 200, 0});
  cam_->SelectView({90, 0, 0}, -1);  // x up 80, y up 160
  const int frames = FramesUntil([&] { return !cam_->isChangingView; });
  EXPECT_EQ(pivot(), glm::vec3(90, 0, 0));
  EXPECT_EQ(cam_->currentAngle, glm::vec3(90, 0, 0));
  EXPECT_NEAR(frames * kDt, 160.0f / 90.0f, 2.5f * kDt);  // the longest axis decides
}

// The second request is dropped and not queued: the turn ends at 90, and 270 is not taken up
// afterwards.
TEST_F(CamFixture, SelectViewIsIgnoredWhileATurnRuns) {
  cam_->DirectChangeView({0, 0, 0});
  cam_->SelectView({0, 90, 0}, -1);
  Frames(2);
  cam_->SelectView({0, 270, 0}, -1);
  FramesUntil([&] { return !cam_->isChangingView; });
  EXPECT_FLOAT_EQ(pivot().y, 90.0f);
}

// A direct view change ends the zoom as well as the turn. If a flag stayed set, the manual calls
// at the end would be refused. The turn of 120 degrees needs about 80 frames, so 30 more frames
// would still show it moving.
TEST_F(CamFixture, DirectChangeViewDuringATurnFreesManualInput) {
  cam_->DirectChangeView({0, 0, 0});
  cam_->SelectView({0, 120, 0}, -1);
  cam_->CamZoomTo(12.0f);
  Frames(3);
  cam_->DirectChangeView({30, 0, 0});
  EXPECT_FALSE(cam_->isChangingView);
  EXPECT_FALSE(cam_->isZooming);
  Frames(30);
  EXPECT_EQ(pivot(), glm::vec3(30, 0, 0));  // the stopped turn moves nothing any more
  const float before = fov();
  cam_->ChangeZoom(0.1f);
  cam_->ChangeAngle({0.0f, -10.0f});
  EXPECT_FLOAT_EQ(fov(), before * 1.1f);
  EXPECT_NEAR(pivot().x, 40.0f, 1e-4f);
}

TEST_F(CamFixture, SelectViewOfAReferencePointTurnsWithTheVirtualPivot) {
  // Reference point 1 lies straight ahead of the virtual pivot, point 0 ahead and 45 degrees down.
  struct Case {
    glm::vec3 rotate;
    int index;
    glm::vec3 expected;
  };
  // The point's own direction is combined with the requested rotation: a yaw of 90 with the point
  // 45 degrees down ends at (45, 90, 0).
  const Case cases[] = {
      {{0, 0, 0}, 1, {0, 0, 0}},
      {{0, 30, 0}, 1, {0, 30, 0}},
      {{0, 0, 0}, 0, {45, 0, 0}},
      {{0, 90, 0}, 0, {45, 90, 0}},
  };
  for (const auto& c : cases) {
    // A start at yaw 200 is far from each target, so the small-difference jump cannot hide a wrong
    // turn.
    cam_->DirectChangeView({0, 200, 0});
    cam_->SelectView(c.rotate, c.index);
    FramesUntil([&] { return !cam_->isChangingView; });
    // Equal directions can be written as 0 or 360, so the axes are compared by angular distance
    // after normalising.
    const glm::vec3 got = DegreeAngle::normalize(pivot());
    for (int i = 0; i < 3; ++i)
      EXPECT_LT(DegreeAngle::AngleDifferent(got[i], c.expected[i]), 0.02f) << "axis " << i << " index " << c.index;
  }
}

// An index without a reference point must leave both the flag and the angles alone; a flag left
// set would make later view requests be ignored.
TEST_F(CamFixture, SelectViewOfAMissingReferencePointDoesNothing) {
  cam_->DirectChangeView({10, 20, 0});
  cam_->SelectView({0, 0, 0}, 7);
  EXPECT_FALSE(cam_->isChangingView);
  EXPECT_EQ(pivot(), glm::vec3(10, 20, 0));
}

// ---------------------------------------------------------------- home view

TEST_F(CamFixture, HomeSequenceEndsAtHomeSizeAndDirection) {
  // Both manual calls have to succeed here, since they set isCustomView. The sequence clears that
  // flag when it is done, which makes it the end marker for the wait below.
  cam_->ConfigSolarCamView(6.0f);
  cam_->DirectConfigCamSize(9.0f);
  cam_->ChangeZoom(0.1f);
  cam_->ChangeAngle({40.0f, -20.0f});
  ASSERT_TRUE(cam_->isCustomView);
  cam_->UseHomeView();
  const int frames = FramesUntil([&] { return !cam_->isCustomView; });
  // FramesUntil returns -1 on a timeout, so this stops the test if the sequence did not end.
  ASSERT_GT(frames, 0);
  EXPECT_FLOAT_EQ(fov(), cam_->FindCamSize(6.0f));
  EXPECT_EQ(pivot(), glm::vec3(25, 0, 0));
  EXPECT_FALSE(cam_->isZooming);
  EXPECT_FALSE(cam_->isChangingView);
}

// The flag is set by hand because neither CamZoomTo nor SelectView counts as a manual change, and
// UseHomeView would otherwise do nothing. The 5 extra frames would reveal an older glide still at
// work.
TEST_F(CamFixture, HomeSequenceWinsOverRunningGlides) {
  cam_->isCustomView = true;
  cam_->CamZoomTo(20.0f);
  cam_->SelectView({0, 180, 0}, -1);
  Frames(3);
  cam_->UseHomeView();
  FramesUntil([&] { return !cam_->isCustomView; });
  Frames(5);
  EXPECT_FLOAT_EQ(fov(), cam_->FindCamSize(cam_->homeViewSize));
  EXPECT_EQ(pivot(), glm::vec3(25, 0, 0));
}

// The size and angles differ from home but were set directly, so isCustomView stays false and the
// view must hold through 60 frames.
TEST_F(CamFixture, HomeViewIsOnlyRunForACustomView) {
  cam_->DirectConfigCamSize(3.0f);
  cam_->DirectChangeView({50, 50, 0});  // not a manual change
  cam_->UseHomeView();
  Frames(60);
  EXPECT_FLOAT_EQ(fov(), cam_->FindCamSize(3.0f));
  EXPECT_EQ(pivot(), glm::vec3(50, 50, 0));
}

// The argument is used as the field of view itself and not as a view size. The call also stops the
// glide and resets the pivot to zero, not to the direction the rig was created with.
TEST_F(CamFixture, HomeViewOfTheGrowingScreenIsImmediate) {
  cam_->CamZoomTo(5.0f);
  cam_->HomeView(0.7f);
  EXPECT_FLOAT_EQ(fov(), 0.7f);
  EXPECT_EQ(pivot(), glm::vec3(0));
  Frames(60);
  EXPECT_FLOAT_EQ(fov(), 0.7f);
}

// ---------------------------------------------------------------- lifetime and layers

TEST_F(CamFixture, DeactivatingTheRigEndsGlidesAndClearsTheirFlags) {
  // No frame runs after SetActive, so the flags must be cleared at once. Left set, they would
  // block zooming and turning when the rig is used again.
  cam_->CamZoomTo(5.0f);
  cam_->SelectView({0, 180, 0}, -1);
  cam_->node()->SetActive(false);
  EXPECT_FALSE(cam_->isZooming);
  EXPECT_FALSE(cam_->isChangingView);
}

// CameraLink must keep answering without a rig: a neutral ratio of 1 and a null position, so
// callers have to handle null.
TEST_F(CamFixture, DestroyingTheRigClearsShare) {
  cam_->node()->Destroy();
  Frames(1);
  EXPECT_EQ(CamManager::share, nullptr);
  EXPECT_FLOAT_EQ(CameraLink::CamRatio(), 1.0f);
  EXPECT_EQ(CameraLink::SunPosition(), nullptr);
}

// ChangeToLayer with a name replaces the whole mask, the add and remove calls change single bits,
// and ChangeToLayer without a name restores the mask recorded at creation.
TEST_F(CamFixture, LayerIsolationAndRestore) {
  const std::uint32_t zooming = engine::Layers::Mask({"Zooming"});
  const std::uint32_t edit = engine::Layers::Mask({"PlanetEdit"});
  cam_->ChangeToLayer("PlanetEdit");
  EXPECT_EQ(cam_->currentViewLayer(), edit);
  cam_->AddViewLayer("Zooming");
  EXPECT_EQ(cam_->currentViewLayer(), edit | zooming);
  cam_->RemoveViewLayer("PlanetEdit");
  EXPECT_EQ(cam_->currentViewLayer(), zooming);
  cam_->ChangeToLayer();
  EXPECT_EQ(cam_->currentViewLayer(), cam_->standLayer);
}

}  // namespace

// ---------------------------------------------------------------- with a live system

namespace {

TEST_F(CamFixture, ZoomToLiveSystemKeepsRingLineWidthOnScreen) {
  engine::Node* sys = world_->CreateNode("solar");
  auto* solar = sys->AddComponent<SolarSystem>();
  engine::Node* ringNode = sys->AddChild("mainOrbit");
  auto* ring = ringNode->AddComponent<CircleOrbit>();
  auto* line = ringNode->AddChild("line")->AddComponent<engine::gfx::LineRenderer>();
  line->startWidth = 0.2f;
  ring->Bind(ringNode->AddChild("image"), line);
  ring->detail = std::make_shared<GameDefine::CircleOrbitDetail>();
  ring->detail->radius = 7.0f;
  // The system's extent is the ring radius plus this value, 7 + 1 = 8, which the home size below
  // confirms.
  ring->maxPlanetAllocatedRadius = 1.0f;
  solar->mainOrbit = ring;

  cam_->ConfigSolarCamView(solar);
  EXPECT_FLOAT_EQ(cam_->homeViewSize, 8.0f);
  cam_->CamZoomToSolar(solar);
  FramesUntil([&] { return !cam_->isZooming; });
  // Size 8 is about 29.9 degrees, so against the base angle of 40 the line ends at roughly three
  // quarters of its basic width.
  EXPECT_FLOAT_EQ(fov(), cam_->FindCamSize(8.0f));
  // The width follows the field of view, so the line looks as thick as it did at the start.
  EXPECT_NEAR(line->startWidth, ring->basicOrbitLineWidth * fov() / cam_->baseViewAngle, 1e-5f);
  EXPECT_LT(line->startWidth, 0.2f);  // zoomed in from 40 degrees: thinner in the world
}

}  // namespace
