#include <gtest/gtest.h>

#include "GfxTestUtil.h"
#include "app/checks/RenderCheck.h"
#include "engine/Layers.h"
#include "engine/World.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/LineRenderer.h"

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
    // Between the bodies, left of the middle: only sky.
    return At(img, {0.0f, 3.3f, 0.0f});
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
  // The main frame is left alone by captures.
  EXPECT_EQ(Graphics::Get().Width(), 540);
}

}  // namespace
