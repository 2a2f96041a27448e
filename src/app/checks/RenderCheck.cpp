/*
 * Builds one scene that puts the renderer's features side by side: shaded spheres, a ring, beams,
 * flat images, an orbit line, particles, a point light and two layered cameras. BuildRenderCheck
 * creates the root and the cameras, then hands the root to one builder per body, which hangs its
 * own subtree at a position from RenderCheckLayout. Motion comes from two small components, Spin
 * and SheetAnimator, driven by Time::deltaTime. At the end the particle systems, which have fixed
 * seeds, are run forward in fixed steps, so the first frame is already filled.
 */
#include "app/checks/RenderCheck.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/Layers.h"
#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/LineRenderer.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/MeshFactory.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/ParticleSystem.h"
#include "engine/gfx/PointLight.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/gfx/TextureLibrary.h"

using namespace engine;
using namespace engine::gfx;

namespace {

using L = RenderCheckLayout;
// A light in front of the scene, up and to the left, so every body shows a lit crescent edge.
constexpr glm::vec4 kSun{-9.0f, 9.0f, -9.0f, 0.0f};

// Turns its node about a local axis.
class Spin : public Component {
 public:
  Spin(glm::vec3 axis, float degreesPerSecond) : axis_(axis), speed_(degreesPerSecond) {}
  // The speed is scaled by the frame time, so the turn rate does not depend on the frame rate.
  // Space::Self makes the axis lean with the parent nodes.
  void Update() override { node()->Rotate(axis_, speed_ * Time::deltaTime, Space::Self); }

 private:
  glm::vec3 axis_;
  float speed_;
};

// Steps the star's surface through the 8x8 sheet, left to right, top row first.
class SheetAnimator : public Component {
 public:
  SheetAnimator(std::shared_ptr<Material> m, float fps) : material_(std::move(m)), fps_(fps) {}
  void Update() override {
    acc_ += Time::deltaTime;
    const int cols = TextureLibrary::kStarSheetColumns, rows = TextureLibrary::kStarSheetRows;
    // A loop, not a single test, so a long frame advances several cells, and the remainder carries
    // over. At 12 fps a frame of 0.2 s makes two steps and leaves about 0.033 s in acc_.
    while (acc_ >= 1.0f / fps_) {
      acc_ -= 1.0f / fps_;
      index_ = (index_ + 1) % (cols * rows);
    }
    int b = index_ / cols;
    // The offset names the cell's lower left corner, with v counted from the bottom, hence 1 -
    // 1/rows for the top row. With 8 columns and rows, index 10 is row 1, column 2: u = 10/8 - 1 =
    // 0.25 and v = 1 - 0.125 - 0.125 = 0.75.
    material_->SetTextureOffset("_MainTex", {static_cast<float>(index_) / cols - b, 1.0f - 1.0f / rows - static_cast<float>(b) / rows});
  }

