#include <cmath>

#include <SDL_keycode.h>
#include <glm/glm.hpp>

#include "GalaxyFixture.h"
#include "engine/gfx/Camera.h"
#include "galaxy/GalaxyMenu.h"

namespace {
constexpr float kRadToDeg = 57.29578f;
}

TEST_F(GalaxyScreenTest, ZoomIsFittedToTheSystemAndSmallSystemsCountAsRadiusFive) {
  Open();
  GalaxyCam* c = cam();
  const float aspect = c->cam->aspect();
  ASSERT_LT(aspect, 1) << "portrait";
  const float depth = std::fabs(c->cam->node()->LocalPosition().z);
  auto expected = [&](float size) { return 2 * std::atan2(size / aspect * 1.1f, depth) * kRadToDeg; };
  // Small systems are framed as if they had radius 5.
  for (float starRadius : {0.3f, 1.5f}) {
    SCOPED_TRACE(starRadius);
    SolarSystem* s = OneStar(starRadius, 10);
    ASSERT_LT(s->Radius(), 5);
    c->ZoomToSolar(s);
    EXPECT_NEAR(c->fieldOfView(), expected(2 * 5), 1e-3f);
    EXPECT_NEAR(c->maxCamViewAngle, expected(8 * 5), 1e-3f);
    EXPECT_NEAR(c->minCamViewAngle, expected(2.5f), 1e-3f);
    EXPECT_FLOAT_EQ(c->homeViewValue, c->fieldOfView());
    s->node()->Destroy();
  }
  // The player's own system is larger and frames at its own size.
  ASSERT_GT(mine()->Radius(), 5);
  c->ZoomToSolar(mine());
  EXPECT_NEAR(c->fieldOfView(), expected(2 * mine()->Radius()), 1e-3f);
  // The view's half extents at the system.
  const float h = std::tan(glm::radians(c->fieldOfView()) / 2) * depth;
  EXPECT_NEAR(c->CamRadius, h * aspect, 1e-3f);
  EXPECT_NEAR(c->CamMaxRange, h, 1e-3f);
}

TEST_F(GalaxyScreenTest, ZoomStepsThatCrossALimitAreRefusedWhole) {
  Open();
  GalaxyCam* c = cam();
  // Widen by 10 % steps until refused: the view stops short of the limit.
  for (int i = 0; i < 100; ++i) c->ChangeZoom(0.1f);
  EXPECT_LE(c->fieldOfView(), c->maxCamViewAngle);
  EXPECT_GT(c->fieldOfView() * 1.1f, c->maxCamViewAngle);
  EXPECT_GT(hud.homeShown, 0);
  const float r = c->CamRadius;
  c->ChangeZoom(0.1f);
  EXPECT_FLOAT_EQ(c->CamRadius, r) << "a refused step changes nothing";
  for (int i = 0; i < 100; ++i) c->ChangeZoom(-0.1f);
  EXPECT_GE(c->fieldOfView(), c->minCamViewAngle);
  EXPECT_LT(c->fieldOfView() * 0.9f, c->minCamViewAngle);
}

TEST_F(GalaxyScreenTest, HomeGlideReturnsToTheHomeZoomInHalfASecond) {
  Open();
  GalaxyCam* c = cam();
  c->ChangeZoom(0.3f);
  const float home = c->homeViewValue;
  ASSERT_GT(c->fieldOfView(), home + 1);
  c->HomeZoom();
  EXPECT_EQ(hud.homeHidden, 1);
  Frames(10);
  EXPECT_TRUE(c->isHomeZooming);
  const float mid = c->fieldOfView();
  EXPECT_LT(mid, home * 1.3f);
  EXPECT_GT(mid, home);
  c->ChangeZoom(0.2f);
  EXPECT_FLOAT_EQ(c->fieldOfView(), mid) << "no zoom during the glide";
  Frames(25);
  EXPECT_FALSE(c->isHomeZooming);
  EXPECT_FLOAT_EQ(c->fieldOfView(), home);
}

