/*
 * Drives the camera through the three touch controllers with simulated fingers, mouse and wheel,
 * then checks the resulting field of view and pivot angles. A frame first fills the input between
 * BeginFrame and EndFrame and then steps the world, so the controllers see finished events. The
 * controllers share one input and one rig, so tests enable them one at a time. Gestures need a
 * frame for the press and another for the move, and the fingers stay down until they are lifted.
 * The last two tests cover how the menu layout adapts to the screen shape.
 */
#include <gtest/gtest.h>

#include <SDL_mouse.h>

#include "CamFixture.h"
#include "camera/GrowingTouchManager.h"
#include "camera/MainTouchManager.h"
#include "camera/MenuUICam.h"
#include "camera/SolarTouchManager.h"
#include "engine/input/CurrentInput.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

namespace {

// A rig plus the three controllers on one input; each test enables the one it exercises.
class TouchFixture : public CamFixture {
 protected:
  void SetUp() override {
    // The base setup must run first, because it creates the world and the rig used below.
    CamFixture::SetUp();
    input_.SetScreenSize({1000, 500});
    cam_->DirectConfigCamSize(10.0f);
    engine::Node* n = world_->CreateNode("touch");
    main_ = n->AddComponent<MainTouchManager>();
    solar_ = n->AddComponent<SolarTouchManager>();
    growing_ = n->AddComponent<GrowingTouchManager>();
    // The casts give the braced list a single element type; with three different pointer types the
    // loop would not compile.
    for (TouchControllerBase* c : {static_cast<TouchControllerBase*>(main_), static_cast<TouchControllerBase*>(solar_),
                                   static_cast<TouchControllerBase*>(growing_)}) {
      c->input = &input_;
      c->cam = cam_;
      // All three start disabled. Two enabled at once would both react to one gesture and apply it
      // twice.
      c->SetEnabled(false);
    }
  }

  // One frame: `events` feeds this frame's input, then the world runs.
  template <class F>
  void Frame(F events) {
    input_.BeginFrame();
    events(input_);
    input_.EndFrame();
    // Stepping comes after EndFrame, so the controllers react to these events in the same frame.
    world_->Step(kDt);
  }
  void Idle() {
    Frame([](engine::input::Input&) {});
  }
  // Two fingers touch at a and b, then move to a2 and b2 in the next frame.
  void TwoFingerGesture(glm::vec2 a, glm::vec2 b, glm::vec2 a2, glm::vec2 b2) {
    Frame([&](engine::input::Input& in) {
      in.PressFinger(0, a);
      in.PressFinger(1, b);
    });
    // The move needs its own frame: the press fixes the starting spread and centre, and the change
    // is measured from there. The fingers stay down, so a test has to call Lift before it starts
    // another gesture.
    Frame([&](engine::input::Input& in) {
      in.MoveFinger(0, a2);
      in.MoveFinger(1, b2);
    });
  }
  void Lift() {
    Frame([](engine::input::Input& in) {
      in.ReleaseFinger(0);
      in.ReleaseFinger(1);
    });
  }

