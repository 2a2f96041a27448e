/*
 * Renders small scenes and judges them by the pixels read back and the renderer's counters. A test
 * fills its own world, renders it through the shared Graphics object, then reads the frame;
 * several compare two renderings that should look alike. Counters and pixels are read right after
 * the render they describe, since the next render replaces them. Graphics outlives each fixture
 * test, so the window size and renderer switches carry over unless put back. The last test stands
 * outside the fixture and starts Graphics itself without GL.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GfxTestUtil.h"
#include "engine/Node.h"
#include "engine/World.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/LineRenderer.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Mesh.h"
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
  // Graphics is started once for the whole suite, so a 300 x 400 window left behind would shift
  // the pixel positions that other tests write for 540 x 960.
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
  // The overlay holds calls by reference, so it must be gone before this test returns. Removing it
  // between two renders also shows that removal works: the count stays at 1.
  Graphics::Get().RemoveOverlay(id);
  Graphics::Get().Render(world_);
  EXPECT_EQ(calls, 1);
  Image img;
  ASSERT_TRUE(Graphics::Get().ReadImage(img));
  // The 20 x 20 sprite centred on (50, 60) covers x 40 to 60 and y 50 to 70. So (58, 68) lies just
  // inside its corner and (75, 60) is plain background.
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
  // Asked before any render: the resize itself must reach the camera, whose centre moves from 270
  // to 300 / 2 = 150.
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
  // One unit high and centred on 0.5, the quad spans y 0 to 1 of a view that runs from -1 to 1.
  q->SetLocalPosition({0, 0.5f, 0});
  q->SetLocalScale({4, 1, 1});
  auto m = Material::Create("Unlit");
  q->AddComponent<MeshRenderer>(MeshFactory::Quad(1.0f), m);
  Graphics::Get().Render(world_);
  Image img;
  ASSERT_TRUE(Graphics::Get().ReadImage(img));
  // Image::at counts rows from the top, so it is used directly here; PixelAt flips y and would
  // hide the order being tested.
  EXPECT_GT(img.at(270, 10)[0], 200) << "first rows are the top of the screen";
  EXPECT_LT(img.at(270, 950)[0], 30);
}

// Alike items drawn together (copies of a mesh as instances, lines and particles merged) give
// the picture of one draw each: every body has its own sun, so a copy lit by another's would show.
TEST_F(GraphicsTest, BatchedDrawsGiveThePictureOfOneDrawEach) {
  // Moved back from -10 so that the outer columns, at x = -3.3 and 3.3 with orbits of radius 1.2,
  // fit the narrow width of the view.
  AddCamera(Color(0, 0, 0, 1))->node()->SetLocalPosition({0, 0, -14});
  auto sphere = MeshFactory::Sphere(0.5f, 48, 24);
  auto ring = MeshFactory::Ring(0.6f, 1.0f);
  for (int i = 0; i < 12; ++i) {
    Node* n = world_.CreateNode("body");
    n->SetLocalPosition({(i % 4 - 1.5f) * 2.2f, (i / 4 - 1.0f) * 2.6f, 0});
    n->SetLocalScale(0.8f + 0.05f * i);
    auto m = Material::Create(i % 2 ? "Rock" : "Gas");
    // The offset from the body changes with i, so neighbours are lit from different sides and a
    // mixed-up instance changes the shading.
    m->SetVector("_Sun", glm::vec4(n->LocalPosition() + glm::vec3(i % 3 - 1, i % 2 ? 4 : -4, -3), 0));
    n->AddComponent<MeshRenderer>(sphere, m);
    if (i % 3 == 0) {
      Node* r = n->AddChild("ring");
      r->SetLocalEulerAngles({60, 0, 15.0f * i});
      r->SetLocalScale(1.6f);
      r->AddComponent<MeshRenderer>(ring, Material::Create("Ring"));
    }
    auto* line = n->AddChild("orbit")->AddComponent<LineRenderer>();
    std::vector<glm::vec3> pts;
    // 90 steps of 0.0698 radians make about one full turn; the last point stops a step short and
    // loop closes the gap.
    for (int k = 0; k < 90; ++k) pts.push_back(n->LocalPosition() + glm::vec3(std::sin(k * 0.0698f), std::cos(k * 0.0698f), 0) * 1.2f);
    line->SetPositions(pts);
    line->loop = true;
    line->startWidth = 0.05f;
  }
  auto& r = Graphics::Get().renderer();
  Image one, batched;
  r.batchDraws = false;
  Graphics::Get().Render(world_);
  const int separate = r.stats().drawCalls;
  ASSERT_TRUE(Graphics::Get().ReadImage(one));
  // Batching stays on from here, which is also the state later tests in the suite find.
  r.batchDraws = true;
  Graphics::Get().Render(world_);
  const int together = r.stats().drawCalls;
  ASSERT_TRUE(Graphics::Get().ReadImage(batched));
  // There are 12 spheres, 4 rings and 12 lines. At one draw for each of these 28 items, batching
  // has to get down to 6 draws or fewer.
  EXPECT_LT(together * 4, separate) << together << " draws for " << separate << " items";
  int off = 0, lit = 0;
  for (int y = 0; y < one.height(); ++y)
    for (int x = 0; x < one.width(); ++x) {
      const Rgba a = PixelAt(one, x, y), b = PixelAt(batched, x, y);
      // The difference is summed over red, green and blue, so up to 6 levels in total pass as
      // rounding.
      off += gfxtest::Difference(a, b) > 6;
      lit += a.r + a.g + a.b > 60;
    }
  // Two black pictures would also match, so enough lit pixels are required before the comparison
  // means anything.
  EXPECT_GT(lit, 20000) << "the bodies are on screen";
  EXPECT_EQ(off, 0);
}

// A two-sided face drawn by a back-culling material: seen from either side it shows, lit on the
// side in view, as a face with a back-facing copy would be.
TEST_F(GraphicsTest, TwoSidedFaceShowsLitFromBothSides) {
  auto face = [](bool withBackCopy) {
    auto m = std::make_shared<Mesh>("face");
    const glm::vec3 a(-2, -2, 0), b(0, 2, 0), c(2, -2, 0), n(0, 0, -1);
    m->vertices() = {{a, n, {0, 0}, glm::vec4(1)}, {b, n, {1, 0}, glm::vec4(1)}, {c, n, {0, 1}, glm::vec4(1)}};
    m->indices() = {0, 1, 2};
    if (withBackCopy) {
      // The copy lists a, c, b instead of a, b, c: the reversed winding lets it survive back-face
      // culling from behind, and the negated normal lights it from that side.
      m->vertices().insert(m->vertices().end(), {{a, -n, {0, 0}, glm::vec4(1)}, {c, -n, {0, 1}, glm::vec4(1)}, {b, -n, {1, 0}, glm::vec4(1)}});
      m->indices().insert(m->indices().end(), {3, 4, 5});
    } else {
      m->SetTwoSided(true);
    }
    m->MarkChanged();
    return m;
  };
  auto* cam = AddCamera(Color(0, 0, 0, 1));
  Node* n = world_.CreateNode("face");
  auto mat = Material::Create("Standard");
  auto* mr = n->AddComponent<MeshRenderer>(face(true), mat);
  const struct {
    const char* side;
    float z;
  } views[] = {{"front", -10}, {"back", 10}};
  for (const auto& v : views) {
    SCOPED_TRACE(v.side);
    cam->node()->SetLocalPosition({0, 0, v.z});
    // An unturned camera looks along +z, so from z = 10 it needs half a turn about y to face the
    // triangle.
    cam->node()->SetLocalEulerAngles({0, v.z > 0 ? 180.0f : 0.0f, 0});
    // The sun beside the camera: the side in view is the lit one.
    mat->SetVector("_Sun", glm::vec4(3, 2, v.z, 0));
    Image copies, twoSided;
    mr->SetMesh(face(true));
    Graphics::Get().Render(world_);
    ASSERT_TRUE(Graphics::Get().ReadImage(copies));
    mr->SetMesh(face(false));
    Graphics::Get().Render(world_);
    ASSERT_TRUE(Graphics::Get().ReadImage(twoSided));
    // Belongs to the two-sided render just above. A count of 1 shows that the back is not drawn by
    // adding a second triangle.
    EXPECT_EQ(Graphics::Get().renderer().stats().triangles, 1);
    const Rgba mid = PixelAt(twoSided, 270, 470);
    EXPECT_GT(mid.r + mid.g + mid.b, 300) << "shown and lit";
    int off = 0;
    for (int y = 0; y < twoSided.height(); y += 2)
      for (int x = 0; x < twoSided.width(); x += 2) off += gfxtest::Difference(PixelAt(copies, x, y), PixelAt(twoSided, x, y)) > 6;
    EXPECT_EQ(off, 0);
  }
}

// A mesh that skips its tiny faces gives the same picture: only faces that could not colour a
// pixel are left out.
TEST_F(GraphicsTest, SkippingTinyFacesKeepsThePicture) {
  AddCamera(Color(0, 0, 0, 1));
  // Faces from a tenth of a pixel to a few pixels across, scattered over the view (the camera
  // sees about 0.006 units per pixel at this distance), and one corner behind the camera.
  auto mesh = std::make_shared<Mesh>("dust");
  std::uint32_t seed = 7;
  // A fixed seed with unsigned wrap-around repeats the same sequence on each run. The top 24 bits
  // divided by 2^24 fit a float exactly and stay below 1.
  auto rnd = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / 16777216.0f;
  };
  for (int i = 0; i < 3000; ++i) {
    const glm::vec3 at((rnd() - 0.5f) * 3.0f, (rnd() - 0.5f) * 5.0f, rnd() * 2.0f);
    // Multiplying two random numbers favours small results, so sizes run from 0.0006 to about 0.02
    // with most near the low end.
    const float size = 0.0006f + 0.02f * rnd() * rnd();
    const auto base = static_cast<std::uint32_t>(mesh->vertices().size());
    for (const glm::vec3 d : {glm::vec3(0, 0, 0), glm::vec3(size, size * 0.3f, 0), glm::vec3(size * 0.2f, size, 0)})
      mesh->vertices().push_back({at + d, {0, 0, -1}, {0, 0}, glm::vec4(1)});
    mesh->indices().insert(mesh->indices().end(), {base, base + 1, base + 2});
  }
  const auto base = static_cast<std::uint32_t>(mesh->vertices().size());
  // The third corner, at z = -20, is behind the camera at -10, where a projected size means
  // nothing. Such a face must be kept, not judged tiny.
  for (const glm::vec3 p : {glm::vec3(-1, -1, 1), glm::vec3(0, 1, 1), glm::vec3(0.3f, 0, -20)})
    mesh->vertices().push_back({p, {0, 0, -1}, {0, 0}, glm::vec4(1)});
  mesh->indices().insert(mesh->indices().end(), {base, base + 2, base + 1});
  mesh->MarkChanged();
  auto mat = Material::Create("Unlit");
  // With culling off, winding plays no part, so a face missing from the picture can only be due to
  // skipping.
  mat->cull = CullMode::None;
  world_.CreateNode("dust")->AddComponent<MeshRenderer>(mesh, mat);
  Image all, some;
  Graphics::Get().Render(world_);
  ASSERT_TRUE(Graphics::Get().ReadImage(all));
  mesh->SetSkipTinyFaces(true);
  Graphics::Get().Render(world_);
  ASSERT_TRUE(Graphics::Get().ReadImage(some));
  const long drawn = Graphics::Get().renderer().stats().triangles;
  EXPECT_LT(drawn, 2000) << "most faces are left out";
  EXPECT_GT(drawn, 100);
  int lit = 0, off = 0;
  for (int y = 0; y < all.height(); ++y)
    for (int x = 0; x < all.width(); ++x) {
      lit += PixelAt(all, x, y).r > 100;
      // No tolerance here, unlike the batching test: a skipped face should not have touched a
      // single pixel.
      off += gfxtest::Difference(PixelAt(all, x, y), PixelAt(some, x, y)) != 0;
    }
  EXPECT_GT(lit, 1000);
  EXPECT_EQ(off, 0);
  // Drawing every face again still works: the mesh keeps its own faces.
  mesh->SetSkipTinyFaces(false);
  Graphics::Get().Render(world_);
  // The 3000 scattered faces plus the one that reaches behind the camera.
  EXPECT_EQ(Graphics::Get().renderer().stats().triangles, 3001);
}

// A plain TEST, because the GLTest fixture would start a real context. It therefore has to pair
// its own Init with Shutdown.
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
  // Window size still reaches the cameras without GL, so code that works in screen coordinates
  // keeps working.
  EXPECT_EQ(cam->pixelWidth(), 100);
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  // With no frame to read, both calls must report failure instead of handing back an empty picture
  // as a success.
  EXPECT_FALSE(g.ReadPixels(px, w, h));
  EXPECT_FALSE(g.SaveScreenshotPng(gfxtest::OutputPath("never.png")));
  g.Shutdown();
}

}  // namespace