TEST_F(GalaxyScreenTest, TapsPushTowardsTheTappedSide) {
  Open();
  GalaxyControl* ctl = control();
  const glm::vec2 centre = cam()->screenCenter;
  ASSERT_EQ(centre, glm::vec2(270, 480));
  struct Case { glm::vec2 tap; glm::vec3 push; };
  const Case cases[] = {
      {{270, 480}, {0, 0, 0}},             // the centre: no push
      {{540, 480}, {0.5f, 0, 0}},          // right edge: +x
      {{0, 480}, {-0.5f, 0, 0}},           // left edge
      {{270, 960}, {0, 0, 480.0f / 270 / 2}},  // top edge: +z, half the height-to-width ratio
  };
  for (const Case& k : cases) {
    ctl->speed = glm::vec3(0);
    ctl->moveRatio = 1;
    input.BeginFrame();
    input.PressFinger(0, k.tap);
    input.EndFrame();
    cam()->Update();
    EXPECT_NEAR(glm::length(ctl->speed - k.push), 0, 1e-5f) << k.tap.x << "," << k.tap.y;
    EXPECT_FLOAT_EQ(ctl->moveRatio, 2.5f) << "every tap raises the multiplier";
    input.BeginFrame();
    input.ReleaseFinger(0);
    input.EndFrame();
  }
  // A tap on a menu control never steers.
  input.pointerOverUi = [] { return true; };
  ctl->speed = glm::vec3(0);
  input.BeginFrame();
  input.PressFinger(0, {540, 480});
  input.EndFrame();
  cam()->Update();
  EXPECT_EQ(ctl->speed, glm::vec3(0));
  input.pointerOverUi = nullptr;
}

TEST_F(GalaxyScreenTest, PinchAndWheelZoom) {
  Open();
  GalaxyCam* c = cam();
  const float f0 = c->fieldOfView();
  // Spreading two fingers widens the view.
  input.BeginFrame();
  input.PressFinger(0, {200, 480});
  input.PressFinger(1, {340, 480});
  input.EndFrame();
  c->Update();
  input.BeginFrame();
  input.MoveFinger(0, {165, 480});
  input.MoveFinger(1, {375, 480});
  input.EndFrame();
  const float pinch = input.PinchScale();
  ASSERT_NEAR(pinch, 1.5f, 1e-4f);
  const float before = c->fieldOfView();
  c->Update();
  EXPECT_NEAR(c->fieldOfView(), before * (1 + (pinch - 1) / 1.5f), 1e-3f);
  input.BeginFrame();
  input.ReleaseFinger(0);
  input.ReleaseFinger(1);
  input.EndFrame();
  // One wheel notch (scroll 12) is a tenth; a tiny smooth scroll is ignored.
  c->ChangeZoom(-0.5f);
  const float f1 = c->fieldOfView();
  for (float scroll : {0.5f, 12.0f}) {
    input.BeginFrame();
    input.Scroll({0, scroll});
    input.EndFrame();
    c->Update();
  }
  EXPECT_NEAR(c->fieldOfView(), f1 * 1.1f, 1e-3f);
  EXPECT_NE(f0, 0);
}

namespace {

// The real menu, with the UI layer answering "over a widget"; taps go through the UI as a
// player's do. Positions are window pixels from the bottom-left corner.
class GalaxyTouchTest : public GalaxyScreenTest {
 protected:
  void SetUp() override {
    ui.Detach();
    ui.Attach(*world, &input);
    PutSlot(SolarManager::currentIndex());
    GalaxyLayout::BuildGalaxy(*world);
    Frames(1);
    ASSERT_NE(control(), nullptr);
  }
  void Tap(glm::vec2 p) {
    input.BeginFrame();
    input.MoveMouse(p);
    input.PressFinger(0, p);
    input.EndFrame();
    Frames(1);
    input.BeginFrame();
    input.ReleaseFinger(0);
    input.EndFrame();
    Frames(1);
  }
  void BackKey() {
    input.BeginFrame();
    input.PressKey(SDLK_ESCAPE);
    input.EndFrame();
    Frames(1);
    input.BeginFrame();
    input.ReleaseKey(SDLK_ESCAPE);
    input.EndFrame();
    Frames(1);
  }
  // A canvas point, x from the left and y down from the top, in window pixels.
  glm::vec2 Canvas(float x, float yDown) const {
    const float s = ui.pixelsPerUnit();
    return {x * s, 960 - yDown * s};
  }
  // Open space right of the centre, below the top bar.
  glm::vec2 Sky() const { return {540 - 77 * ui.pixelsPerUnit(), 960 - 300 * ui.pixelsPerUnit()}; }
  // The quit button sits in the top bar, 77 canvas units in from the left, 76 down.
  glm::vec2 QuitButton() const { return Canvas(77, 76); }
  GalaxyMenu* Menu() const { return world->FindFirst<GalaxyMenu>(); }
};

}  // namespace