  // The controllers hold this object's address. TearDown destroys the world, and the controllers
  // with it, before this member goes away.
  engine::input::Input input_;
  MainTouchManager* main_ = nullptr;
  SolarTouchManager* solar_ = nullptr;
  GrowingTouchManager* growing_ = nullptr;
};

TEST_F(TouchFixture, TwoFingerSidewaysDragTurnsTheEditorView) {
  struct Case {
    float dx;
    float expectedYaw;
  };
  // A drag of 25 pixels turns by 2.5 degrees; 10 pixels is a turn of length 1 and is ignored.
  const Case cases[] = {{25.0f, 357.5f}, {-25.0f, 2.5f}, {10.0f, 0.0f}};
  // Both fingers move by the same amount, so their spread stays at 200 pixels and the gesture is a
  // pure turn. Ten pixels make one degree, with the sign reversed: 25 pixels to the right take the
  // yaw from 0 to -2.5, which is 357.5.
  for (TouchControllerBase* c : {static_cast<TouchControllerBase*>(solar_), static_cast<TouchControllerBase*>(growing_)}) {
    c->SetEnabled(true);
    for (const auto& k : cases) {
      cam_->DirectChangeView({25, 0, 0});
      TwoFingerGesture({100, 200}, {300, 200}, {100 + k.dx, 200}, {300 + k.dx, 200});
      EXPECT_NEAR(pivot().y, k.expectedYaw, 1e-4f) << k.dx;
      EXPECT_NEAR(pivot().x, 25.0f, 1e-4f);
      Lift();
    }
    c->SetEnabled(false);
  }
}

TEST_F(TouchFixture, PinchZoomsOnEveryScreen) {
  for (TouchControllerBase* c : {static_cast<TouchControllerBase*>(main_), static_cast<TouchControllerBase*>(solar_),
                                 static_cast<TouchControllerBase*>(growing_)}) {
    c->SetEnabled(true);
    cam_->DirectConfigCamSize(10.0f);
    const float before = fov();
    // Spread from 100 to 130 pixels: scale 1.3, so the view widens by 20 %.
    TwoFingerGesture({450, 250}, {550, 250}, {435, 250}, {565, 250});
    // Both factors in this test fit 1 + (scale - 1) / 1.5: 0.3 / 1.5 = 0.2 here, and -0.5 / 1.5 =
    // -1/3 for the second pinch. The midpoint stays at x = 500, so no drag is mixed in.
    EXPECT_NEAR(fov(), before * 1.2f, 1e-3f);
    Lift();
    // Together again: scale 0.5 narrows by a third.
    const float wide = fov();
    TwoFingerGesture({400, 250}, {600, 250}, {450, 250}, {550, 250});
    EXPECT_NEAR(fov(), wide * (1.0f - 1.0f / 3.0f), 1e-3f);
    Lift();
    c->SetEnabled(false);
  }
}

// Both fingers move by (80, 60), so the spread stays at 200 pixels. The same kind of motion turns
// the view on the other two screens, but the hub must leave zoom and angle alone.
TEST_F(TouchFixture, HubIgnoresTwoFingerDragsWithoutSpreadChange) {
  main_->SetEnabled(true);
  const float before = fov();
  TwoFingerGesture({100, 200}, {300, 200}, {180, 260}, {380, 260});
  EXPECT_FLOAT_EQ(fov(), before);
  EXPECT_EQ(pivot(), glm::vec3(25, 0, 0));
}

// The mouse divides by 8 where the two-finger drag divides by 10, so 40 pixels turn by 5 degrees,
// from 0 to 355.
TEST_F(TouchFixture, RightButtonDragTurnsButLeftDragAndHubDoNot) {
  growing_->SetEnabled(true);
  Frame([](engine::input::Input& in) { in.PressMouse(SDL_BUTTON_RIGHT, {500, 250}); });
  Frame([](engine::input::Input& in) { in.MoveMouse({540, 250}); });
  EXPECT_NEAR(pivot().y, 355.0f, 1e-4f);  // 40 pixels / 8
  Frame([](engine::input::Input& in) { in.ReleaseMouse(SDL_BUTTON_RIGHT); });

  cam_->DirectChangeView({25, 0, 0});
  Frame([](engine::input::Input& in) { in.PressMouse(SDL_BUTTON_LEFT, {500, 250}); });
  Frame([](engine::input::Input& in) { in.MoveMouse({540, 250}); });
  EXPECT_EQ(pivot(), glm::vec3(25, 0, 0));
  Frame([](engine::input::Input& in) { in.ReleaseMouse(SDL_BUTTON_LEFT); });
  // Switched off before the hub is tried; otherwise its right-button turn would show up in the
  // last check.
  growing_->SetEnabled(false);

  main_->SetEnabled(true);
  Frame([](engine::input::Input& in) { in.PressMouse(SDL_BUTTON_RIGHT, {500, 250}); });
  Frame([](engine::input::Input& in) { in.MoveMouse({540, 250}); });
  EXPECT_EQ(pivot(), glm::vec3(25, 0, 0));
}

TEST_F(TouchFixture, WheelZoomsAboveOneStep) {
  struct Case {
    float y;
    float factor;
  };
  // A scroll of 1 is too small and changes nothing in either direction. A scroll of 12 changes the
  // field of view by a tenth, up for positive values and down for negative ones.
  const Case cases[] = {{1.0f, 1.0f}, {-1.0f, 1.0f}, {12.0f, 1.1f}, {-12.0f, 0.9f}};
  for (TouchControllerBase* c : {static_cast<TouchControllerBase*>(main_), static_cast<TouchControllerBase*>(solar_),
                                 static_cast<TouchControllerBase*>(growing_)}) {
    c->SetEnabled(true);
    for (const auto& k : cases) {
      cam_->DirectConfigCamSize(10.0f);
      const float before = fov();
      Frame([&](engine::input::Input& in) { in.Scroll({0, k.y}); });
      EXPECT_NEAR(fov(), before * k.factor, 1e-4f) << k.y;
    }
    c->SetEnabled(false);
  }
}

// Size 24 is about 77.3 degrees and the limit about 79.6, so there is room for roughly 3 percent.
// The larger step is refused whole and the view does not creep up to the limit.
TEST_F(TouchFixture, WheelRespectsZoomLimits) {
  main_->SetEnabled(true);
  cam_->DirectConfigCamSize(24.0f);  // near the maximum of size 25
  const float before = fov();
  Frame([](engine::input::Input& in) { in.Scroll({0, 36.0f}); });
  EXPECT_FLOAT_EQ(fov(), before);
}

TEST_F(TouchFixture, EditorIgnoresGesturesOnMenuWidgets) {
  solar_->SetEnabled(true);
  bool overUi = true;
  // The lambda captures the local by reference, so changing overUi later also changes what the
  // controller is told.
  input_.pointerOverUi = [&] { return overUi; };
  const float before = fov();
  TwoFingerGesture({100, 200}, {200, 200}, {50, 200}, {275, 200});  // pinch and drag
  EXPECT_FLOAT_EQ(fov(), before);
  EXPECT_EQ(pivot(), glm::vec3(25, 0, 0));

  // The pinch slides off the widget: still the same gesture, still ignored.
  overUi = false;
  Frame([](engine::input::Input& in) {
    in.MoveFinger(0, {0, 200});
    in.MoveFinger(1, {400, 200});
  });
  // Whether a gesture belongs to a widget is settled when it starts. Testing it again in each
  // frame would make the camera jump as soon as the fingers left the widget.
  EXPECT_FLOAT_EQ(fov(), before);
  Lift();

  // A new gesture off the widgets works.
  TwoFingerGesture({100, 200}, {200, 200}, {85, 200}, {215, 200});
  // The spread goes from 100 to 130 pixels around an unchanged midpoint, so lifting the fingers
  // has cleared the earlier refusal.
  EXPECT_NEAR(fov(), before * 1.2f, 1e-3f);

  // The wheel is not tested against widgets.
  overUi = true;
  const float wide = fov();
  Frame([](engine::input::Input& in) { in.Scroll({0, 12.0f}); });
  EXPECT_NEAR(fov(), wide * 1.1f, 1e-3f);
}

TEST_F(TouchFixture, EditorRayThroughTheMenuCameraFindsWidgetColliders) {
  engine::physics::PhysicsWorld physics(*world_);
  engine::Node* uiNode = world_->CreateNode("uiCam");
  auto* uiCam = uiNode->AddComponent<engine::gfx::Camera>();
  uiCam->SetTargetSize(1000, 500);
  // The menu camera draws one layer, and its mask also decides which colliders count as widgets.
  uiCam->cullingMask = engine::Layers::Bit(engine::Layers::kUI);
  solar_->uiCam = uiCam;
  solar_->SetEnabled(true);

  engine::Node* widget = world_->CreateNode("button");
  widget->SetLayer(engine::Layers::kUI);
  widget->SetLocalPosition({0, 0, 10});  // straight ahead: the screen centre
  widget->AddComponent<engine::physics::SphereCollider>(1.0f);

  // The screen centre gives a ray along +z, which meets the sphere of radius 1 at z = 10. The
  // point (50, 50) near a corner points well past it.
  Frame([](engine::input::Input& in) { in.MoveMouse({500, 250}); });
  EXPECT_TRUE(solar_->doHitAnyUI());
  EXPECT_GT(solar_->touchedRay.direction.z, 0.9f);
  Frame([](engine::input::Input& in) { in.MoveMouse({50, 50}); });
  EXPECT_FALSE(solar_->doHitAnyUI());

  // Colliders on layers the menu camera does not draw (bodies) are not widgets.
  widget->SetLayer(engine::Layers::kDefault);
  // Same position and same pointer as in the hit above, so the layer alone accounts for the miss.
  Frame([](engine::input::Input& in) { in.MoveMouse({500, 250}); });
  EXPECT_FALSE(solar_->doHitAnyUI());
}

// Enabling first matters: it creates the subscription that disabling has to end. Otherwise wheel
// and pinch would still reach the camera.
TEST_F(TouchFixture, DisabledControllersDoNothing) {
  main_->SetEnabled(true);
  main_->SetEnabled(false);
  EXPECT_FALSE(main_->subscribed());
  const float before = fov();
  Frame([](engine::input::Input& in) { in.Scroll({0, 12.0f}); });
  TwoFingerGesture({450, 250}, {550, 250}, {400, 250}, {600, 250});
  EXPECT_FLOAT_EQ(fov(), before);
}

TEST_F(TouchFixture, ControllersFallBackToTheSharedCameraAndInput) {
  main_->cam = nullptr;
  main_->input = nullptr;
  // Set before the controller is enabled, so that the fallback input is already there when it
  // starts.
  engine::input::SetCurrentInput(&input_);
  main_->SetEnabled(true);
  const float before = fov();
  Frame([](engine::input::Input& in) { in.Scroll({0, 12.0f}); });
  // The current input is global and points into this fixture, so it is cleared before the test
  // ends and the object is destroyed.
  engine::input::SetCurrentInput(nullptr);
  EXPECT_NEAR(fov(), before * 1.1f, 1e-4f);
}

TEST(MenuUICam, TallScreensKeepA16By9HeightAndFitToHeight) {
  struct Case {
    glm::vec2 screen;
    float width, height;
    bool fitWidth, fitHeight;
  };
  // On tall screens the width is the height of 1280 times the aspect: 1080 / 2400 = 0.45 gives
  // 576. Exactly 9:16 counts as tall and gives 720. At 1080 x 1800 the aspect is 0.6, so the
  // defaults stay. A zero screen size also keeps them, which avoids dividing by zero.
  const Case cases[] = {
      {{1080, 2400}, 576, 1280, false, true},   // 20:9 phone
      {{1080, 1920}, 720, 1280, false, true},   // exactly 16:9
      {{1440, 3200}, 576, 1280, false, true},
      {{1080, 1800}, 720, 1280, true, false},   // wider: editor settings stay
      {{1600, 1200}, 720, 1280, true, false},
      {{0, 0}, 720, 1280, true, false},         // no screen yet
  };
  for (const auto& c : cases) {
    const MenuUICam::Root r = MenuUICam::Adapt(MenuUICam::Root{}, c.screen);
    EXPECT_FLOAT_EQ(r.referenceWidth, c.width) << c.screen.x << "x" << c.screen.y;
    EXPECT_FLOAT_EQ(r.referenceHeight, c.height);
    EXPECT_EQ(r.fitWidth, c.fitWidth);
    EXPECT_EQ(r.fitHeight, c.fitHeight);
  }
}

TEST(MenuUICam, StartAdaptsToTheMenuCameraAndHandsTheRootOn) {
  engine::World world;
  auto* uiCam = world.CreateNode("uiCam")->AddComponent<engine::gfx::Camera>();
  // The screen shape is read from the menu camera's target size, so it has to be set before the
  // first step.
  uiCam->SetTargetSize(1080, 2400);
  auto* m = world.CreateNode("menu")->AddComponent<MenuUICam>();
  m->uiCam = uiCam;
  MenuUICam::Root seen;
  int calls = 0;
  m->apply = [&](const MenuUICam::Root& r) {
    seen = r;
    ++calls;
  };
  // Two steps with one expected call show that the layout is handed over once at the start and not
  // in each frame.
  world.Step(1.0f / 60.0f);
  world.Step(1.0f / 60.0f);
  EXPECT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(seen.referenceHeight, 1280.0f);
  EXPECT_FLOAT_EQ(seen.referenceWidth, 576.0f);
  EXPECT_TRUE(seen.fitHeight);
}

}  // namespace
