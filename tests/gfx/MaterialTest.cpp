#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Node.h"
#include "engine/World.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/DrawList.h"
#include "engine/gfx/LineRenderer.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/MeshFactory.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/Shader.h"
#include "engine/gfx/ShaderLibrary.h"
#include "engine/gfx/TextureLibrary.h"

using namespace engine;
using namespace engine::gfx;

namespace {

TEST(MaterialTest, NamedPropertiesOfEveryKind) {
  auto m = Material::Create("Rock");
  // Defaults of the shader are there from the start.
  EXPECT_TRUE(m->HasProperty("_TopMask"));
  EXPECT_GT(m->GetFloat("_MainSize"), 0.0f);
  m->SetFloat("_MainSize", 0.7f);
  m->SetColor("_Color", Color(0.1f, 0.2f, 0.3f, 0.4f));
  m->SetVector("_Sun", glm::vec4(1, 2, 3, 0));
  auto tex = TextureLibrary::Get().rockMask(2);
  m->SetTexture("_TopMask", tex);
  m->SetTextureScale("_MainTex", {0.125f, 0.125f});
  m->SetTextureOffset("_MainTex", {0.25f, 0.75f});
  EXPECT_FLOAT_EQ(m->GetFloat("_MainSize"), 0.7f);
  EXPECT_EQ(m->GetColor("_Color"), Color(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(m->GetVector("_Sun"), glm::vec4(1, 2, 3, 0));
  EXPECT_EQ(m->GetTexture("_TopMask"), tex);
  EXPECT_EQ(m->GetTextureScale("_MainTex"), glm::vec2(0.125f, 0.125f));
  EXPECT_EQ(m->GetTextureOffset("_MainTex"), glm::vec2(0.25f, 0.75f));
  // Setting the offset keeps the texture and the scale.
  EXPECT_EQ(m->GetTexture("_MainTex"), TextureLibrary::Get().rock(0));
  // Unknown names read as defaults, never fail.
  EXPECT_FLOAT_EQ(m->GetFloat("_Nope"), 0.0f);
  EXPECT_EQ(m->GetTexture("_Nope"), nullptr);
  EXPECT_EQ(m->GetTextureScale("_Nope"), glm::vec2(1, 1));
  // A clone is independent.
  auto c = m->Clone();
  c->SetFloat("_MainSize", 0.2f);
  EXPECT_FLOAT_EQ(m->GetFloat("_MainSize"), 0.7f);
  unsigned v = m->version();
  m->SetFloat("_EmissionLevel", 0.3f);
  EXPECT_NE(m->version(), v);
  // Texture, scale and offset at once by id look as the three setters leave them, on a property
  // already there and on a new one.
  for (const char* name : {"_MainTex", "_Detail"}) {
    SCOPED_TRACE(name);
    auto one = m->Clone(), three = m->Clone();
    v = one->version();
    one->SetTexture(PropertyToId(name), tex, {0.5f, 2}, {0.1f, 0.3f});
    three->SetTexture(name, tex);
    three->SetTextureScale(name, {0.5f, 2});
    three->SetTextureOffset(name, {0.1f, 0.3f});
    EXPECT_TRUE(one->SameLook(*three));
    EXPECT_EQ(one->GetTexture(name), tex);
    EXPECT_EQ(one->GetTextureOffset(name), glm::vec2(0.1f, 0.3f));
    EXPECT_NE(one->version(), v);
  }
}

TEST(MaterialTest, BuiltInShadersAndTheirBlending) {
  struct Case {
    const char* shader;
    BlendMode blend;
    bool transparent;
  };
  const Case cases[] = {{"Gas", BlendMode::Opaque, false},     {"Rock", BlendMode::Opaque, false},
                        {"Star", BlendMode::Opaque, false},    {"Satellite", BlendMode::Opaque, false},
                        {"Ring", BlendMode::Alpha, true},      {"Beam", BlendMode::Additive, true},
                        {"BlackHole", BlendMode::Alpha, true}, {"Accretion", BlendMode::Additive, true},
                        {"Sprite", BlendMode::Alpha, true},    {"Line", BlendMode::Alpha, true},
                        {"Particle", BlendMode::Additive, true}};
  for (const auto& c : cases) {
    auto m = Material::Create(c.shader);
    EXPECT_NE(m->shader(), nullptr) << c.shader;
    EXPECT_EQ(m->blend, c.blend) << c.shader;
    EXPECT_EQ(m->renderQueue >= RenderQueue::kTransparent, c.transparent) << c.shader;
  }
  EXPECT_EQ(Material::Create("NoSuchShader")->shader(), nullptr);
}

// Draw lists without GL: visibility, layers and order.
TEST(RendererTest, CollectsVisibleItemsTransparentBackToFront) {
  World world;
  Node* camNode = world.CreateNode("cam");
  camNode->SetLocalPosition({0, 0, -10});
  auto* cam = camNode->AddComponent<Camera>();
  cam->SetTargetSize(540, 960);
  auto sphere = MeshFactory::Shared("Sphere");
  auto add = [&](const char* name, glm::vec3 p, const char* shader) {
    Node* n = world.CreateNode(name);
    n->SetLocalPosition(p);
    return n->AddComponent<MeshRenderer>(sphere, Material::Create(shader));
  };
  auto* nearGlass = add("nearGlass", {0, 0, -2}, "Sprite");
  auto* farGlass = add("farGlass", {0, 0, 5}, "Sprite");
  auto* solid = add("solid", {1, 0, 0}, "Gas");
  add("behind", {0, 0, -20}, "Gas");  // behind the camera: culled
  auto* hidden = add("hidden", {0, 1, 0}, "Gas");
  hidden->node()->SetLayer(7);
  cam->cullingMask = ~Layers::Bit(7);
  auto* off = add("off", {0, -1, 0}, "Gas");
  off->SetEnabled(false);
  Renderer r;
  r.Render(world, 540, 960, false);
  const auto& items = r.lastDrawList().items();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].material, solid->material().get());
  EXPECT_EQ(items[1].material, farGlass->material().get());
  EXPECT_EQ(items[2].material, nearGlass->material().get());
  // A line with no points adds nothing.
  auto* line = world.CreateNode("line")->AddComponent<LineRenderer>();
  r.Render(world, 540, 960, false);
  EXPECT_EQ(r.lastDrawList().items().size(), 3u);
  line->SetPositions({{-1, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  line->startWidth = 0.2f;
  line->endWidth = 0.0f;
  r.Render(world, 540, 960, false);
  EXPECT_EQ(r.lastDrawList().items().size(), 4u);
  // The ribbon is as wide as asked at the start and narrows to nothing at the end (the shader
  // turns the two sides of each point towards the camera by these half widths).
  const auto& v = line->ribbon().vertices();
  ASSERT_EQ(v.size(), 6u);
  EXPECT_NEAR(v[0].uv.x, 0.1f, 1e-4);
  EXPECT_EQ(v[0].uv.y, -v[1].uv.y);
  EXPECT_NEAR(v[4].uv.x, 0.0f, 1e-4);
  // Changing a point rebuilds it; a loop adds the closing segment.
  line->loop = true;
  r.Render(world, 540, 960, false);
  EXPECT_EQ(line->ribbon().vertices().size(), 8u);
  EXPECT_EQ(line->ribbon().vertices()[6].position, glm::vec3(-1, 0, 0));
}

// The draw order: opaque queues first, grouped by shader, look and mesh; transparent ones far
// to near; screen-space items last in queue order; items alike in every respect keep the order
// they were added in.
TEST(DrawListTest, SortsByQueueShaderLookMeshAndDepthKeepingTies) {
  auto meshA = std::make_shared<Mesh>("a"), meshB = std::make_shared<Mesh>("b");
  auto gasRed = Material::Create("Gas"), gasRed2 = Material::Create("Gas"), gasBlue = Material::Create("Gas");
  gasRed->SetColor("_Color", Color(1, 0, 0));
  gasRed2->SetColor("_Color", Color(1, 0, 0));
  gasBlue->SetColor("_Color", Color(0, 0, 1));
  auto rock = Material::Create("Rock"), glass = Material::Create("Sprite"), ui = Material::Create("Sprite");
  struct Case {
    Mesh* mesh;
    Material* material;
    float depth;
    bool screen;
  };
  const std::vector<Case> added = {
      {meshA.get(), ui.get(), 0, true},        // 0: screen space, queue of a sprite
      {meshA.get(), glass.get(), 3, false},    // 1: transparent, near
      {meshB.get(), gasRed.get(), 9, false},   // 2
      {meshA.get(), rock.get(), 1, false},     // 3
      {meshA.get(), gasRed2.get(), 2, false},  // 4: looks like gasRed
      {meshA.get(), glass.get(), 8, false},    // 5: transparent, far
      {meshB.get(), gasRed.get(), 4, false},   // 6: same as 2 but for depth: a tie for opaque items
      {meshA.get(), gasBlue.get(), 5, false},  // 7
      {meshA.get(), ui.get(), 1, true},        // 8
  };
  DrawList list;
  for (const Case& c : added) list.Add({c.mesh, c.material, glm::mat4(1.0f), c.depth, c.material->renderQueue, c.screen});
  list.Sort();
  std::vector<std::size_t> order;
  for (const DrawItem& it : list.items()) {
    for (std::size_t k = 0; k < added.size(); ++k)
      if (added[k].material == it.material && added[k].mesh == it.mesh && added[k].depth == it.depth && added[k].screen == it.screenSpace)
        order.push_back(k);
  }
  ASSERT_EQ(order.size(), added.size());
  // The opaque run: one shader's items together, the red looks together with meshes grouped,
  // 2 before 6 as added; then the transparent items far first; then the screen-space ones as added.
  const std::vector<std::size_t> opaque(order.begin(), order.begin() + 5);
  const auto at = [&](std::size_t k) { return std::find(order.begin(), order.end(), k) - order.begin(); };
  EXPECT_EQ(std::count_if(opaque.begin(), opaque.end(), [&](std::size_t k) { return added[k].material->shaderName() == "Gas"; }), 4);
  EXPECT_EQ(std::abs(at(2) - at(6)), 1);
  EXPECT_LT(at(2), at(6));
  EXPECT_TRUE(std::abs(std::min(at(2), at(6)) - at(4)) == 1 || std::abs(std::max(at(2), at(6)) - at(4)) == 1)
      << "the two red looks sit side by side";
  EXPECT_EQ((std::vector<std::size_t>(order.begin() + 5, order.end())), (std::vector<std::size_t>{5, 1, 0, 8}));
}

// Distance from p to the polyline through the ribbon's centre points.
float DistanceToRibbon(const Mesh& ribbon, const glm::vec3& p) {
  float best = 1e30f;
  const auto& v = ribbon.vertices();
  for (std::size_t i = 0; i + 2 < v.size(); i += 2) {
    const glm::vec3 a = v[i].position, d = v[i + 2].position - a;
    const float u = glm::dot(d, d) > 0 ? std::clamp(glm::dot(p - a, d) / glm::dot(d, d), 0.0f, 1.0f) : 0.0f;
    best = std::min(best, glm::length(p - a - d * u));
  }
  return best;
}

// Far away a line is drawn through fewer of its points, never leaving one a quarter pixel off.
TEST(LineRendererTest, ThinnedFarAwayWithinAQuarterPixel) {
  World world;
  struct Case {
    const char* name;
    std::vector<glm::vec3> points;
    bool loop;
  } cases[] = {{"orbit", {}, true}, {"flat ellipse", {}, true}, {"zigzag", {}, false}};
  for (int i = 0; i < 360; ++i) {
    const float a = glm::radians(static_cast<float>(i));
    cases[0].points.push_back({10 * std::cos(a), 0, 10 * std::sin(a)});
    cases[1].points.push_back({30 * std::cos(a), 0, 1.5f * std::sin(a)});
  }
  for (int i = 0; i < 200; ++i) cases[2].points.push_back({0.1f * i, i % 2 ? 0.5f : 0.0f, 0});
  for (auto& c : cases) {
    auto* line = world.CreateNode(c.name)->AddComponent<LineRenderer>();
    line->SetPositions(c.points);
    line->loop = c.loop;
    const std::size_t full = line->RibbonAt(1e6f).vertexCount();
    EXPECT_EQ(full, (c.points.size() + (c.loop ? 1 : 0)) * 2) << c.name << ": every point up close";
    std::size_t fewest = full;
    auto needed = [](double ppu) { return glm::pi<double>() / std::acos(1.0 - 0.25 / (10.0 * ppu)); };
    for (float ppu = 0.05f; ppu < 200; ppu *= 1.3f) {
      const Mesh& drawn = line->RibbonAt(ppu);
      fewest = std::min(fewest, drawn.vertexCount());
      EXPECT_GE(drawn.vertexCount(), 14u) << c.name;
      float worst = 0;
      for (const glm::vec3& p : c.points) worst = std::max(worst, DistanceToRibbon(drawn, p));
      EXPECT_LE(worst * ppu, 0.25f + 1e-3f) << c.name << " at " << ppu << " px per unit";
      if (c.name == std::string("orbit") && needed(ppu) <= 180) {
        // Once every other point may go, hardly more segments than chords through the circle's
        // points need to stay within a quarter pixel of this circle of radius 10: the thinned
        // line straddles the circle, so it may skip more (every triangle of a far thin ribbon
        // costs the driver), down to the widest stride's count.
        const double segments = drawn.vertexCount() / 2.0 - 1;
        EXPECT_LE(segments, std::max(1.1 * needed(ppu) + 1, 360.0 / 32 + 1)) << "at " << ppu << " px per unit";
      }
    }
    if (c.loop) {
      EXPECT_LT(fewest, full / 8) << c.name << ": thinned when far";
    }
  }
}

// An orbit passing the camera: pieces out of view are not drawn, the near ones keep every point,
// the far ones are thinned by their own distance, and what is drawn still follows every visible
// point within a quarter pixel.
TEST(LineRendererTest, LongLinePassingTheCameraIsDrawnByPieces) {
  World world;
  Node* camNode = world.CreateNode("cam");
  auto* cam = camNode->AddComponent<Camera>();
  cam->SetTargetSize(540, 960);
  std::vector<glm::vec3> points;
  for (int i = 0; i < 360; ++i) {
    const float a = glm::radians(static_cast<float>(i));
    points.push_back({60 * std::sin(a), -1.5f, 61 - 60 * std::cos(a)});  // 1 unit in front, 1.5 below
  }
  auto* line = world.CreateNode("orbit")->AddComponent<LineRenderer>();
  line->SetPositions(points);
  line->loop = true;
  line->startWidth = 0.05f;
  Renderer r;
  r.Render(world, 540, 960, false);
  std::vector<const Mesh*> drawn;
  std::size_t drawnVertices = 0;
  for (const DrawItem& it : r.lastDrawList().items()) {
    drawn.push_back(it.mesh);
    drawnVertices += it.mesh->vertexCount();
  }
  const std::size_t pieces = 360 / 32 + 1, piece = 33 * 2;
  ASSERT_GE(drawn.size(), 2u);
  EXPECT_LT(drawn.size(), pieces) << "the pieces beside and behind the camera are left out";
  EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [&](const Mesh* m) { return m->vertexCount() == piece; }))
      << "the piece in front keeps every point";
  EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [&](const Mesh* m) { return m->vertexCount() < piece / 2; }))
      << "the far side is thinned";
  EXPECT_LT(drawnVertices, line->ribbon().vertexCount() / 2);
  const RenderView view = cam->MakeView();
  int visible = 0;
  for (const glm::vec3& p : points) {
    if (!view.SphereVisible(p, 0) || view.Depth(p) < view.camera->nearClipPlane) continue;
    ++visible;
    float best = 1e30f;
    for (const Mesh* m : drawn) best = std::min(best, DistanceToRibbon(*m, p));
    EXPECT_LE(best * view.pixelsPerUnitAtDistanceOne / view.Depth(p), 0.25f + 1e-3f) << p.x << " " << p.z;
  }
  EXPECT_GT(visible, 40);
  // Without thinning the line is drawn whole, as it always was.
  line->thinWhenFar = false;
  r.Render(world, 540, 960, false);
  ASSERT_EQ(r.lastDrawList().items().size(), 1u);
  EXPECT_EQ(r.lastDrawList().items()[0].mesh, &line->ribbon());
}

}  // namespace

#include "engine/gfx/SpriteAtlas.h"

namespace {

TEST(SpriteAtlasTest, RectanglesBecomeUvRectsWithVUp) {
  auto tex = Texture::Create("atlas", Image(200, 100));
  SpriteAtlas a;
  a.AddRect("topLeft", tex, 0, 0, 50, 25);
  const Sprite* s = a.Find("topLeft");
  ASSERT_NE(s, nullptr);
  EXPECT_FLOAT_EQ(s->uvRect.x, 0.0f);
  EXPECT_FLOAT_EQ(s->uvRect.y, 0.75f);
  EXPECT_FLOAT_EQ(s->uvRect.z, 0.25f);
  EXPECT_FLOAT_EQ(s->uvRect.w, 0.25f);
  EXPECT_EQ(a.Find("missing"), nullptr);
  auto game = SpriteAtlas::FromTextureLibrary();
  for (const char* n : {"Star", "Glow", "Check"}) EXPECT_NE(game.Find(n), nullptr) << n;
}

}  // namespace