 private:
  std::shared_ptr<Material> material_;
  float fps_;
  float acc_ = 0;
  int index_ = 0;
};

// The callers share one mesh of radius 1, so the node's scale is the radius itself. Children added
// to the returned node would inherit that scale.
Node* Sphere(Node* parent, const std::string& name, std::shared_ptr<Material> m, float radius) {
  static auto unit = MeshFactory::Sphere(1.0f, 64, 32);
  Node* n = parent->AddChild(name);
  n->SetLocalScale(radius);
  n->AddComponent<MeshRenderer>(unit, std::move(m));
  return n;
}

// The particles are born at one point with no speed, so they lie on top of each other as a soft
// halo. At a rate of 3 and a life of 2 s about 6 overlap, well under the cap of 12, which hides
// the single births and deaths.
ParticleSystem* Glow(Node* at, Color c, float size, float rate) {
  Node* n = at->AddChild("glow");
  auto* ps = n->AddComponent<ParticleSystem>();
  ps->main.startLifetime = MinMaxCurve(2.0f);
  ps->main.startSpeed = MinMaxCurve(0.0f);
  ps->main.startSize = MinMaxCurve(size * 0.95f, size * 1.05f);
  ps->main.startColor = c;
  ps->main.maxParticles = 12;
  ps->shape.type = ParticleSystem::ShapeType::Point;
  ps->emission.rateOverTime = rate;
  ps->colorOverLifetime.enabled = true;
  // The pairs are value, then time: alpha rises to 0.55 by 40% of the life, holds until 60% and
  // fades to 0 at the end.
  ps->colorOverLifetime.color.alphaKeys = {{0.0f, 0.0f}, {0.55f, 0.4f}, {0.55f, 0.6f}, {0.0f, 1.0f}};
  ps->SetRandomSeed(7);
  return ps;
}

ParticleSystem* Flares(Node* at, const std::string& name, Color c, float radius, MinMaxCurve size, float rate,
                       float life, uint32_t seed) {
  Node* n = at->AddChild(name);
  auto* ps = n->AddComponent<ParticleSystem>();
  ps->main.startLifetime = MinMaxCurve(life * 0.7f, life);
  ps->main.startSpeed = MinMaxCurve(0.05f, 0.2f);
  ps->main.startSize = size;
  ps->main.startRotation = MinMaxCurve(0.0f, 360.0f);
  ps->main.startColor = c;
  ps->main.maxParticles = 60;
  ps->shape.type = ParticleSystem::ShapeType::Sphere;
  ps->shape.radius = radius;
  ps->shape.radiusThickness = 0.0f;
  ps->emission.rateOverTime = rate;
  ps->rotationOverLifetime.enabled = true;
  ps->rotationOverLifetime.angularVelocity = 20.0f;
  ps->colorOverLifetime.enabled = true;
  ps->colorOverLifetime.color.colorKeys = {{Color(1, 1, 1), 0.0f}, {Color(1, 0.85f, 0.6f), 0.6f}, {Color(1, 0.6f, 0.4f), 1.0f}};
  // Alpha starts and ends at 0, so flares neither pop in nor vanish abruptly; the peak comes
  // early, at a quarter of the life.
  ps->colorOverLifetime.color.alphaKeys = {{0.0f, 0.0f}, {0.9f, 0.25f}, {0.0f, 1.0f}};
  ps->SetMaterial(Material::Create("Particle"));
  ps->material()->SetTexture("_MainTex", TextureLibrary::Get().flare());
  ps->SetRandomSeed(seed);
  return ps;
}

void BuildStar(Node* root) {
  Node* star = root->AddChild("Star");
  star->SetLocalPosition(L::kStar);
  // Palette row 18: main, sub and effect colours.
  const Color mainC(0.846f, 0.293f, 0.131f), subC(0.941f, 0.921f, 0.215f), effect(0.603f, 0.581f, 0.284f);
  const float r = 0.95f;
  Glow(star, effect, 2 * r * 3.2f, 3.0f);
  auto m = Material::Create("Star");
  m->SetColor("_Color1", subC);
  m->SetColor("_Color2", mainC);
  // The lean sits on a node of its own, so Image can spin about its local y axis while that axis
  // stays tilted.
  Node* tilt = star->AddChild("Tilt");
  tilt->SetLocalEulerAngles({20, 0, 10});
  Node* image = Sphere(tilt, "Image", m, r);
  // The animator gets the same material the sphere is drawn with; moving the texture offset of
  // another one would change nothing on screen.
  image->AddComponent<SheetAnimator>(m, 12.0f);
  image->AddComponent<Spin>(glm::vec3(0, 1, 0), 6.0f);
  // Both flare radii are a little smaller than the star's, so the flares emerge from beneath its
  // surface. The second set has fewer, larger and longer-lived ones.
  Flares(star, "flares", effect, r * 0.95f, MinMaxCurve(0.35f * r, 0.8f * r), 14, 1.6f, 11);
  Flares(star, "flares_big", effect, r * 0.9f, MinMaxCurve(1.3f * r, 2.1f * r), 2.5f, 2.6f, 12);
}

void BuildNeutron(Node* root) {
  Node* ns = root->AddChild("NeutronStar");
  ns->SetLocalPosition(L::kNeutron);
  const float r = 0.32f;
  const Color beamColor(0.35f, 0.9f, 0.95f, 0.3f);
  Glow(ns, Color(0.5f, 0.8f, 1.0f), 4 * r * 1.6f, 3.0f);
  auto m = Material::Create("Star");
  m->SetColor("_Color1", Color(0.85f, 0.95f, 1.0f));
  m->SetColor("_Color2", Color(0.3f, 0.55f, 1.0f));
  Node* image = Sphere(ns, "Image", m, r);
  image->AddComponent<SheetAnimator>(m, 24.0f);
  Node* beam = ns->AddChild("Beam");
  beam->SetLocalEulerAngles({0, 0, 28});
  // The spin turns the whole beam node, so both rods sweep round together and stay opposite each
  // other. The lean of 28 degrees set above tilts the plane they sweep.
  beam->AddComponent<Spin>(glm::vec3(0, 1, 0), 40.0f);
  static auto rod = MeshFactory::Rod(0.5f, 1.0f, 24);
  const float length = 1.6f;
  for (int i = 0; i < 2; ++i) {
    Node* b = beam->AddChild(i == 0 ? "beam0" : "beam1");
    auto bm = Material::Create("Beam");
    bm->SetColor("_Color", beamColor);
    b->AddComponent<MeshRenderer>(rod, bm);
    // The rod runs along local +y; turn it onto -x (beam 0) or +x (beam 1).
    b->SetLocalEulerAngles({0, 0, i == 0 ? 90.0f : -90.0f});
    // Puts the rod's origin on the star's surface, 0.32 from the centre, on the side it points to.
    b->SetLocalPosition({i == 0 ? -r : r, 0, 0});
    // Scale applies before rotation, so the length goes on y, the rod's own axis, although the
    // beam ends up along x.
    b->SetLocalScale({0.22f, length, 0.22f});
  }
}

// Makes a new material on each call, so the two gas planets can differ in colour and texture. The
// light vector is the one the ring, the rock planet and the satellite use, which keeps their lit
// sides in agreement.
std::shared_ptr<Material> GasMaterial(int tex, Color main, Color ground, Color emission, float scale, float bright,
                                      float level) {
  auto m = Material::Create("Gas");
  m->SetTexture("_MainTex", TextureLibrary::Get().gas(tex));
  m->SetColor("_Color", main);
  m->SetColor("_GroundColor", ground);
  m->SetColor("_Emission", emission);
  m->SetFloat("_MainColorScale", scale);
  m->SetFloat("_Brightness", bright);
  m->SetFloat("_EmissionLevel", level);
  m->SetVector("_Sun", kSun);
  return m;
}

void BuildGas(Node* root) {
  Node* gas = root->AddChild("GasPlanet");
  gas->SetLocalPosition(L::kGas);
  Node* tilt = gas->AddChild("Tilt");
  tilt->SetLocalEulerAngles({18, 0, -12});
  Node* image = Sphere(tilt, "Image",
                       GasMaterial(1, Color(0.98f, 0.82f, 0.55f), Color(0.62f, 0.32f, 0.2f), Color(0.55f, 0.65f, 1.0f),
                                   1.1f, 1.05f, 0.35f),
                       1.25f);
  image->AddComponent<Spin>(glm::vec3(0, 1, 0), 12.0f);
}

void BuildRinged(Node* root) {
  Node* p = root->AddChild("RingedPlanet");
  p->SetLocalPosition(L::kRinged);
  Node* tilt = p->AddChild("Tilt");
  tilt->SetLocalEulerAngles({10, 0, 8});
  Sphere(tilt, "Image",
         GasMaterial(0, Color(0.62f, 0.85f, 0.98f), Color(0.22f, 0.32f, 0.62f), Color(0.6f, 0.9f, 1.0f), 1.0f, 1.0f,
                     0.3f),
         0.85f);
  Node* ring = p->AddChild("Ring");
  // The ring hangs from the planet's node, not from Tilt, so its angle is independent of the
  // sphere's.
  ring->SetLocalEulerAngles({-24, 0, 14});
  static auto ringMesh = MeshFactory::Ring(0.55f, 1.0f, 128);
  // The mesh has an outer radius of 1, so the scale is the ring's outer radius and the inner edge
  // lies at 0.55 of it.
  ring->SetLocalScale(L::kRingOuter);
  auto rm = Material::Create("Ring");
  rm->SetColor("_Color", Color(0.98f, 0.88f, 0.7f, 1.0f));
  rm->SetColor("_GroundColor", Color(0.55f, 0.42f, 0.35f));
  rm->SetFloat("_MainColorScale", 1.1f);
  rm->SetFloat("_Brightness", 0.8f);
  rm->SetVector("_Sun", kSun);
  ring->AddComponent<MeshRenderer>(ringMesh, rm);
}

void BuildRock(Node* root) {
  Node* p = root->AddChild("RockPlanet");
  p->SetLocalPosition(L::kRock);
  Node* tilt = p->AddChild("Tilt");
  tilt->SetLocalEulerAngles({-15, 0, 20});
  auto m = Material::Create("Rock");
  m->SetTexture("_TopMask", TextureLibrary::Get().rockMask(0));
  m->SetTexture("_MainTex", TextureLibrary::Get().rock(0));
  m->SetFloat("_MainSize", 0.7f);
  m->SetColor("_Color", Color(0.42f, 0.68f, 0.36f));
  m->SetColor("_GroundColor", Color(0.66f, 0.5f, 0.34f));
  m->SetFloat("_ColorShift", 0.5f);
  m->SetColor("_Emission", Color(1.0f, 0.6f, 0.2f));
  m->SetColor("_EmissionDeep", Color(0.75f, 0.12f, 0.05f));
  m->SetFloat("_EmissionLevel", 0.4f);
  m->SetVector("_Sun", kSun);
  Node* image = Sphere(tilt, "Image", m, 1.1f);
  image->AddComponent<Spin>(glm::vec3(0, 1, 0), 10.0f);

  // A satellite on an orbit line around it; the orbit is tipped towards the camera.
  Node* orbit = p->AddChild("Orbit");
  orbit->SetLocalEulerAngles({-72, 0, 10});
  auto* line = orbit->AddComponent<LineRenderer>();
  std::vector<glm::vec3> pts;
  const int n = 96;
  for (int i = 0; i < n; ++i) {
    float a = glm::two_pi<float>() * i / n;
    // The line takes world positions, so the points are transformed here, and the planet's
    // position and the orbit's tilt must be set before this loop. They are computed once: moving
    // the orbit node later would not move the line. Point 24 of 96 is a quarter turn, at local
    // (kOrbitRadius, 0, 0).
    pts.push_back(orbit->TransformPoint({std::sin(a) * L::kOrbitRadius, 0, std::cos(a) * L::kOrbitRadius}));
  }
  line->SetPositions(pts);
  // The list does not repeat its first point; this closes the gap between point 95 and point 0.
  line->loop = true;
  line->startWidth = 0.05f;
  line->startColor = Color(0.55f, 0.85f, 1.0f, 0.95f);
  line->endColor = Color(0.55f, 0.85f, 1.0f, 0.35f);
  auto sm = Material::Create("Satellite");
  sm->SetColor("_Color", Color(0.78f, 0.76f, 0.72f));
  sm->SetVector("_Sun", kSun);
  Node* sat = Sphere(orbit, "Satellite", sm, 0.22f);
  float a = glm::radians(215.0f);
  // The same formula as the line's points, so the satellite sits on the line. It stays in local
  // space because the satellite is a child of the orbit node.
  sat->SetLocalPosition({std::sin(a) * L::kOrbitRadius, 0, std::cos(a) * L::kOrbitRadius});
}

void BuildBlackHole(Node* root) {
  Node* bh = root->AddChild("BlackHole");
  bh->SetLocalPosition(L::kBlackHole);
  static auto quad = MeshFactory::Quad(1.0f);
  Node* image = bh->AddChild("Image");  // faces the camera (same rotation as the camera)
  image->SetLocalScale(2.6f);
  auto hm = Material::Create("BlackHole");
  hm->SetTexture("_MainTex", TextureLibrary::Get().blackHole());
  image->AddComponent<MeshRenderer>(quad, hm);
  Node* disc = image->AddChild("RotateImage");
  // The disc inherits the image's scale: 2.6 * 1.25 makes it 3.25 across, and the offset of 0.02
  // below becomes 0.052.
  disc->SetLocalScale(1.25f);
  disc->SetLocalPosition({0, 0, 0.02f});  // just behind the shadow
  auto am = Material::Create("Accretion");
  am->SetTexture("_MainTex", TextureLibrary::Get().accretion());
  am->SetColor("_Color", Color(1.0f, 0.85f, 0.7f, 1.0f));
  disc->AddComponent<MeshRenderer>(quad, am);
  // Turning about local z keeps the disc in its own plane, so it goes on facing the camera.
  disc->AddComponent<Spin>(glm::vec3(0, 0, -1), 500.0f);
}

void BuildBurst(Node* root) {
  Node* n = root->AddChild("Burst");
  n->SetLocalPosition(L::kBurst);
  auto* ps = n->AddComponent<ParticleSystem>();
  ps->main.duration = 2.0f;
  ps->main.loop = true;
  ps->main.startLifetime = MinMaxCurve(1.2f, 2.0f);
  ps->main.startSpeed = MinMaxCurve(0.6f, 1.6f);
  ps->main.startSize = MinMaxCurve(0.12f, 0.32f);
  ps->main.startColor = Color(1.0f, 0.8f, 0.4f);
  ps->main.maxParticles = 400;
  ps->emission.rateOverTime = 0;
  // All particles come from this burst of 160 at the start of each 2 s loop. None lives longer
  // than 2 s, so one wave is gone as the next begins and the cap of 400 is not reached.
  ps->emission.bursts = {{0.0f, 160}};
  ps->shape.type = ParticleSystem::ShapeType::Sphere;
  ps->shape.radius = 0.15f;
  ps->forceOverLifetime.enabled = true;
  ps->forceOverLifetime.y = MinMaxCurve(-0.4f);
  ps->colorOverLifetime.enabled = true;
  ps->colorOverLifetime.color.colorKeys = {{Color(1, 1, 0.8f), 0.0f}, {Color(1, 0.6f, 0.2f), 0.4f}, {Color(0.8f, 0.2f, 0.1f), 1.0f}};
  ps->colorOverLifetime.color.alphaKeys = {{1.0f, 0.0f}, {0.8f, 0.5f}, {0.0f, 1.0f}};
  ps->SetRandomSeed(99);
}

void BuildSprite(Node* root) {
  Node* n = root->AddChild("Sprite");
  n->SetLocalPosition(L::kSprite);
  auto* s = n->AddComponent<SpriteRenderer>();
  s->SetSprite({"Star", TextureLibrary::Get().icon("Star"), {0, 0, 1, 1}});
  s->SetColor(Color(1.0f, 0.82f, 0.3f, 1.0f));
  s->size = {1.8f, 1.8f};
  n->AddComponent<Spin>(glm::vec3(0, 0, 1), 0.0f);
}

}  // namespace

