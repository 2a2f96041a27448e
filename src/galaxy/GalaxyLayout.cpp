#include "galaxy/GalaxyLayout.h"

#include <array>
#include <string>

#include "engine/Layers.h"
#include "engine/Node.h"
#include "engine/World.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/gfx/TextureLibrary.h"
#include "engine/ui/Anchor.h"
#include "economy/ButtonGPAP.h"
#include "economy/DisplayCoin.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Label.h"
#include "engine/ui/Localization.h"
#include "galaxy/GalaxyBackground.h"
#include "galaxy/GalaxyCam.h"
#include "galaxy/GalaxyControl.h"
#include "galaxy/GalaxyEnemyRadarPoint.h"
#include "galaxy/GalaxyMenu.h"
#include "galaxy/GalaxyPlanetLifeLabel.h"
#include "galaxy/GalaxyRadar.h"
#include "galaxy/GalaxyScreenPoint.h"
#include "galaxy/GalaxyRandomSolar.h"
#include "model/SolarManager.h"
#include "menu/MessageLabel.h"
#include "menu/LayoutKit.h"
#include "simulation/PrefabControl.h"
#include "simulation/SimulationTemplates.h"
#include "simulation/SolarSlots.h"

using namespace engine;
using namespace engine::ui;
using LayoutKit::AddButton;
using LayoutKit::AddLabel;
using LayoutKit::At;
using LayoutKit::OnClick;

