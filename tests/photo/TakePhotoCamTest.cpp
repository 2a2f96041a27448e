#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "engine/Time.h"
#include "engine/World.h"
#include "engine/gfx/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "photo/TakePhotoCam.h"
#include "photo/TakePhotoControl.h"

using engine::Node;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kDistance = 150.0f;

// The photo rig as the screen lays it out, on a 540 x 960 portrait screen, looking straight
// down from 150 units, with the ground plane and a home button.
class TakePhotoCamTest : public ::testing::Test {
 protected:
  TakePhotoCamTest() {
    engine::Time::Reset();
    Node* root = world.CreateNode("Root");
    Node* rig = root->AddChild("TakePhotoCam");
    center = rig->AddChild("camCenter");
    center->SetLocalEulerAngles({90, 0, 0});
    Node* camNode = center->AddChild("cam");
    camNode->SetLocalPosition({0, 0, -kDistance});
    cam = camNode->AddComponent<engine::gfx::Camera>();
    cam->SetTargetSize(540, 960);
    Node* movePoint = root->AddChild("movePoint");
    Node* plane = root->AddChild(TakePhotoCam::kPlaneName);
    plane_ = plane->AddComponent<engine::physics::BoxCollider>(glm::vec3(4000, 0.01f, 4000));
    plane_->SetEnabled(false);
    controlNode = root->AddChild("Control");
    control = controlNode->AddComponent<TakePhotoControl>();
    control->SetEnabled(false);  // only its home button is used here
    home = root->AddChild("HomeButton");
    home->SetActive(false);
    control->homeButton = home;
    tpc = rig->AddComponent<TakePhotoCam>();
    tpc->camCenter = center;
    tpc->cam = cam;
    tpc->movePoint = movePoint;
    tpc->moveRefPoint = movePoint->AddChild("moveRefPoint");
    tpc->testPlane = plane_;
    tpc->control = control;
    tpc->input = &input;
  }
  ~TakePhotoCamTest() override { engine::Time::Reset(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      input.BeginFrame();
      input.EndFrame();
      world.Step(kDt);
    }
  }
  // One frame of input events, then the frame runs.
  template <class F>
  void FrameWith(F&& events) {
    input.BeginFrame();
    events(input);
    input.EndFrame();
    world.Step(kDt);
  }
  glm::vec3 rigPosition() const { return tpc->node()->Position(); }

  engine::World world;
  engine::physics::PhysicsWorld physics{world};
  engine::input::Input input;
  Node* center = nullptr;
  Node* controlNode = nullptr;
  Node* home = nullptr;
  engine::gfx::Camera* cam = nullptr;
  TakePhotoControl* control = nullptr;
  TakePhotoCam* tpc = nullptr;
  engine::physics::BoxCollider* plane_ = nullptr;
};

TEST_F(TakePhotoCamTest, FitsTheSystemWithPortraitMarginAndAFloorOfFive) {
  struct Case {
    float radius;
    glm::ivec2 screen;
    float fov, max, min;
  };
  // atan2 of the size (on a portrait screen divided by the aspect and enlarged by 10 %) over 150.
  const Case cases[] = {
      {2.0f, {540, 960}, 3.72956f, 7.42778f, 1.49360f},    // below 5: framed as 5
      {5.0f, {540, 960}, 3.72956f, 7.42778f, 1.49360f},
      {20.0f, {540, 960}, 14.61396f, 27.54121f, 1.49360f},
      {5.0f, {960, 540}, 1.90915f, 3.81407f, 0.76390f},    // landscape: no margin
      {NAN, {540, 960}, 3.72956f, 7.42778f, 1.49360f},     // a broken radius never reaches the camera
  };
  for (const Case& c : cases) {
    cam->SetTargetSize(c.screen.x, c.screen.y);
    tpc->ZoomToRadius(c.radius);
    EXPECT_NEAR(cam->fieldOfView, c.fov, 1e-3) << c.radius;
    EXPECT_FLOAT_EQ(tpc->homeViewValue, cam->fieldOfView);
    EXPECT_NEAR(tpc->maxCamViewAngle, c.max, 1e-3) << c.radius;
    EXPECT_NEAR(tpc->minCamViewAngle, c.min, 1e-3) << c.radius;
    // Half-extents of the view at the look-at point follow the new field of view.
    const float h = std::tan(glm::radians(c.fov) / 2) * kDistance;
    const float aspect = static_cast<float>(c.screen.x) / c.screen.y;
    EXPECT_NEAR(tpc->CamRadius, std::min(h, h * aspect), 1e-3);
    EXPECT_NEAR(tpc->CamMaxRange, std::max(h, h * aspect), 1e-3);
  }
  tpc->ZoomToSolar(nullptr);
  EXPECT_NEAR(cam->fieldOfView, 3.72956f, 1e-3);
}

