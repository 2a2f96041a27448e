#include <gtest/gtest.h>

#include "GfxTestUtil.h"
#include "app/checks/RenderCheck.h"
#include "engine/Layers.h"
#include "engine/World.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/LineRenderer.h"

#include <glm/gtc/constants.hpp>

using namespace engine;
using namespace engine::gfx;
using gfxtest::Difference;
using gfxtest::PixelAt;
using gfxtest::Rgba;
using L = RenderCheckLayout;

namespace {

class RenderCheckTest : public gfxtest::GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    RegisterRenderCheckScreen();
    world_.LoadScreenNow("RenderCheck");
    world_.RunFrames(3, 1.0f / 60.0f);
    cam_ = world_.Find("RenderCheck/MainCamera")->GetComponent<Camera>();
    ASSERT_NE(cam_, nullptr);
  }
  Image Frame() {
    Graphics::Get().Render(world_);
    Image img;
    EXPECT_TRUE(Graphics::Get().ReadImage(img));
    return img;
  }
  Rgba At(const Image& img, glm::vec3 world) {
    glm::vec3 s = cam_->WorldToScreenPoint(world);
    return PixelAt(img, static_cast<int>(s.x), static_cast<int>(s.y));
  }
  Rgba Background(const Image& img) {
    // Between the bodies: only sky.
    glm::vec3 s = cam_->WorldToScreenPoint({0.0f, 3.3f, 0.0f});
    return gfxtest::MedianPatch(img, static_cast<int>(s.x), static_cast<int>(s.y));
  }
  World world_;
  Camera* cam_ = nullptr;
};

TEST_F(RenderCheckTest, SavesScreenshotThatShowsEveryBody) {
  Image img = Frame();
  ASSERT_EQ(img.width(), 540);
  ASSERT_EQ(img.height(), 960);
  ASSERT_TRUE(Graphics::Get().SaveScreenshotPng(gfxtest::OutputPath("RenderCheck.png")));
  Rgba bg = Background(img);
  EXPECT_LT(bg.r + bg.g + bg.b, 120) << "the sky is dark";
  struct Case {
    const char* name;
    glm::vec3 at;
  };
  const Case bodies[] = {{"star", L::kStar},           {"neutron star", L::kNeutron}, {"gas planet", L::kGas},
                         {"ringed planet", L::kRinged}, {"rock planet", L::kRock},    {"burst", L::kBurst},
                         {"sprite", L::kSprite}};
  for (const auto& c : bodies) {
    Rgba p = At(img, c.at);
    EXPECT_GT(Difference(p, bg), 60) << c.name << " centre " << p.r << "," << p.g << "," << p.b;
  }
  // The black hole's centre is black, its photon ring is bright.
  Rgba hole = At(img, L::kBlackHole);
  EXPECT_LT(hole.r + hole.g + hole.b, 40);
}

}  // namespace

namespace {

// A second camera drawn into a picture of its own (photo capture path): close-ups of bodies.
TEST_F(RenderCheckTest, CloseUpCaptureThroughAnotherCamera) {
  struct Case {
    const char* name;
    glm::vec3 at;
    float distance;
  };
  const Case cases[] = {{"rock", L::kRock, 3.4f}, {"blackhole", L::kBlackHole, 3.4f}, {"star", L::kStar, 3.6f},
                        {"ringed", L::kRinged, 4.5f}};
  Node* n = world_.CreateNode("CloseUp");
  auto* cam = n->AddComponent<Camera>();
  cam->SetEnabled(false);  // only drawn on request
  cam->cullingMask = cam_->cullingMask;
  cam->backgroundColor = Color(0, 0, 0, 1);
  for (const auto& c : cases) {
    n->SetPosition(c.at - glm::vec3(0, 0, c.distance));
    Image img;
    ASSERT_TRUE(Graphics::Get().RenderCameraToImage(world_, *cam, 256, 256, img)) << c.name;
    ASSERT_EQ(img.width(), 256);
    img.WritePng(gfxtest::OutputPath(std::string("closeup_") + c.name + ".png"));
    Rgba corner = PixelAt(img, 2, 2);
    Rgba centre = PixelAt(img, 128, 128);
    if (std::string(c.name) == "blackhole") EXPECT_LT(centre.r + centre.g + centre.b, 30);
    else EXPECT_GT(Difference(centre, corner), 60) << c.name;
  }
  // The main frame is left alone by captures, and so is a camera's own size.
  EXPECT_EQ(Graphics::Get().Width(), 540);
  cam->SetTargetSize(100, 100);
  ASSERT_TRUE(Graphics::Get().RenderCameraToImage(world_, *cam, 64, 32, *std::make_unique<Image>()));
  EXPECT_EQ(cam->pixelWidth(), 100);
}

}  // namespace