void BuildRenderCheck(World& world) {
  Node* root = world.CreateNode("RenderCheck");
  const int hidden = Layers::NameToLayer("RenderCheckHidden");
  const int overlay = Layers::NameToLayer("RenderCheckOverlay");

  Node* camNode = root->AddChild("MainCamera");
  camNode->SetLocalPosition(L::kCamera);
  auto* cam = camNode->AddComponent<Camera>();
  cam->fieldOfView = 60;
  cam->backgroundColor = Color(0.01f, 0.012f, 0.03f, 1);
  // Leaves out two layers: the hidden probe's, which no camera draws, and the overlay's, which
  // belongs to the second camera.
  cam->cullingMask = Layers::kEverything & ~Layers::Bit(hidden) & ~Layers::Bit(overlay);
  cam->depth = 0;

  // Star field far behind.
  Node* sky = root->AddChild("StarField");
  sky->SetLocalPosition({0, 0, 40});
  sky->SetLocalScale(80.0f);
  auto skyMat = Material::Create("Unlit");
  skyMat->SetTexture("_MainTex", TextureLibrary::Get().starField());
  skyMat->SetTextureScale("_MainTex", {3, 3});
  skyMat->SetColor("_Color", Color(1, 1, 1, 0.8f));
  skyMat->renderQueue = RenderQueue::kBackground;
  sky->AddComponent<MeshRenderer>(MeshFactory::Quad(1.0f), skyMat);

  BuildStar(root);
  BuildNeutron(root);
  BuildGas(root);
  BuildRinged(root);
  BuildRock(root);
  BuildBlackHole(root);
  BuildBurst(root);
  BuildSprite(root);

  // A bright probe on a layer the main camera leaves out: it must never show.
  auto probeMat = Material::Create("Unlit");
  probeMat->SetColor("_Color", Color(1, 0, 1, 1));
  // Opaque and writing depth, the magenta sphere would be unmistakable if layer culling ever let
  // it through.
  probeMat->blend = BlendMode::Opaque;
  probeMat->depthWrite = true;
  probeMat->renderQueue = RenderQueue::kGeometry;
  Node* probe = Sphere(root, "HiddenProbe", probeMat, 0.5f);
  probe->SetLocalPosition(L::kHiddenProbe);
  probe->SetLayer(hidden);

  // The selection-marker light: a point light that tints the near side of the rock planet.
  Node* marker = root->AddChild("Marker");
  // The light is about 1.97 from the planet's centre. With a planet radius of 1.1 and a range of
  // 2.5 it reaches the near surface, about 0.87 away, but not the far side at about 3.07.
  marker->SetLocalPosition(L::kRock + glm::vec3(1.0f, 1.2f, -1.2f));
  auto* pl = marker->AddComponent<PointLight>();
  pl->color = Color(0.4f, 0.7f, 1.0f);
  pl->intensity = 0.6f;
  pl->range = 2.5f;

  // A second camera, drawn after the first: an orthographic overlay of its own layer.
  Node* uiCam = root->AddChild("OverlayCamera");
  uiCam->SetLocalPosition({100, 0, -10});
  auto* oc = uiCam->AddComponent<Camera>();
  oc->orthographic = true;
  oc->orthographicSize = 8;
  oc->depth = 1;
  // Clearing only depth keeps the first camera's picture, while nothing in that picture can hide
  // the overlay.
  oc->clearFlags = ClearFlags::Depth;
  oc->cullingMask = Layers::Bit(overlay);
  Node* badge = root->AddChild("OverlayBadge");
  badge->SetLayer(overlay);
  // Camera and badge both sit around x = 100, away from the scene; the badge is 3.6 to the right
  // of the camera's axis and 7.2 above it.
  badge->SetLocalPosition({100 + 3.6f, 7.2f, 0});
  auto* bs = badge->AddComponent<SpriteRenderer>();
  bs->SetSprite({"Check", TextureLibrary::Get().icon("Check"), {0, 0, 1, 1}});
  bs->SetColor(Color(0.4f, 1.0f, 0.5f, 0.9f));
  bs->mode = SpriteRenderer::Mode::World;
  bs->size = {0.9f, 0.9f};

  // Let the particle effects fill in, so even frame 1 shows them.
  for (auto* ps : root->GetComponentsInChildren<ParticleSystem>()) {
    // 150 steps are 2.5 s, longer than the 2 s life of a glow particle, so the halos have reached
    // their steady state. The burst gets only 0.5 s, which catches it in flight before its
    // shortest life of 1.2 s ends. The test relies on the node name given in BuildBurst.
    const int frames = ps->node()->name() == "Burst" ? 30 : 150;
    ps->Play();
    for (int i = 0; i < frames; ++i) ps->Simulate(1.0f / 60.0f);
  }
}

void RegisterRenderCheckScreen() { World::RegisterScreen("RenderCheck", BuildRenderCheck); }