TEST_F(TakePhotoCamTest, MoveScaleIsTheGroundUnderOnePixelAndThePlaneStaysOutOfOverlaps) {
  tpc->ZoomToRadius(20);
  // Straight down: the screen spans 2 * 150 * tan(fov / 2) units in height, times the aspect across.
  const float height = 2 * kDistance * std::tan(glm::radians(cam->fieldOfView) / 2);
  EXPECT_NEAR(tpc->moveScale.x, height * 0.5625f / 540, 1e-4);
  EXPECT_NEAR(tpc->moveScale.y, height / 960, 1e-4);
  EXPECT_FALSE(plane_->enabled()) << "the plane must never pair with the bodies";

  // Level with the horizon half the rays miss the plane: the scale never drops below 0.005.
  center->SetLocalEulerAngles({0, 0, 0});
  tpc->FindMoveScale();
  EXPECT_GE(tpc->moveScale.x, 0.005f);
  EXPECT_GE(tpc->moveScale.y, 0.005f);
}

TEST_F(TakePhotoCamTest, ZoomStepsThatWouldCrossALimitAreRefusedWhole) {
  tpc->ZoomToRadius(20);
  const float home0 = cam->fieldOfView;  // 14.6, max 27.5, min 1.49
  tpc->ChangeZoom(0.9f);                 // to 27.77: past the maximum
  EXPECT_FLOAT_EQ(cam->fieldOfView, home0);
  EXPECT_FALSE(home->activeSelf());
  tpc->ChangeZoom(0.5f);  // to 21.9
  EXPECT_NEAR(cam->fieldOfView, home0 * 1.5f, 1e-4);
  EXPECT_TRUE(home->activeSelf()) << "the view left home";
  cam->fieldOfView = 1.6f;
  tpc->ChangeZoom(-0.1f);  // to 1.44: below the minimum, refused rather than cut
  EXPECT_FLOAT_EQ(cam->fieldOfView, 1.6f);
  tpc->ChangeZoom(-0.05f);
  EXPECT_NEAR(cam->fieldOfView, 1.52f, 1e-4);
  tpc->isHomeZooming = true;
  tpc->ChangeZoom(0.5f);
  EXPECT_NEAR(cam->fieldOfView, 1.52f, 1e-4) << "the home glide owns the zoom";
}

TEST_F(TakePhotoCamTest, TurningKeepsThePitchBetweenHorizonAndStraightDown) {
  struct Case {
    glm::vec3 start;
    glm::vec2 delta;
    glm::vec3 expected;
  };
  const Case cases[] = {
      {{90, 0, 0}, {0, -10}, {90, 0, 0}},    // past the zenith: held at 90
      {{10, 0, 0}, {0, 20}, {0, 0, 0}},      // below the horizon: snaps to 0
      {{45, 0, 0}, {0, 15}, {30, 0, 0}},     // finger up lowers the view
      {{45, 10, 0}, {30, 0}, {45, 340, 0}},  // sideways swings the yaw, normalised
      {{45, 0, 0}, {0.3f, 0.3f}, {45, 0, 0}},  // too small a movement is ignored
  };
  for (const Case& c : cases) {
    center->SetLocalEulerAngles(c.start);
    tpc->ChangeAngle(c.delta);
    const glm::vec3 a = center->LocalEulerAngles();
    EXPECT_NEAR(a.x, c.expected.x, 1e-3) << c.start.x << " + " << c.delta.y;
    EXPECT_NEAR(a.y, c.expected.y, 1e-3) << c.start.y << " + " << c.delta.x;
  }
  center->SetLocalEulerAngles({45, 0, 0});
  tpc->isChangingView = true;
  tpc->ChangeAngle({0, 15});
  EXPECT_NEAR(center->LocalEulerAngles().x, 45, 1e-3) << "the view glide owns the angles";
}

TEST_F(TakePhotoCamTest, DraggingMovesTheSceneWithTheFingerAndStopsAtTheBounds) {
  tpc->moveScale = {0.5f, 0.25f};
  tpc->ChangePosition({10, 20});  // right and up: the look-at point goes left and down-screen
  EXPECT_NEAR(rigPosition().x, -5, 1e-4);
  EXPECT_NEAR(rigPosition().z, -5, 1e-4);
  EXPECT_TRUE(home->activeSelf());

  // With the view swung by 90 degrees the same drag runs along the other axes.
  tpc->node()->SetPosition({0, 0, 0});
  center->SetLocalEulerAngles({90, 90, 0});
  tpc->ChangePosition({10, 0});
  EXPECT_NEAR(rigPosition().x, 0, 1e-4);
  EXPECT_NEAR(std::fabs(rigPosition().z), 5, 1e-4);

  // Past the bounds: pinned at 120 on each axis, height 0.
  tpc->node()->SetPosition({0, 3, 0});
  center->SetLocalEulerAngles({90, 0, 0});
  tpc->ChangePosition({-1000, -2000});
  EXPECT_EQ(rigPosition(), glm::vec3(120, 0, 120));
  tpc->ChangePosition({5000, 5000});
  EXPECT_EQ(rigPosition(), glm::vec3(-120, 0, -120));
}

