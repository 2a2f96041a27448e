/*
 * Defines the node trees from which systems, orbits, bodies, satellites, rings and lines are made,
 * and builds the root that holds the factories. Each model function returns a Prefab whose lambda
 * builds one tree per call and wires its components together by pointer. Gas and rock bodies share
 * BuildBodySkeleton and add their own shader and appearance controller. Node names matter where
 * other code finds a child by name, as PlanetSystem::Awake does.
 */
#include "simulation/SimulationTemplates.h"

#include <memory>

#include "engine/Layers.h"
#include "engine/Node.h"
#include "engine/World.h"
#include "engine/gfx/LineRenderer.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/MeshFactory.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/physics/SphereCollider.h"
#include "simulation/BufferControl.h"
#include "simulation/CircleOrbit.h"
#include "simulation/Creator.h"
#include "simulation/PrefabControl.h"
#include "simulation/SpriteLoader.h"
#include "simulation/GasPlanetControl.h"
#include "simulation/GravityField.h"
#include "simulation/MoveOnOrbit.h"
#include "simulation/OrbitControl.h"
#include "simulation/PlanetBody.h"
#include "simulation/PlanetRotation.h"
#include "simulation/PlanetSystem.h"
#include "simulation/RingControl.h"
#include "simulation/RockPlanetControl.h"
#include "simulation/SolarSystem.h"
#include "simulation/SubPlanetControl.h"
#include "simulation/SubPlanetSystem.h"
#include "simulation/SunLight.h"
#include "simulation/VirtualCenter.h"

using engine::Node;
namespace gfx = engine::gfx;