namespace {

TEST_F(RenderCheckTest, RingShowsBesideItsPlanet) {
  Image img = Frame();
  Rgba bg = Background(img);
  // Along the ring's local x axis, beyond the planet's radius (0.85) and inside the ring (0.55..1
  // times 1.9): ring pixels; well outside the ring: sky.
  Node* ring = world_.Find("RenderCheck/RingedPlanet/Ring");
  ASSERT_NE(ring, nullptr);
  int ringHits = 0;
  for (float r : {1.3f, 1.5f, 1.7f}) {
    for (float side : {-1.0f, 1.0f}) {
      glm::vec3 s = cam_->WorldToScreenPoint(ring->TransformPoint({side * r / L::kRingOuter, 0, 0}));
      Rgba p = gfxtest::MedianPatch(img, static_cast<int>(s.x), static_cast<int>(s.y), 1);
      if (Difference(p, bg) > 40) ++ringHits;
    }
  }
  EXPECT_GE(ringHits, 5) << "ring pixels found beside the planet";
  glm::vec3 far = cam_->WorldToScreenPoint(ring->TransformPoint({0, 0, 1.35f}) + glm::vec3(0, 0.9f, 0));
  EXPECT_LT(Difference(gfxtest::MedianPatch(img, static_cast<int>(far.x), static_cast<int>(far.y)), bg), 40);
  // Without its renderer the same pixels are sky: it is the ring that made them.
  ring->SetActive(false);
  Image without = Frame();
  glm::vec3 s = cam_->WorldToScreenPoint(ring->TransformPoint({1.5f / L::kRingOuter, 0, 0}));
  EXPECT_LT(Difference(gfxtest::MedianPatch(without, static_cast<int>(s.x), static_cast<int>(s.y), 1), bg), 40);
}

TEST_F(RenderCheckTest, OrbitLinePixelsLieWhereTheLineRuns) {
  auto* line = world_.Find("RenderCheck/RockPlanet/Orbit")->GetComponent<LineRenderer>();
  ASSERT_NE(line, nullptr);
  Node* image = world_.Find("RenderCheck/RockPlanet/Tilt/Image");
  image->SetActive(false);  // the planet would hide part of the line
  Image img = Frame();
  Rgba bg = Background(img);
  int onLine = 0, samples = 0;
  for (int i = 0; i < line->positionCount(); i += 6) {
    glm::vec3 s = cam_->WorldToScreenPoint(line->GetPosition(i));
    Rgba p = PixelAt(img, static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y)));
    ++samples;
    // The line is pale blue: more blue than red.
    if (p.b > p.r + 30 && Difference(p, bg) > 60) ++onLine;
  }
  EXPECT_GE(onLine, samples - 1) << onLine << " of " << samples;
  // Halfway between the line and the planet's centre there is no line.
  glm::vec3 s = cam_->WorldToScreenPoint((line->GetPosition(0) + L::kRock) * 0.5f);
  Rgba between = PixelAt(img, static_cast<int>(s.x), static_cast<int>(s.y));
  EXPECT_FALSE(between.b > between.r + 30 && Difference(between, bg) > 60);
  // No points: nothing drawn.
  line->SetPositions({});
  Image none = Frame();
  Node* orbit = world_.Find("RenderCheck/RockPlanet/Orbit");
  int left = 0;
  for (int i = 0; i < 96; i += 6) {
    float a = glm::two_pi<float>() * i / 96;
    glm::vec3 q = cam_->WorldToScreenPoint(orbit->TransformPoint({std::sin(a) * L::kOrbitRadius, 0, std::cos(a) * L::kOrbitRadius}));
    Rgba p = PixelAt(none, static_cast<int>(std::lround(q.x)), static_cast<int>(std::lround(q.y)));
    if (p.b > p.r + 30 && Difference(p, bg) > 60) ++left;
  }
  EXPECT_LE(left, 1);
}

TEST_F(RenderCheckTest, LayerMaskLeavesOutALayer) {
  Node* probe = world_.Find("RenderCheck/HiddenProbe");
  ASSERT_NE(probe, nullptr);
  auto magenta = [](Rgba p) { return p.r > 200 && p.b > 200 && p.g < 60; };
  Image img = Frame();
  EXPECT_FALSE(magenta(At(img, L::kHiddenProbe))) << "the main camera leaves the probe's layer out";
  cam_->cullingMask |= Layers::Bit(probe->layer());
  Image with = Frame();
  EXPECT_TRUE(magenta(At(with, L::kHiddenProbe))) << "same probe once the mask takes its layer";
  // A switched-off camera draws nothing: the overlay badge goes with the overlay camera.
  auto* overlay = world_.Find("RenderCheck/OverlayCamera")->GetComponent<Camera>();
  Node* badge = world_.Find("RenderCheck/OverlayBadge");
  // A point on the long stroke of the tick (icon coordinates 0.25, 0.025; the badge is 0.9 wide).
  glm::vec3 b = overlay->WorldToScreenPoint(badge->Position() + glm::vec3(0.25f, 0.025f, 0) * 0.45f);
  Rgba badgeOn = PixelAt(with, static_cast<int>(b.x), static_cast<int>(b.y));
  EXPECT_GT(badgeOn.g, 150) << "the second camera draws its layer over the first";
  overlay->SetEnabled(false);
  Image off = Frame();
  EXPECT_LT(PixelAt(off, static_cast<int>(b.x), static_cast<int>(b.y)).g, 120);
}

}  // namespace
