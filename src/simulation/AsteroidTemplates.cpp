#include "simulation/AsteroidTemplates.h"

#include <memory>

#include "engine/World.h"
#include "engine/gfx/LineRenderer.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/MeshFactory.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/PointLight.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/gfx/TextureLibrary.h"
#include "engine/physics/SphereCollider.h"
#include "growing/InitialPlanetControl.h"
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
  auto* reference = rock->AddComponent<MeshRenderer>(MeshFactory::Shared("Rock0"), RockMaterial(color));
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
  Node* image = root->AddChild("Image");
  image->SetLocalScale(glm::vec3(0.22f));
  image->AddComponent<MeshRenderer>(MeshFactory::Shared("Rock1"), RockMaterial(Color(0.62f, 0.56f, 0.5f)));
  // The glow of an asteroid inside a gravity volume: a light on nearby lit bodies and a halo.
  Node* glow = root->AddChild("Glow");
  auto* light = glow->AddComponent<engine::gfx::PointLight>();
  light->color = Color(1.0f, 0.62f, 0.25f, 1);
  light->intensity = 2.0f;
  light->range = 1.5f;
  auto* halo = glow->AddComponent<engine::gfx::SpriteRenderer>();
  halo->SetMaterial(Material::Create("Additive"));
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
  control->referenceRock = rock->AddComponent<MeshRenderer>(MeshFactory::Shared("Rock2"), RockMaterial(debris[0]));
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