namespace SimulationTemplates {
namespace {

// A template's root: under `parent`, or a new root of the current world.
Node* NewRoot(Node* parent, const std::string& name) {
  return parent ? parent->AddChild(name) : engine::World::Current().CreateNode(name);
}

// Meshes are shared by every instance; materials are each instance's own.
const std::shared_ptr<gfx::Mesh>& UnitSphere() {
  // A function's static is built on the first call, so no mesh is made before a template needs it.
  static const auto m = gfx::MeshFactory::Sphere(1.0f, 64, 32);
  return m;
}
const std::shared_ptr<gfx::Mesh>& SatelliteSphere() {
  static const auto m = gfx::MeshFactory::Sphere(SubPlanetControl::kImageRadius, 32, 16);
  return m;
}
// A ring's radius is twice its node's scale: the outer edge lies at 2 at scale 1.
const std::shared_ptr<gfx::Mesh>& RingMesh() {
  // The first ring on a body has the body's radius as its scale, so it spans 1.25 to 2 body radii
  // and leaves a gap above the surface.
  static const auto m = gfx::MeshFactory::Ring(1.25f, 2.0f, 128);
  return m;
}

gfx::LineRenderer* AddLine(Node* n, float width, const engine::Color& color, bool loop, bool worldSpace) {
  auto* line = n->AddComponent<gfx::LineRenderer>();
  line->SetMaterial(gfx::Material::Create("Line"));
  line->startWidth = width;
  line->startColor = color;
  line->endColor = color;
  line->loop = loop;
  // Orbit lines pass false, so their points move with the node. Linking lines pass true and take
  // their points in world coordinates.
  line->useWorldSpace = worldSpace;
  return line;
}

CircleOrbit* MakeCircleOrbit(Node* parent, const std::string& name) {
  Node* ring = parent->AddChild(name);
  Node* image = ring->AddChild("Image");
  auto* line = AddLine(image, 0.04f, engine::Color(0.75f, 0.85f, 1.0f, 0.35f), true, false);
  // The circle stays hidden until something enables its line.
  line->SetEnabled(false);
  auto* orbit = ring->AddComponent<CircleOrbit>();
  orbit->Bind(image, line);
  // An empty record gives the orbit something to read until a real one is assigned.
  orbit->detail = std::make_shared<GameDefine::CircleOrbitDetail>();
  return orbit;
}

void AddLitImage(Node* image, const std::shared_ptr<gfx::Mesh>& mesh, const char* shader) {
  image->AddComponent<gfx::MeshRenderer>(mesh, gfx::Material::Create(shader));
  image->AddComponent<SunLight>();
}

}  // namespace

Node* BuildBodySkeleton(Node* parent, const std::string& name, bool spins, Node** image) {
  Node* root = NewRoot(parent, name);
  // Tilt and Image are separate nodes because PlanetRotation spins the image while
  // ConfigPlanetAxis sets the angles of its parent. On a single node each would disturb the other.
  Node* tilt = root->AddChild("Tilt");
  Node* picture = tilt->AddChild("Image");
  // PlanetSystem::Awake looks up this child and GravityField by these exact names. If either is
  // renamed, its pointer stays null and the calls that depend on it are skipped.
  Node* bodyNode = root->AddChild("Body");
  auto* bodySphere = bodyNode->AddComponent<engine::physics::SphereCollider>(1.0f);
  bodySphere->SetEnabled(false);  // collisions start off; a system switches them on
  bodyNode->AddComponent<PlanetBody>();
  Node* fieldNode = root->AddChild("GravityField");
  auto* fieldSphere = fieldNode->AddComponent<engine::physics::SphereCollider>(1.0f);
  fieldSphere->SetCollisionLayer(engine::Layers::NameToLayer(GravityField::kCollisionLayer));
  fieldSphere->SetEnabled(false);
  fieldNode->AddComponent<GravityField>()->sphere = fieldSphere;
  // For a body that does not spin, PlanetSystem finds no PlanetRotation, so its calls to set the
  // speed or to pause do nothing.
  if (spins) root->AddComponent<PlanetRotation>()->image = picture;
  // By now Body and GravityField exist with the components that PlanetSystem::Awake looks for.
  root->AddComponent<PlanetSystem>();
  if (image) *image = picture;
  return root;
}

Node* BuildFactories(Node* parent) {
  Node* root = NewRoot(parent, "Simulation");
  // PrefabControl::Take draws on this pool; without it every effect would be built anew, and the
  // warming calls would do nothing.
  root->AddChild("Pool")->AddComponent<BufferControl>();
  auto* creator = root->AddComponent<Creator>();
  creator->solarZone = root->AddChild("SolarZone");
  creator->asteroidZone = root->AddChild("AsteroidZone");
  creator->planetZone = root->AddChild("PlanetZone");
  creator->UseDefaultTemplates();
  auto* prefabs = root->AddComponent<PrefabControl>();
  // Take parents each effect to this node, so it has to be set before the first effect is
  // requested.
  prefabs->otherZone = root->AddChild("OtherZone");
  prefabs->UseDefaultTemplates();
  root->AddComponent<SpriteLoader>();
  return root;
}

Prefab SolarSystemModel() {
  // The Prefab's name and the root's name agree here and in the other models, so an instance can
  // be traced back to its template.
  return {"SolarSystem", [](Node* parent) {
            Node* root = NewRoot(parent, "SolarSystem");
            auto* solar = root->AddComponent<SolarSystem>();
            solar->mainOrbit = MakeCircleOrbit(root, "MainOrbit");
            return root;
          }};
}

Prefab OrbitModel() {
  return {"Orbit", [](Node* parent) {
            Node* root = NewRoot(parent, "Orbit");
            auto* mover = root->AddComponent<MoveOnOrbit>();
            Node* centreNode = root->AddChild("VirtualCenter");
            centreNode->AddChild("refPoint");
            auto* centre = centreNode->AddComponent<VirtualCenter>();
            Node* ellipseNode = root->AddChild("OrbitLine");
            auto* ellipse = AddLine(ellipseNode, 0.05f, engine::Color(0.6f, 0.75f, 1.0f, 0.45f), true, false);
            // This line and the linking line are hidden by switching off their nodes, so showing
            // them means activating the node, not just the renderer.
            ellipseNode->SetActive(false);
            Node* linkNode = root->AddChild("LinkingLine");
            auto* link = AddLine(linkNode, 0.03f, engine::Color(1.0f, 0.9f, 0.5f, 0.6f), false, true);
            linkNode->SetActive(false);
            CircleOrbit* sub = MakeCircleOrbit(root, "SubOrbit");
            auto* orbit = root->AddComponent<OrbitControl>();
            // Bind takes pointers to all five parts, so it comes after they have been built.
            orbit->Bind(sub, mover, centre, ellipse, link);
            // The default record of an orbit made without one.
            auto p = std::make_shared<GameDefine::OrbitParamenter>();
            p->subOrbit = std::make_shared<GameDefine::CircleOrbitDetail>();
            p->direction = GameDefine::Direction::ANTI_CLOCK_WISE;
            p->speed = 1000;
            orbit->parameter = p;
            // Replaces the record made by MakeCircleOrbit with the one inside the parameter, so a
            // change to subOrbit is seen from both sides.
            sub->detail = p->subOrbit;
            return root;
          }};
}

Prefab GasModel() {
  return {"GasPlanet", [](Node* parent) {
            Node* image = nullptr;
            // The skeleton returns the root and hands back the picture node through the last
            // argument, so the mesh and the controller go on the right node.
            Node* root = BuildBodySkeleton(parent, "GasPlanet", true, &image);
            AddLitImage(image, UnitSphere(), "Gas");
            root->AddComponent<GasPlanetControl>()->image = image;
            return root;
          }};
}

Prefab RockModel() {
  return {"RockPlanet", [](Node* parent) {
            Node* image = nullptr;
            Node* root = BuildBodySkeleton(parent, "RockPlanet", true, &image);
            AddLitImage(image, UnitSphere(), "Rock");
            // CreatePlanet and PlanetUpgrade work through this pointer; while it is null they
            // change nothing on screen.
            root->AddComponent<RockPlanetControl>()->image = image;
            return root;
          }};
}

Prefab SubPlanetModel() {
  return {"SubPlanet", [](Node* parent) {
            Node* root = NewRoot(parent, "SubPlanet");
            Node* axis = root->AddChild("Axis");
            // PlanetRotation tilts the parent of its image, which here is Planet, so a satellite's
            // own tilt leaves the Axis node above it alone.
            Node* bodyNode = axis->AddChild("Planet");
            Node* image = bodyNode->AddChild("Image");
            AddLitImage(image, SatelliteSphere(), "Satellite");
            Node* lineNode = root->AddChild("OrbitLine");
            auto* line = AddLine(lineNode, 0.03f, engine::Color(0.8f, 0.9f, 1.0f, 0.4f), true, false);
            line->SetEnabled(false);
            auto* rotation = root->AddComponent<PlanetRotation>();
            // The same component turns bodies and satellites; only the node it is given differs.
            rotation->image = image;
            auto* sub = root->AddComponent<SubPlanetSystem>();
            sub->axis = axis;
            sub->image = image;
            sub->orbitLine = line;
            sub->rotation = rotation;
            root->AddComponent<SubPlanetControl>()->image = image;
            return root;
          }};
}

Prefab RingModel() {
  return {"Ring", [](Node* parent) {
            Node* root = NewRoot(parent, "Ring");
            // The renderer sits on the root itself because RingControl looks for the material on
            // its own node and takes the radius from that node's scale.
            root->AddComponent<gfx::MeshRenderer>(RingMesh(), gfx::Material::Create("Ring"));
            root->AddComponent<SunLight>();
            root->AddComponent<RingControl>();
            return root;
          }};
}

Prefab LineModel() {
  return {"Line", [](Node* parent) {
            Node* root = NewRoot(parent, "Line");
            // The line has to be on the root, where PrefabControl::GetLinkingLine looks for it. It
            // is open, not looped, as it joins points rather than circling a body.
            AddLine(root, 0.03f, engine::Color(1.0f, 0.85f, 0.4f, 0.8f), false, true);
            return root;
          }};
}

}  // namespace SimulationTemplates
