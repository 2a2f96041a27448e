/*
 * Builds the node trees of the three star bodies. Each builder starts from BuildBodySkeleton,
 * hangs the picture under the returned image node, then adds controllers to the root and points
 * them at the parts just made. The damage sphere comes last, under a node whose scale it shares,
 * so its radius is written in that node's units. Meshes held in function-local statics are built
 * once and shared by later bodies.
 */
#include "simulation/StarTemplates.h"

#include <memory>

#include "engine/Layers.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/MeshFactory.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/ParticleSystem.h"
#include "engine/gfx/TextureLibrary.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "simulation/BlackHoleControl.h"
#include "simulation/BlackHoleSystem.h"
#include "simulation/DamageField.h"
#include "simulation/GravityField.h"
#include "simulation/NeutronStarBeam.h"
#include "simulation/NeutronStarControl.h"
#include "simulation/NeutronStarSystem.h"
#include "simulation/PlanetSystem.h"
#include "simulation/SimulationTemplates.h"
#include "simulation/SunControl.h"

using engine::Node;
using engine::gfx::Gradient;
using engine::gfx::Material;
using engine::gfx::MeshFactory;
using engine::gfx::MeshRenderer;
using engine::gfx::ParticleSystem;
using engine::gfx::TextureLibrary;

namespace SimulationTemplates {
namespace {

// Built on the first call and shared afterwards, so a change to this mesh would show on every body
// using it.
std::shared_ptr<engine::gfx::Mesh> UnitSphere() {
  static const auto mesh = MeshFactory::Sphere(1.0f, 40, 20);
  return mesh;
}

// A particle system on its own child node, additive, not started until the controller shows it.
ParticleSystem* AddParticles(Node* parent, const char* name, std::shared_ptr<engine::gfx::Texture> texture) {
  Node* n = parent->AddChild(name);
  auto* ps = n->AddComponent<ParticleSystem>();
  ps->main.playOnAwake = true;
  ps->main.loop = true;
  if (texture) ps->material()->SetTexture("_MainTex", std::move(texture));
  return ps;
}

// White throughout, with alpha rising from 0 to `peak` at 30% of the lifetime and back to 0 at the
// end. A particle living 2 s is brightest at 0.6 s. Starting and ending at 0 keeps particles from
// popping in and out.
Gradient FadeInOut(float peak) {
  Gradient g;
  g.colorKeys = {{engine::Color(1, 1, 1), 0}, {engine::Color(1, 1, 1), 1}};
  g.alphaKeys = {{0, 0}, {peak, 0.3f}, {0, 1}};
  return g;
}

// The damage volume: a sphere of `radius` in the local units of `parent`.
void AddDamageField(Node* parent, PlanetSystem* planet, float radius) {
  Node* n = parent->AddChild("DamageField");
  // The volume shares the layer of the gravity fields, so a change to that layer's collision rules
  // affects damage as well.
  n->AddComponent<engine::physics::SphereCollider>(radius)->SetCollisionLayer(
      engine::Layers::NameToLayer(GravityField::kCollisionLayer));
  n->AddComponent<DamageField>()->myPlanet = planet;
}

Node* BuildSun(Node* parent) {
  Node* img = nullptr;
  Node* root = BuildBodySkeleton(parent, "Sun", true, &img);
  // The skeleton has already put PlanetSystem on the root; the damage volume needs it to know its
  // owner.
  auto* planet = root->GetComponent<PlanetSystem>();

  // The surface: a unit-diameter sphere scaled to 2 r by the controller.
  auto* surface = img->AddComponent<MeshRenderer>(MeshFactory::Shared("Sphere"), Material::Create("Star"));
  surface->material()->SetTexture("_MainTex", TextureLibrary::Get().starSheet());

  // Sizes are in the sphere's units (scaled by 2 r together with the surface).
  ParticleSystem* glow = AddParticles(img, "Glow", TextureLibrary::Get().glow());
  // A point source with zero speed keeps the glow centred on the star. At 5 particles a second
  // living about 1.9 s, some 9 or 10 overlap, so the halo holds steady while single particles
  // fade; the limit of 10 sits just above that.
  glow->shape.type = ParticleSystem::ShapeType::Point;
  glow->main.startSpeed = 0.0f;
  glow->main.startLifetime = {1.6f, 2.2f};
  glow->main.startSize = {2.0f, 2.5f};
  glow->main.maxParticles = 10;
  glow->emission.rateOverTime = 5;
  glow->colorOverLifetime.enabled = true;
  glow->colorOverLifetime.color = FadeInOut(0.8f);

  ParticleSystem* flares = AddParticles(img, "Flares", TextureLibrary::Get().flare());
  flares->shape.type = ParticleSystem::ShapeType::Sphere;
  // Slightly inside the surface, whose radius is 0.5 in these units, so the flares seem to rise
  // out of it. At most 40 * 1.6 = 64 are alive at once, which stays under the limit of 80.
  flares->shape.radius = 0.48f;
  flares->shape.radiusThickness = 0;
  flares->main.startSpeed = {0.03f, 0.12f};
  flares->main.startLifetime = {0.8f, 1.6f};
  flares->main.startSize = {0.12f, 0.3f};
  flares->main.startRotation = {0.0f, 360.0f};
  flares->main.maxParticles = 80;
  flares->emission.rateOverTime = 40;
  flares->sizeOverLifetime.enabled = true;
  flares->sizeOverLifetime.start = 0.6f;
  flares->sizeOverLifetime.end = 1.2f;
  flares->colorOverLifetime.enabled = true;
  flares->colorOverLifetime.color = FadeInOut(0.9f);

  ParticleSystem* big = AddParticles(img, "FlaresBig", TextureLibrary::Get().flare());
  // Fewer, larger and slower flares over the small ones. About 5 * 2 = 10 are alive on average,
  // and one living 2 s turns 60 degrees.
  big->shape.type = ParticleSystem::ShapeType::Sphere;
  big->shape.radius = 0.45f;
  big->shape.radiusThickness = 0;
  big->main.startSpeed = {0.01f, 0.05f};
  big->main.startLifetime = {1.5f, 2.5f};
  big->main.startSize = {0.45f, 0.8f};
  big->main.startRotation = {0.0f, 360.0f};
  big->main.maxParticles = 12;
  big->emission.rateOverTime = 5;
  big->rotationOverLifetime.enabled = true;
  big->rotationOverLifetime.angularVelocity = 30;
  big->colorOverLifetime.enabled = true;
  big->colorOverLifetime.color = FadeInOut(0.7f);

  auto* sun = root->AddComponent<SunControl>();
  sun->image = surface;
  sun->glow = glow;
  sun->flares = flares;
  sun->flares_big = big;
  for (auto* ps : {glow, flares, big}) ps->node()->SetActive(false);  // shown by CreateSun

  // The surface has a diameter of 1 here, hence a radius of 0.5, and 1.6 / 0.5 = 3.2. Hanging the
  // volume on the scaled image makes it grow with the star.
  AddDamageField(img, planet, 1.6f);  // 3.2 r
  return root;
}

Node* BuildNeutron(Node* parent) {
  Node* img = nullptr;
  Node* root = BuildBodySkeleton(parent, "NeutronStar", true, &img);
  auto* planet = root->GetComponent<PlanetSystem>();

  // The sphere has its own node, so scaling it leaves the glow and the beam, its siblings,
  // untouched.
  Node* sphere = img->AddChild("Sphere");
  auto* look = sphere->AddComponent<MeshRenderer>(UnitSphere(), Material::Create("Star"));
  look->material()->SetColor("_Color1", engine::Color(0.85f, 0.95f, 1.0f));
  look->material()->SetColor("_Color2", engine::Color(0.45f, 0.65f, 1.0f));

  ParticleSystem* glow = AddParticles(img, "Glow", TextureLibrary::Get().glow());
  glow->shape.type = ParticleSystem::ShapeType::Point;
  glow->main.startSpeed = 0.0f;
  glow->main.startLifetime = {0.5f, 0.9f};
  glow->main.startSize = {0.8f, 1.0f};
  glow->main.startColor = engine::Color(0.6f, 0.8f, 1.0f);
  glow->main.maxParticles = 10;
  // About 12 * 0.7 = 8 particles overlap on average, which evens out their short fades.
  glow->emission.rateOverTime = 12;
  glow->colorOverLifetime.enabled = true;
  glow->colorOverLifetime.color = FadeInOut(0.8f);

  // The beams run both ways along the beam node's x axis and sweep round as the star spins.
  Node* beamNode = img->AddChild("Beam");
  auto* beam = beamNode->AddComponent<NeutronStarBeam>();
  // The 20 units along x match the two rods of 10 laid end to end, so one collider serves both
  // beams.
  beam->hitCollider = beamNode->AddComponent<engine::physics::BoxCollider>(glm::vec3(20, 0.6f, 0.6f));
  static const auto rod = MeshFactory::Rod(0.12f, 10.0f, 12);
  for (int i = 0; i < 2; ++i) {
    Node* b = beamNode->AddChild(i == 0 ? "Beam0" : "Beam1");
    b->SetLocalEulerAngles({0, 0, i == 0 ? 90.0f : -90.0f});  // the rod's +y along -x / +x
    b->AddComponent<MeshRenderer>(rod, Material::Create("Beam"));
    beam->beamImage[i] = b;
    // The end points are empty nodes that start at the beam node's origin.
    beam->endPoint[i] = beamNode->AddChild(i == 0 ? "End0" : "End1");
  }

  auto* control = root->AddComponent<NeutronStarControl>();
  control->image = sphere;
  control->beam = beam;
  control->glow = glow;
  auto* system = root->AddComponent<NeutronStarSystem>();
  system->myPlanet = planet;
  system->control = control;
  // Bind comes after both pointers are set and after the control has its parts; keep that order
  // when adding fields.
  system->Bind();

  // Placed under the sphere rather than the image node, so it follows the star's size. The sphere
  // mesh has radius 1, which makes 8 units equal 8 r.
  AddDamageField(sphere, planet, 8.0f);  // 8 r
  return root;
}

Node* BuildBlackHole(Node* parent) {
  Node* img = nullptr;
  // The root gets no rotation of its own; the controller receives the disc as its rotateImage
  // instead.
  Node* root = BuildBodySkeleton(parent, "BlackHole", false, &img);
  auto* planet = root->GetComponent<PlanetSystem>();

  // The picture is sized for radius 0.3 at scale 1: its dark shadow (0.42 of the half width)
  // covers the body volume.
  Node* picture = img->AddChild("Picture");
  // Half of 1.5 is 0.75, and 0.42 of that is 0.315, just over the body's 0.3. Changing the quad's
  // size means checking this again, along with the damage radius below.
  static const auto quad = MeshFactory::Quad(1.5f);
  auto* hole = picture->AddComponent<MeshRenderer>(quad, Material::Create("BlackHole"));
  hole->material()->SetTexture("_MainTex", TextureLibrary::Get().blackHole());
  // A later queue draws the hole after ordinary transparent objects, so it covers them.
  hole->material()->renderQueue = engine::gfx::RenderQueue::kTransparent + 10;
  Node* disc = picture->AddChild("Accretion");
  // The small offset keeps the disc out of the picture's plane, where the two quads would compete
  // for the same depth.
  disc->SetLocalPosition({0, 0, -0.001f});
  static const auto discQuad = MeshFactory::Quad(2.4f);
  auto* accretion = disc->AddComponent<MeshRenderer>(discQuad, Material::Create("Accretion"));
  accretion->material()->SetTexture("_MainTex", TextureLibrary::Get().accretion());

  auto* control = root->AddComponent<BlackHoleControl>();
  control->image = picture;
  control->rotateImage = disc;
  auto* system = root->AddComponent<BlackHoleSystem>();
  system->planet = planet;

  // In the picture's units the body's radius is 0.3, and 1.5 / 0.3 = 5.
  AddDamageField(picture, planet, 1.5f);  // 5 r
  return root;
}

}  // namespace

Prefab SunModel() { return {"Sun", BuildSun}; }
Prefab NeutronModel() { return {"NeutronStar", BuildNeutron}; }
Prefab BlackHoleModel() { return {"BlackHole", BuildBlackHole}; }

}  // namespace SimulationTemplates
