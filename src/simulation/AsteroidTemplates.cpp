#include "simulation/AsteroidTemplates.h"

#include <memory>
#include <string>

#include <glm/geometric.hpp>

#include "engine/Layers.h"
#include "engine/World.h"
#include "engine/gfx/LineRenderer.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/MeshFactory.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/PointLight.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/gfx/TextureLibrary.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "simulation/InitialPlanetControl.h"
#include "simulation/AsteroidBelt.h"
#include "simulation/AsteroidBody.h"
#include "simulation/SimulationTemplates.h"

using engine::Color;
using engine::Node;
using engine::gfx::Material;
using engine::gfx::MeshFactory;
using engine::gfx::MeshRenderer;
using engine::gfx::TextureLibrary;

namespace SimulationTemplates {
namespace {

Node* NewRoot(Node* parent, const char* name) {
  return parent ? parent->AddChild(name) : engine::World::Current().CreateNode(name);
}

// A belt rock: a squashed, jittered octahedron, flat shaded (24 vertices). Belts and seeds merge
// hundreds of these, so fewer vertices than the general rock keep a rebuild cheap; at belt size
// the facets still read as rock.
std::shared_ptr<engine::gfx::Mesh> BeltRock() {
  static const std::shared_ptr<engine::gfx::Mesh> mesh = [] {
    auto m = std::make_shared<engine::gfx::Mesh>("BeltRock");
    const glm::vec3 p[6] = {{0.55f, 0.05f, 0.08f}, {-0.48f, -0.04f, 0.1f}, {0.06f, 0.42f, -0.05f},
                            {-0.05f, -0.38f, 0.04f}, {0.1f, 0.06f, 0.5f},   {-0.08f, -0.03f, -0.46f}};
    const int faces[8][3] = {{0, 2, 4}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4}, {2, 0, 5}, {1, 2, 5}, {3, 1, 5}, {0, 3, 5}};
    for (const auto& f : faces) {
      glm::vec3 a = p[f[0]], b = p[f[1]], c = p[f[2]];
      glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
      if (glm::dot(n, a + b + c) < 0) {  // outward, counter-clockwise seen from outside
        std::swap(b, c);
        n = -n;
      }
      const auto base = static_cast<std::uint32_t>(m->vertices().size());
      m->vertices().push_back({a, n, {0, 0}, glm::vec4(1)});
      m->vertices().push_back({b, n, {1, 0}, glm::vec4(1)});
      m->vertices().push_back({c, n, {0, 1}, glm::vec4(1)});
      m->indices().insert(m->indices().end(), {base, base + 1, base + 2});
    }
    m->MarkChanged();
    // A belt seen from far draws its rocks as tetrahedra once they are under a pixel across.
    m->SetLod(engine::gfx::MeshFactory::CoarseRock(*m), engine::gfx::MeshFactory::kSmallRockPixels);
    return m;
  }();
  return mesh;
}

std::shared_ptr<Material> RockMaterial(const Color& c) {
  auto m = Material::Create("Standard");
  m->SetColor("_Color", c);
  return m;
}

// root (AsteroidBelt) -> "BeltBody" (tilt) -> "Image" (merged rocks, outline) -> "Rock" (reference).
Node* BuildBelt(Node* parent, const char* name, float rockScale, const Color& color) {
  Node* root = NewRoot(parent, name);
  Node* beltbody = root->AddChild("BeltBody");
  Node* image = beltbody->AddChild("Image");
  auto* rocks = image->AddComponent<MeshRenderer>(std::make_shared<engine::gfx::Mesh>("CombinedMess"), RockMaterial(color));
  auto* outline = image->AddComponent<engine::gfx::LineRenderer>();
  outline->SetMaterial(Material::Create("Line"));
  outline->useWorldSpace = false;
  outline->loop = true;
  outline->startColor = outline->endColor = Color(0.45f, 0.65f, 1.0f, 0.35f);
  outline->SetEnabled(false);
  Node* rock = image->AddChild("Rock");
  rock->SetLocalScale(glm::vec3(rockScale));
  auto* reference = rock->AddComponent<MeshRenderer>(BeltRock(), RockMaterial(color));
  rock->SetActive(false);  // only copied, never drawn

  auto* belt = root->AddComponent<AsteroidBelt>();
  belt->beltbody = beltbody;
  belt->image = image;
  belt->imageMesh = rocks;
  belt->referenceMesh = reference;
  return root;
}

Node* BuildAsteroid(Node* parent) {
  Node* root = NewRoot(parent, "Asteroid");
  auto* sphere = root->AddComponent<engine::physics::SphereCollider>(0.35f);
  // Free asteroids have no business with each other (an explosion's debris starts in one spot):
  // their volumes meet bodies, fields and beams only.
  const int layer = engine::Layers::NameToLayer(AsteroidBody::kCollisionLayer);
  engine::physics::PhysicsWorld::SetLayersMeet(layer, layer, false);
  sphere->SetCollisionLayer(layer);
  Node* image = root->AddChild("Image");
  image->SetLocalScale(glm::vec3(0.22f));
  // Debris clouds build thousands of these at once, all starting with the same two materials:
  // copies of a pair made once are cheaper than setting each up from the shader's defaults.
  static const std::shared_ptr<const Material> rockLook = RockMaterial(Color(0.62f, 0.56f, 0.5f));
  static const std::shared_ptr<const Material> haloLook = Material::Create("Additive");
  image->AddComponent<MeshRenderer>(MeshFactory::Shared("Rock1"), rockLook->Clone());
  // The glow of an asteroid inside a gravity volume: a light on nearby lit bodies and a halo.
  Node* glow = root->AddChild("Glow");
  auto* light = glow->AddComponent<engine::gfx::PointLight>();
  light->color = Color(1.0f, 0.62f, 0.25f, 1);
  light->intensity = 2.0f;
  light->range = 1.5f;
  auto* halo = glow->AddComponent<engine::gfx::SpriteRenderer>(haloLook->Clone());
  halo->SetSprite({"Glow", TextureLibrary::Get().glow(), {0, 0, 1, 1}});
  halo->size = {0.9f, 0.9f};
  halo->SetColor(light->color);

  auto* body = root->AddComponent<AsteroidBody>();
  body->image = image;
  body->sphere = sphere;
  body->effect = light;
  body->glowSprite = halo;
  body->initialColor = light->color;
  body->ResetColor();
  return root;
}

Node* BuildSeed(Node* parent) {
  Node* img = nullptr;
  Node* root = BuildBodySkeleton(parent, "InitialPlanet", false, &img);
  auto* control = root->AddComponent<InitialPlanetControl>();
  control->image = img;
  Node* core = img->AddChild("Core");
  static const auto coreMesh = MeshFactory::Sphere(0.3f, 32, 16);
  auto core_mat = Material::Create("Standard");
  core_mat->SetColor("_Color", Color(1.0f, 0.72f, 0.4f));
  core->AddComponent<MeshRenderer>(coreMesh, core_mat);
  control->core = core;
  const Color debris[InitialPlanetControl::kStages] = {
      {0.72f, 0.6f, 0.5f}, {0.66f, 0.58f, 0.52f}, {0.6f, 0.56f, 0.54f}, {0.56f, 0.54f, 0.56f}, {0.52f, 0.52f, 0.58f}};
  for (int i = 0; i < InitialPlanetControl::kStages; ++i) {
    Node* stage = img->AddChild("Stage" + std::to_string(i));
    control->sub[i] = stage->AddComponent<MeshRenderer>(nullptr, RockMaterial(debris[i]));
  }
  Node* rock = img->AddChild("Rock");
  rock->SetLocalScale(glm::vec3(0.07f));
  control->referenceRock = rock->AddComponent<MeshRenderer>(BeltRock(), RockMaterial(debris[0]));
  rock->SetActive(false);
  return root;
}

}  // namespace

Prefab SolarAsteroidBeltModel() {
  return {"SolarAsteroidBelt", [](Node* p) { return BuildBelt(p, "SolarAsteroidBelt", 0.22f, Color(0.6f, 0.55f, 0.5f)); }};
}
Prefab PlanetAsteroidBeltModel() {
  return {"PlanetAsteroidBelt", [](Node* p) { return BuildBelt(p, "PlanetAsteroidBelt", 0.09f, Color(0.65f, 0.6f, 0.55f)); }};
}
Prefab AsteroidModel() { return {"Asteroid", BuildAsteroid}; }
Prefab InitialPlanetModel() { return {"InitialPlanet", BuildSeed}; }

}  // namespace SimulationTemplates