TEST_F(TakePhotoCamTest, GesturesFollowTheFingersUnlessOnAMenuOrInTheAlbum) {
  tpc->ZoomToRadius(20);
  Frames(1);
  // One finger drags.
  FrameWith([](auto& in) { in.PressFinger(0, {270, 480}); });
  FrameWith([](auto& in) { in.MoveFinger(0, {300, 480}); });
  FrameWith([](auto& in) { in.ReleaseFinger(0); });
  EXPECT_LT(rigPosition().x, 0);
  const glm::vec3 afterDrag = rigPosition();

  // Over a menu widget nothing moves; nor while the album is open.
  bool overUi = true;
  input.pointerOverUi = [&] { return overUi; };
  FrameWith([](auto& in) { in.PressFinger(0, {270, 480}); });
  FrameWith([](auto& in) { in.MoveFinger(0, {330, 480}); });
  FrameWith([](auto& in) { in.ReleaseFinger(0); });
  EXPECT_EQ(rigPosition(), afterDrag);
  // Begun on a menu and slid off it: still not the camera's.
  FrameWith([](auto& in) { in.PressFinger(0, {270, 480}); });
  overUi = false;
  FrameWith([](auto& in) { in.MoveFinger(0, {330, 480}); });
  FrameWith([](auto& in) { in.MoveFinger(0, {390, 480}); });
  FrameWith([](auto& in) { in.ReleaseFinger(0); });
  EXPECT_EQ(rigPosition(), afterDrag);
  tpc->stopTouchMove = true;
  const float fov = cam->fieldOfView;
  FrameWith([](auto& in) { in.PressFinger(0, {270, 480}); });
  FrameWith([](auto& in) { in.MoveFinger(0, {330, 480}); });
  FrameWith([](auto& in) { in.Scroll({0, 24}); });
  FrameWith([](auto& in) { in.ReleaseFinger(0); });
  EXPECT_EQ(rigPosition(), afterDrag);
  EXPECT_FLOAT_EQ(cam->fieldOfView, fov);
  tpc->stopTouchMove = false;

  // The wheel zooms by scroll / 120; a scroll of 1 or less is noise.
  FrameWith([](auto& in) { in.Scroll({0, 1}); });
  EXPECT_FLOAT_EQ(cam->fieldOfView, fov);
  FrameWith([](auto& in) { in.Scroll({0, 12}); });
  EXPECT_NEAR(cam->fieldOfView, fov * 1.1f, 1e-3);

  // The right button with one finger turns the view.
  FrameWith([](auto& in) { in.PressMouse(SDL_BUTTON_RIGHT, {270, 480}); });
  FrameWith([](auto& in) { in.MoveMouse({270, 400}); });
  FrameWith([](auto& in) { in.ReleaseMouse(SDL_BUTTON_RIGHT); });
  EXPECT_NEAR(center->LocalEulerAngles().x, 90, 1e-3) << "finger down tilts past straight down: held at 90";
  FrameWith([](auto& in) { in.PressMouse(SDL_BUTTON_RIGHT, {270, 400}); });
  FrameWith([](auto& in) { in.MoveMouse({270, 480}); });
  FrameWith([](auto& in) { in.ReleaseMouse(SDL_BUTTON_RIGHT); });
  EXPECT_NEAR(center->LocalEulerAngles().x, 80, 1e-3) << "80 pixels up / 8";

  // Two fingers spreading widen the view.
  const float before = cam->fieldOfView;
  FrameWith([](auto& in) {
    in.PressFinger(0, {220, 480});
    in.PressFinger(1, {320, 480});
  });
  FrameWith([](auto& in) {
    in.MoveFinger(0, {210, 480});
    in.MoveFinger(1, {330, 480});
  });
  EXPECT_NEAR(cam->fieldOfView, before * (1 + 0.2f / 1.5f), 1e-3);
}

TEST_F(TakePhotoCamTest, HomeGlidesBackAndStandsStillWhileTheClockIsStopped) {
  tpc->ZoomToRadius(20);
  const float homeFov = cam->fieldOfView;
  tpc->ChangeZoom(0.5f);
  center->SetLocalEulerAngles({30, 300, 0});
  tpc->moveScale = {0.2f, 0.2f};
  tpc->ChangePosition({-200, 100});
  ASSERT_TRUE(home->activeSelf());

  // Frozen: nothing glides.
  engine::Time::timeScale = 0;
  tpc->HomeZoom();
  Frames(30);
  EXPECT_TRUE(tpc->isHomeZooming && tpc->isChangingView && tpc->isMoving);
  EXPECT_NEAR(center->LocalEulerAngles().x, 30, 1e-3);
  EXPECT_NE(cam->fieldOfView, homeFov);
  tpc->HomeZoom();  // a second request while one runs changes nothing

  engine::Time::timeScale = 1;
  Frames(150);
  EXPECT_FALSE(tpc->isHomeZooming || tpc->isChangingView || tpc->isMoving);
  EXPECT_FALSE(tpc->isHomeRunning());
  EXPECT_FLOAT_EQ(cam->fieldOfView, homeFov);
  EXPECT_EQ(center->LocalEulerAngles(), glm::vec3(90, 0, 0));
  EXPECT_NEAR(glm::length(rigPosition()), 0, 1e-4);
  EXPECT_FALSE(home->activeSelf());
}

}  // namespace
