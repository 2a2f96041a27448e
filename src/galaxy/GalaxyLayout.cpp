#include "galaxy/GalaxyLayout.h"

#include <string>

#include "engine/Layers.h"
#include "engine/Node.h"
#include "engine/World.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/gfx/TextureLibrary.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Localization.h"
#include "galaxy/GalaxyBackground.h"
#include "galaxy/GalaxyBasicHud.h"
#include "galaxy/GalaxyCam.h"
#include "galaxy/GalaxyControl.h"
#include "galaxy/GalaxyRandomSolar.h"
#include "model/SolarManager.h"
#include "menu/MessageLabel.h"
#include "menu/LayoutKit.h"
#include "simulation/SimulationTemplates.h"
#include "simulation/SolarSlots.h"

using namespace engine;
using namespace engine::ui;

namespace GalaxyLayout {
namespace {

constexpr const char* kSkyLayer = "GalaxySky";
// The star field hangs far below the galaxy's plane, out of every system's way.
constexpr float kSkyDepth = -5000.0f;

MenuBuilder& Builder() {
  static MenuBuilder builder;
  return builder;
}

// One faint star: a soft dot facing the background camera.
Prefab StarPrefab() {
  return Prefab("GalaxyStar", [](Node* parent) {
    Node* star = parent ? parent->AddChild("GalaxyStar") : World::Current().CreateNode("GalaxyStar");
    auto* sprite = star->AddComponent<gfx::SpriteRenderer>();
    sprite->SetMaterial(gfx::Material::Create("Additive"));
    sprite->SetSprite({"StarDot", gfx::TextureLibrary::Get().starDot(), {0, 0, 1, 1}});
    sprite->size = {0.16f, 0.16f};
    return star;
  });
}

GalaxyCam* BuildRig(Node* root) {
  const int skyLayer = Layers::NameToLayer(kSkyLayer);
  Node* rig = root->AddChild("GalaxyCam");
  Node* center = rig->AddChild("camCenter");
  center->SetLocalEulerAngles({90, 0, 0});  // straight down: screen right is +x, screen up is +z
  Node* camNode = center->AddChild("cam");
  camNode->SetLocalPosition({0, 0, -kCamDistance});
  auto* cam = camNode->AddComponent<gfx::Camera>();
  cam->fieldOfView = 40;
  cam->nearClipPlane = 0.3f;
  cam->farClipPlane = 2000;
  cam->depth = -2;
  cam->clearFlags = gfx::ClearFlags::Depth;
  cam->cullingMask = Layers::kEverything & ~Layers::Bit(skyLayer);
  auto* gc = rig->AddComponent<GalaxyCam>();
  gc->camCenter = center;
  gc->cam = cam;
  gc->screenCenter = glm::vec2(cam->pixelWidth(), cam->pixelHeight()) * 0.5f;
  return gc;
}

void BuildBackground(Node* root, Node* followTarget) {
  const int skyLayer = Layers::NameToLayer(kSkyLayer);
  Node* bgNode = root->AddChild("GalaxyBackground");
  bgNode->SetPosition({0, kSkyDepth, 0});
  Node* camNode = bgNode->AddChild("BackgroundCamera");
  camNode->SetLocalPosition({0, 0, -10});
  auto* cam = camNode->AddComponent<gfx::Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 10;
  cam->nearClipPlane = 0.3f;
  cam->farClipPlane = 100;
  cam->depth = -3;
  cam->cullingMask = Layers::Bit(skyLayer);
  cam->backgroundColor = {0.006f, 0.008f, 0.025f, 1};
  Node* area = bgNode->AddChild("StarArea");
  area->SetLayer(skyLayer);

  auto* bg = bgNode->AddComponent<GalaxyBackground>();
  bg->starPrefab = StarPrefab();
  bg->starArea = area;
  bg->cam = cam;
  bg->followTarget = followTarget;
  bg->moveRatio = 10;
  bg->maxNumber = 6;
  bg->minSizeRange = 0.5f;
  bg->maxSizeRange = 1.6f;
}

GalaxyHud* BuildBasicHud(Node* overlay, GalaxyControl& control) {
  Node* hudNode = overlay->AddChild("GalaxyBasicHud");
  auto* hud = hudNode->AddComponent<GalaxyBasicHud>();
  hud->control = &control;
  auto message = [&](const char* name, glm::vec2 anchor, glm::vec2 offset, float font) {
    Node* n = hudNode->AddChild(name);
    n->AddComponent<Anchor>(anchor, offset);
    auto* label = n->AddComponent<Label>();
    label->size = {680, 80};
    label->fontSize = font;
    label->color = {1, 1, 1, 0};
    auto* m = n->AddComponent<MessageLabel>();
    m->LabelMessage = label;
    return m;
  };
  hud->mainMessage = message("MainMessage", {0.5f, 0.5f}, {0, 260}, 46);
  hud->message = message("Message", {0.5f, 0.0f}, {0, 320}, 34);
  Node* back = hudNode->AddChild("BackButton");
  back->AddComponent<Anchor>(glm::vec2(0.0f, 1.0f), glm::vec2(70, -70));
  auto* b = back->AddComponent<Button>();
  b->size = {96, 96};
  b->style = Button::Style::Round;
  b->icon = "arrow";
  b->iconFlipX = true;
  Handle<Component> h(hud);
  b->AddListener([h] {
    if (auto* c = static_cast<GalaxyBasicHud*>(h.get())) c->OnClickBackButton();
  });
  return hud;
}

}  // namespace

void SetMenuBuilder(MenuBuilder builder) { Builder() = std::move(builder); }

void BuildGalaxy(World& world) {
  Localization::Instance().EnsureLoaded();
  Node* root = world.CreateNode("myGalaxy");
  SimulationTemplates::BuildFactories(root);
  // The slot store saves the player's system when the app is paused or quits.
  Node* slotsNode = root->AddChild("SolarManager");
  slotsNode->AddComponent<SolarManager>();
  slotsNode->AddComponent<SolarSlots>();

  auto* generator = root->AddChild("GalaxyRandomSolar")->AddComponent<GalaxyRandomSolar>();
  GalaxyCam* cam = BuildRig(root);
  // The controller comes before the star field, so the rig has moved when the parallax reads it.
  Node* controlNode = root->AddChild("GalaxyControl");
  auto* control = controlNode->AddComponent<GalaxyControl>();
  control->cam = cam;
  control->generator = generator;
  cam->control = control;
  BuildBackground(root, cam->node());

  Node* overlay = world.CreateNode("GalaxyOverlay");
  const MenuBuilder& build = Builder();
  control->menu = build ? build(overlay, *control) : BuildBasicHud(overlay, *control);
}

void RegisterScreen() { World::RegisterScreen(kScreen, BuildGalaxy); }

}  // namespace GalaxyLayout
