#include <gtest/gtest.h>

#include "GfxTestUtil.h"
#include "engine/Node.h"
#include "engine/World.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MeshFactory.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/gfx/TextureLibrary.h"

using namespace engine;
using namespace engine::gfx;
using gfxtest::PixelAt;
using gfxtest::Rgba;

namespace {

class GraphicsTest : public gfxtest::GLTest {
 protected:
  void TearDown() override { Graphics::Get().SetWindowSize(540, 960); }
  Camera* AddCamera(Color bg) {
    auto* cam = world_.CreateNode("cam")->AddComponent<Camera>();
    cam->node()->SetLocalPosition({0, 0, -10});
    cam->backgroundColor = bg;
    return cam;
  }
  World world_;
};

TEST_F(GraphicsTest, ScreenSpaceSpriteLandsOnItsPixelsAndOverlaysRunAfter) {
  AddCamera(Color(0, 0, 1, 1));
  Node* n = world_.CreateNode("badge");
  n->SetLocalPosition({50, 60, 0});
  auto* s = n->AddComponent<SpriteRenderer>();
  s->mode = SpriteRenderer::Mode::Screen;
  s->size = {20, 20};
  s->SetSprite({"White", TextureLibrary::White(), {0, 0, 1, 1}});
  s->SetColor(Color(1, 0, 0, 1));
  int calls = 0;
  int id = Graphics::Get().AddOverlay([&](int w, int h) {
    ++calls;
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
  });
  Graphics::Get().Render(world_);
  Graphics::Get().RemoveOverlay(id);
  Graphics::Get().Render(world_);
  EXPECT_EQ(calls, 1);
  Image img;
  ASSERT_TRUE(Graphics::Get().ReadImage(img));
  Rgba in = PixelAt(img, 50, 60), edge = PixelAt(img, 58, 68), out = PixelAt(img, 75, 60);
  EXPECT_GT(in.r, 200);
  EXPECT_GT(edge.r, 200);
  EXPECT_LT(out.r, 30);
  EXPECT_GT(out.b, 200);
  EXPECT_EQ(in.a, 255) << "read-back pictures are opaque";
}

TEST_F(GraphicsTest, WindowSizeChangesTheFrameAndCameras) {
  auto* cam = AddCamera(Color(0, 1, 0, 1));
  Graphics::Get().SetWindowSize(300, 400);
  EXPECT_EQ(Graphics::Get().Width(), 300);
  EXPECT_EQ(Graphics::Get().Height(), 400);
  EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 0}).x, 150, 1e-3);
  Graphics::Get().Render(world_);
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(Graphics::Get().ReadPixels(px, w, h));
  EXPECT_EQ(w, 300);
  EXPECT_EQ(h, 400);
  ASSERT_EQ(px.size(), 300u * 400u * 4u);
  EXPECT_GT(px[1], 200);  // cleared to green
}

TEST_F(GraphicsTest, TopRowComesFirstInReadBack) {
  auto* cam = AddCamera(Color(0, 0, 0, 1));
  cam->orthographic = true;
  cam->orthographicSize = 1;
  // A white quad over the upper half of the view only.
  Node* q = world_.CreateNode("q");
  q->SetLocalPosition({0, 0.5f, 0});
  q->SetLocalScale({4, 1, 1});
  auto m = Material::Create("Unlit");
  q->AddComponent<MeshRenderer>(MeshFactory::Quad(1.0f), m);
  Graphics::Get().Render(world_);
  Image img;
  ASSERT_TRUE(Graphics::Get().ReadImage(img));
  EXPECT_GT(img.at(270, 10)[0], 200) << "first rows are the top of the screen";
  EXPECT_LT(img.at(270, 950)[0], 30);
}

TEST(GraphicsNullTest, NullRendererRunsWithoutGL) {
  Graphics& g = Graphics::Get();
  GraphicsOptions o;
  o.nullRenderer = true;
  o.width = 320;
  o.height = 480;
  ASSERT_TRUE(g.Init(o));
  EXPECT_FALSE(g.hasGL());
  World world;
  auto* cam = world.CreateNode("cam")->AddComponent<Camera>();
  world.CreateNode("p")->AddComponent<MeshRenderer>(MeshFactory::Shared("Sphere"), Material::Create("Gas"));
  g.Render(world);  // nothing to draw into, nothing fails
  g.SetWindowSize(100, 200);
  EXPECT_EQ(cam->pixelWidth(), 100);
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  EXPECT_FALSE(g.ReadPixels(px, w, h));
  EXPECT_FALSE(g.SaveScreenshotPng(gfxtest::OutputPath("never.png")));
  g.Shutdown();
}

}  // namespace