TEST_F(GalaxyTouchTest, ATapOnTheQuitButtonDoesNotSteer) {
  GalaxyControl* c = control();
  Tap(QuitButton());
  EXPECT_EQ(c->speed, glm::vec3(0)) << "the tap was on a menu control";
  BackKey();  // the dialog it opened closes again
  // The same tap in open space steers.
  Tap(Sky());
  EXPECT_GT(c->speed.x, 0);
  EXPECT_GT(c->speed.z, 0);
}

TEST_F(GalaxyTouchTest, TheQuitDialogIsModal) {
  GalaxyControl* c = control();
  GalaxyMenu* m = Menu();
  ASSERT_NE(m, nullptr);
  Tap(QuitButton());
  ASSERT_TRUE(m->quitMenu->activeSelf());
  Frames(1);
  // Outside the dialog: the sky, the paid random-system button (235 canvas units left of the
  // bottom middle, 110 up) and the quit button itself do nothing.
  const float s = ui.pixelsPerUnit();
  const int presses = m->pressCount;
  for (glm::vec2 p : {Sky(), glm::vec2(270 - 235 * s, 110 * s), QuitButton()}) {
    Tap(p);
    EXPECT_EQ(c->speed, glm::vec3(0)) << p.x << ", " << p.y;
    EXPECT_TRUE(m->quitMenu->activeSelf()) << p.x << ", " << p.y;
  }
  EXPECT_EQ(m->pressCount, presses) << "nothing was bought";
  EXPECT_TRUE(c->enemys.empty());
  // Its own buttons work: No (145 right of the middle, 50 down) closes it, and so does the back key.
  Tap({270 + 145 * s, 480 - 50 * s});
  EXPECT_FALSE(m->quitMenu->activeSelf()) << "No closes the dialog";
  BackKey();
  ASSERT_TRUE(m->quitMenu->activeSelf());
  BackKey();
  EXPECT_FALSE(m->quitMenu->activeSelf()) << "the back key closes the dialog";
  // Closed, the sky steers again.
  Tap(Sky());
  EXPECT_GT(c->speed.x, 0);
}

// The back key opens the dialog in the same frame as a finger lands on the sky: the dialog was not
// drawn yet, so no widget was under the finger, but the touch belongs to the dialog all the same.
TEST_F(GalaxyTouchTest, ATouchInTheFrameTheDialogOpensDoesNotSteer) {
  GalaxyControl* c = control();
  GalaxyMenu* m = Menu();
  ASSERT_NE(m, nullptr);
  input.BeginFrame();
  input.PressKey(SDLK_ESCAPE);
  input.MoveMouse(Sky());
  input.PressFinger(0, Sky());
  input.EndFrame();
  Frames(1);
  ASSERT_TRUE(m->quitMenu->activeSelf());
  EXPECT_EQ(c->speed, glm::vec3(0));
  input.BeginFrame();
  input.ReleaseKey(SDLK_ESCAPE);
  input.ReleaseFinger(0);
  input.EndFrame();
  Frames(1);
  EXPECT_EQ(c->speed, glm::vec3(0));
  EXPECT_TRUE(m->quitMenu->activeSelf());
}