namespace GalaxyLayout {
namespace {

constexpr const char* kSkyLayer = "GalaxySky";
// The star field hangs far below the galaxy's plane, out of every system's way.
constexpr float kSkyDepth = -5000.0f;
// Explosions parked in the pool by slot, sized for forty high-level systems arriving at once.
constexpr std::array<int, 7> kWarmExplosions = {7000, 0, 150, 0, 400, 40, 4};
// Each captured asteroid holds a linking line for the two seconds it is drawn in: the debris of
// those forty systems is captured some 3,000 at a time.
constexpr int kWarmLinkingLines = 3000;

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

// One HP label: the HP text over a bar, with the colour band beside the text; it floats
// above its body.
Prefab HpLabelPrefab() {
  return Prefab("GalaxyPlanetLifeLabel", [](Node* parent) {
    Node* n = parent ? parent->AddChild("GalaxyPlanetLifeLabel") : World::Current().CreateNode("GalaxyPlanetLifeLabel");
    auto* life = n->AddComponent<GalaxyPlanetLifeLabel>();
    Node* band = At(n, "image", {-62, 44});
    life->image = band->AddComponent<Image>("circle");
    life->image->size = {18, 18};
    life->label = AddLabel(n, "label", {4, 44}, {130, 30}, 22);
    Node* barNode = At(n, "bar", {0, 26});
    life->bar = barNode->AddComponent<ProgressBar>();
    life->bar->size = {110, 10};
    n->SetActive(false);
    return n;
  });
}

// One radar marker: a dot out on the ring, turned by the marker node.
Prefab RadarPointPrefab(float ringRadius) {
  return Prefab("GalaxyEnemyRadarPoint", [ringRadius](Node* parent) {
    Node* n = parent ? parent->AddChild("GalaxyEnemyRadarPoint") : World::Current().CreateNode("GalaxyEnemyRadarPoint");
    auto* point = n->AddComponent<GalaxyEnemyRadarPoint>();
    point->image = At(n, "image", {ringRadius, 0})->AddComponent<Image>("circle");
    point->image->size = {24, 24};
    n->SetActive(false);
    return n;
  });
}

MessageLabel* Notice(Node* parent, const char* name, glm::vec2 anchor, glm::vec2 offset, float font) {
  Node* n = parent->AddChild(name);
  n->AddComponent<Anchor>(anchor, offset);
  auto* label = n->AddComponent<Label>();
  label->size = {680, 80};
  label->fontSize = font;
  label->color = {1, 1, 1, 0};
  label->wrap = true;
  auto* m = n->AddComponent<MessageLabel>();
  m->LabelMessage = label;
  return m;
}

// A paid button: caption over its GP and AP prices; it sends `func` to the menu's node.
ButtonGPAP* PaidButton(Node* row, GalaxyMenu* menu, const char* name, float x, const char* captionKey,
                       const char* func) {
  Node* n = At(row, name, {x, 0});
  auto* b = n->AddComponent<Button>();
  b->style = Button::Style::Primary;
  b->size = {220, 130};
  Label* title = AddLabel(n, "title", {0, 28}, {200, 44}, 28);
  title->SetKey(captionKey);
  auto* gpap = n->AddComponent<ButtonGPAP>();
  gpap->title = title;
  gpap->target = menu->node();
  gpap->func = func;
  gpap->message = menu->message;
  gpap->amountGPLabel = AddLabel(n, "amountGPLabel", {0, -8}, {200, 34}, 26);
  gpap->amountGPLabel->color = {1, 0.78f, 0.3f, 1};
  gpap->amountAPLabel = AddLabel(n, "amountAPLabel", {0, -40}, {200, 34}, 26);
  gpap->amountAPLabel->color = {0.3f, 0.9f, 1, 1};
  return gpap;
}

GalaxyRadar* BuildRadar(Node* overlay, GalaxyMenu* menu, GalaxyCam* cam) {
  constexpr float kRing = 200;
  Node* n = overlay->AddChild("radar");
  n->AddComponent<Anchor>(glm::vec2(0.0f, 0.0f), glm::vec2(140, 330));
  // The ring itself is a control: a tap toggles the HP labels.
  auto* hit = n->AddComponent<Button>();
  hit->style = Button::Style::Ghost;
  hit->size = {kRing, kRing};
  hit->rounding = kRing / 2;
  hit->color = {1, 1, 1, 0};
  auto* radar = n->AddComponent<GalaxyRadar>();
  radar->menu = menu;
  radar->cam = cam;
  OnClick(hit, radar, &GalaxyRadar::OnPressButton);
  radar->image = At(n, "image", {0, 0})->AddComponent<Image>("ring");
  radar->image->size = {kRing, kRing};
  radar->pointsArea = At(n, "pointsArea", {0, 0});
  // The heading: three dots out from the centre, growing towards the tip.
  radar->arrow = At(n, "arrow", {0, 0});
  for (int i = 0; i < 3; ++i) {
    auto* dot = At(radar->arrow, "dot" + std::to_string(i), {34.0f + 20.0f * i, 0})->AddComponent<Image>("circle");
    dot->size = glm::vec2(8.0f + 4.0f * i);
    dot->color = {1, 1, 1, 0.55f + 0.2f * i};
  }
  radar->arrow->SetActive(false);
  radar->speedLabel = AddLabel(n, "speedLabel", {0, 0}, {120, 40}, 28);
  radar->radarPointPrefab = RadarPointPrefab(kRing / 2 - 6);
  radar->HighLight(menu->isShowHP);
  return radar;
}

void BuildQuitMenu(Node* overlay, GalaxyMenu* menu) {
  Node* dialog = overlay->AddChild("quitMenu");
  dialog->AddComponent<Anchor>(glm::vec2(0.5f, 0.5f), glm::vec2(0, 0));
  // The dialog is modal: a dim shade over the whole screen takes every touch outside it, so the
  // sky does not steer and the menu's controls stay out of reach while the question is open.
  auto* shade = At(dialog, "shade", {0, 0})->AddComponent<Panel>();
  shade->size = {8000, 8000};
  shade->top = shade->bottom = {0, 0, 0, 0.45f};
  shade->border = {0, 0, 0, 0};
  shade->rounding = 0;
  shade->shadow = 0;
  At(dialog, "frame", {0, 0})->AddComponent<Panel>()->size = {620, 300};
  AddLabel(dialog, "Question", {0, 70}, {560, 60}, 40)->SetKey("Leave the galaxy?");
  Button* yes = AddButton(dialog, "Yes", {-145, -50}, {260, 110}, Button::Style::Accent, "check");
  yes->captionKey = "Yes";
  OnClick(yes, menu, &GalaxyMenu::BackToMainScene);
  Button* no = AddButton(dialog, "No", {145, -50}, {260, 110}, Button::Style::Ghost, "cross");
  no->captionKey = "No";
  OnClick(no, menu, &GalaxyMenu::ExitQuitMenu);
  dialog->SetActive(false);
  menu->quitMenu = dialog;
}

GalaxyHud* BuildMenu(Node* overlay, GalaxyControl& control, GalaxyCam* cam) {
  Node* menuNode = overlay->AddChild("GalaxyMenu");
  auto* menu = menuNode->AddComponent<GalaxyMenu>();
  menu->control = &control;
  menu->hpLabelPrefab = HpLabelPrefab();
  // The HP labels come first in the tree, so every control draws over them.
  menu->hpArea = overlay->AddChild("hpArea");
  if (cam && cam->cam) overlay->AddComponent<GalaxyScreenPoint>()->mainCam = cam->cam;

  {
    Node* top = overlay->AddChild("TopBar");
    top->AddComponent<Anchor>(glm::vec2(0.5f, 1.0f), glm::vec2(0, -76));
    auto* bar = top->AddComponent<Panel>();
    bar->size = {700, 132};
    bar->rounding = 40;
    Button* back = AddButton(top, "quitButton", {-283, 0}, {86, 86}, Button::Style::Round, "arrow");
    back->iconFlipX = true;
    OnClick(back, menu, &GalaxyMenu::LoadQuitMenu);
    menu->title = AddLabel(top, "title", {-95, 24}, {260, 44}, 32, HAlign::Left);
    menu->earnedMassLabel = AddLabel(top, "earnedMassLabel", {-95, -24}, {260, 40}, 28, HAlign::Left);
    menu->earnedMassLabel->color = {0.55f, 1, 0.7f, 1};
    DisplayCoin::AddTo(top, {.iconX = 175, .labelX = 270, .apY = 24, .font = 28});
  }
  {
    Node* n = overlay->AddChild("homeZoomButton");
    n->AddComponent<Anchor>(glm::vec2(1.0f, 1.0f), glm::vec2(-70, -210));
    auto* b = n->AddComponent<Button>();
    b->style = Button::Style::Round;
    b->size = {96, 96};
    b->icon = "home";
    OnClick(b, menu, &GalaxyMenu::OnClickHomeZoomButton);
    n->SetActive(false);
    menu->homeZoomButton = n;
  }
  {
    Node* n = overlay->AddChild("hpButton");
    n->AddComponent<Anchor>(glm::vec2(1.0f, 0.0f), glm::vec2(-80, 330));
    auto* b = n->AddComponent<Button>();
    b->style = Button::Style::Round;
    b->size = {110, 110};
    b->caption = "HP";
    b->captionSize = 36;
    OnClick(b, menu, &GalaxyMenu::OnPressHPButton);
  }
  menu->mainMessage = Notice(overlay, "mainMessage", {0.5f, 0.5f}, {0, 260}, 46);
  menu->message = Notice(overlay, "message", {0.5f, 0.0f}, {0, 470}, 34);
  menu->radar = BuildRadar(overlay, menu, cam);
  {
    Node* row = overlay->AddChild("Buttons");
    row->AddComponent<Anchor>(glm::vec2(0.5f, 0.0f), glm::vec2(0, 110));
    menu->randomButton = PaidButton(row, menu, "randomButton", -235, "Random Solar", "OnClickAddRandomSolar");
    menu->asteroidButton = PaidButton(row, menu, "asteroidButton", 0, "Asteroids", "OnClickAddAsteroid");
    menu->mySolarButton = PaidButton(row, menu, "mySolarButton", 235, "My Solar", "OnClickAddMySolar");
  }
  BuildQuitMenu(overlay, menu);
  return menu;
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
  control->menu = build ? build(overlay, *control) : BuildMenu(overlay, *control, cam);
  // Systems arriving together crash their belts into one another's bodies: thousands of contact
  // sparks (slot 0) within a frame or two, and the larger bursts after. They are made now, while
  // the screen loads, rather than in that frame.
  if (PrefabControl::share) {
    PrefabControl::share->WarmExplosions(kWarmExplosions);
    PrefabControl::share->WarmLinkingLines(kWarmLinkingLines);
  }
}

void RegisterScreen() { World::RegisterScreen(kScreen, BuildGalaxy); }

}  // namespace GalaxyLayout
