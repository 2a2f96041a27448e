/*
 * Builds the node trees of the start-up screen and the hub and wires menus, cameras and controller
 * to each other by plain pointers. The hub is put together in dependency order: factories and slot
 * store, cameras, the controller node, then the overlay with its menus, because later steps take
 * pointers made by earlier ones. Menu builders registered from elsewhere are kept in one shared
 * list and run last, when the controller already has its main menu and star picker. The
 * placeholder for an empty slot is built by one function for both the hub and the warm-up, so the
 * warm-up draws the same kinds of pieces the hub will need.
 */
#include "shell/ShellLayout.h"

#include <vector>

#include "camera/CamManager.h"
#include "camera/MainTouchManager.h"
#include "economy/DisplayCoin.h"
#include "engine/Layers.h"
#include "engine/Node.h"
#include "engine/World.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/MeshFactory.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/gfx/TextureLibrary.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Panel.h"
#include "menu/MenuAreaViewport.h"
#include "engine/ui/ScaleTween.h"
#include "engine/ui/UiSystem.h"
#include "gallery/GalleryButton.h"
#include "gallery/PreviewPlacement.h"
#include "model/SolarManager.h"
#include "menu/ButtonSimple.h"
#include "menu/LayoutKit.h"
#include "shell/LoadingScene.h"
#include "shell/MainSceneControl.h"
#include "shell/MainSceneMenu.h"
#include "shell/MainSelectPlanetMenu.h"
#include "menu/MessageLabel.h"
#include "simulation/Creator.h"
#include "simulation/PlanetSystem.h"
#include "simulation/SimulationTemplates.h"
#include "simulation/SolarSlots.h"

using namespace engine;
using namespace engine::ui;
using LayoutKit::AddButton;
using LayoutKit::AddLabel;
using LayoutKit::At;
using LayoutKit::OnClick;

namespace ShellLayout {

namespace {

std::vector<MenuBuilder>& Builders() {
  // Created on the first call, so a builder can be registered from another file's static
  // initialiser without depending on the order in which files are initialised.
  static std::vector<MenuBuilder> builders;
  return builders;
}

// Returns the menu switched off and without its star picker, which BuildMainScene sets once that
// exists. The order of menu->buttons matters: the enter button is index 0 and the grid follows as
// 1 to 8.
MainSceneMenu* BuildMainMenu(Node* overlay, Node* control) {
  Node* root = overlay->AddChild("MainMenu");
  auto* menu = root->AddComponent<MainSceneMenu>();
  menu->targetControl = control;

  // The notice line, above the buttons.
  menu->message = LayoutKit::AddMessageLine(root, 500);

  Node* panel = root->AddChild("Buttons");
  // Anchored to the middle of the bottom edge: with its centre 232 up and half its height 215, the
  // panel ends 17 units above the edge.
  panel->AddComponent<Anchor>(glm::vec2(0.5f, 0.0f), glm::vec2(0, 232));
  panel->AddComponent<ScaleTween>()->Finish();
  panel->AddComponent<Panel>()->size = {700, 430};

  // Button 0: enter the current system, or create the first one.
  {
    Button* b = AddButton(panel, "EnterSolar", {0, 138}, {640, 116}, Button::Style::Accent);
    b->rounding = 36;
    auto* simple = b->node()->AddComponent<ButtonSimple>();
    // No key is set on this label, unlike those of the grid; the menu reaches it through
    // ButtonSimple.
    Label* l = AddLabel(b->node(), "Label", {0, 0}, {600, 80}, 46);
    simple->label = l;
    OnClick(b, menu, &MainSceneMenu::OnClickEnterSolar);
    menu->buttons.emplace_back(simple);
  }
  // A pointer to member function lets one loop wire all the handlers. The key is used twice, as
  // the cell's node name and as the label's text key, so changing it changes both.
  struct Entry {
    const char* key;
    const char* icon;
    void (MainSceneMenu::*click)();
  };
  // Buttons 1..8, four to a row; button 8 needs a current system.
  const Entry entries[] = {
      {"Solar Systems", "ring", &MainSceneMenu::OnClickLoadSolar},
      {"Grow Planet", "plus", &MainSceneMenu::OnClickCreatePlanet},
      {"Gallery", "planet", &MainSceneMenu::OnClickLoadPlanetGallery},
      {"Galaxy", "glow", &MainSceneMenu::OnClickLoadGalaxy},
      {"Points", "coin", &MainSceneMenu::OnClickLoadCoin},
      {"Options", "gear", &MainSceneMenu::OnClickOption},
      {"Rate App", "check", &MainSceneMenu::OnClickReviewApp},
      {"Photo", "camera", &MainSceneMenu::OnClickCaptureButton},
  };
  for (int i = 0; i < 8; ++i) {
    // Columns stand at x -255, -85, 85 and 255, centred on the panel. For i = 5 the column is 1,
    // so x = -255 + 170 = -85, and the row is the lower one at -122.
    const glm::vec2 at{-255.0f + 170.0f * (i % 4), i < 4 ? 14.0f : -122.0f};
    Node* cell = At(panel, entries[i].key, at);
    // Entry 4, "Points", is the one that gets the accent style; moving entries around means moving
    // this test too.
    Button* b = AddButton(cell, "Button", {0, 10}, {150, 92}, i == 4 ? Button::Style::Accent : Button::Style::Primary,
                          entries[i].icon);
    b->iconSize = 58;
    // Here ButtonSimple sits on the cell, the common parent of button and label, while the enter
    // button carries it on its own node.
    auto* simple = cell->AddComponent<ButtonSimple>();
    Label* l = AddLabel(cell, "Label", {0, -54}, {166, 36}, 25);
    l->SetKey(entries[i].key);
    l->color = theme::kTextDim;
    simple->label = l;
    OnClick(b, menu, entries[i].click);
    // Entry i lands at index i + 1, after the enter button.
    menu->buttons.emplace_back(simple);
  }
  root->SetActive(false);
  return menu;
}

// Needs galleryCamNode to carry its Camera already, as the pointer is fetched once here. Like the
// main menu, the picker is returned switched off.
MainSelectPlanetMenu* BuildStarPicker(Node* overlay, Node* control, Node* galleryCamNode) {
  Node* root = overlay->AddChild("SelectPlanetMenu");
  auto* picker = root->AddComponent<MainSelectPlanetMenu>();
  picker->targetControl = control;
  picker->galleryCam = galleryCamNode->GetComponent<gfx::Camera>();
  picker->slotRadius = 2.1f;
  picker->pickedUiPosition = {0, 120};
  picker->pickedScale = 2.4f;
  picker->uiUnitsPerWorldUnit = 40;  // 1280 units: 16 world units above and below the centre

  // The page: a glass frame (the previews are drawn under the overlay, so nothing opaque lies on
  // the slots), a heading, six slots, paging and back.
  Node* page = root->AddChild("menu");
  page->AddComponent<ScaleTween>()->Finish();
  auto* glass = At(page, "Frame", {0, 40})->AddComponent<Panel>();
  glass->size = {690, 860};
  glass->top = {0.10f, 0.15f, 0.32f, 0.22f};
  glass->bottom = {0.04f, 0.06f, 0.16f, 0.30f};
  glass->shadow = 0;
  Node* heading = At(page, "Heading", {0, 410});
  auto* headPanel = heading->AddComponent<Panel>();
  headPanel->size = {690, 110};
  headPanel->rounding = 32;
  // The title is moved 20 to the right to make room for the back button: its box starts at 20 -
  // 260 = -240, just where the button ends (-283 + 43).
  Label* title = AddLabel(heading, "title", {20, 0}, {520, 70}, 44);
  title->SetKey("Create Solar System");
  picker->title = title;
  Button* back = AddButton(heading, "Back", {-283, 0}, {86, 86}, Button::Style::Round, "arrow");
  back->iconFlipX = true;
  OnClick(back, picker, &MainSelectPlanetMenu::BackToParentMenu);
  Label* caption = AddLabel(page, "Caption", {0, 318}, {600, 44}, 30);
  caption->SetKey("Star");
  caption->color = theme::kTextDim;

  for (int i = 0; i < 6; ++i) {
    // Three to a row, at x -218, 0 and 218: slot 4 is the middle of the lower row, at (0, -130).
    // The picker's list therefore runs left to right, upper row first.
    const glm::vec2 at{-218.0f + 218.0f * (i % 3), i < 3 ? 150.0f : -130.0f};
    auto* gb = GalleryButton::AddPreviewSlot(page, at, LayoutKit::kPickerSlot, root);
    picker->buttons.emplace_back(gb);
  }
  LayoutKit::AddPagerAndConfirm(root, page, picker, Key("Create Solar System"), Key("Return"));

  root->SetActive(false);
  return picker;
}

}  // namespace

// Without a Creator, or when it makes no planet, the result is still valid: just the light and the
// three glows.
Node* AddHubPlaceholder(Node* parent) {
  namespace gfx = engine::gfx;
  Node* placeholder = parent->AddChild("initialSolar");
  Node* light = placeholder->AddChild("Light");
  // The light at z -80 and the glows at z 3 to 5 lie on opposite sides of the seed planet, which
  // sits at the origin.
  light->SetLocalPosition({-60, 45, -80});
  const Color glows[] = {{0.45f, 0.25f, 0.85f, 0.55f}, {0.15f, 0.45f, 0.90f, 0.45f}, {0.90f, 0.45f, 0.60f, 0.30f}};
  const glm::vec3 spots[] = {{-1.6f, 1.2f, 3}, {1.8f, -1.0f, 4}, {0.4f, 2.2f, 5}};
  const float sizes[] = {9, 11, 7};
  for (int i = 0; i < 3; ++i) {
    Node* g = placeholder->AddChild("Nebula");
    g->SetLocalPosition(spots[i]);
    auto* sprite = g->AddComponent<gfx::SpriteRenderer>();
    sprite->SetSprite({"glow", gfx::TextureLibrary::Get().glow(), {0, 0, 1, 1}});
    sprite->SetColor(glows[i]);
    sprite->size = {sizes[i], sizes[i]};
  }
  if (Creator* creator = Creator::share) {
    if (PlanetSystem* seed = creator->CreateGasPlanet()) {
      // The parent comes first, because the zero position set next is measured in the parent's
      // frame.
      seed->node()->SetParent(placeholder);
      seed->node()->SetLocalPosition({0, 0, 0});
      // There is no star here, so the light's node is passed as the sun. It is sent before the
      // rotation setup and the final fit.
      Broadcast(seed->node(), "ConfigSunPosition", light);
      seed->ReConfigRotationAxis();
      seed->ConfigPlanetSelfRotation();
      FitPreview(seed, 1.6f);
    }
  }
  return placeholder;
}

// Placeholder and Pieces themselves stay active and only their children are listed, so switching
// on one listed node is enough to show it.
HubWarmUp AddHubWarmUp(World& world) {
  const int layer = Layers::NameToLayer(kWarmUpLayer);
  HubWarmUp out;
  out.root = world.CreateNode("HubWarmUp");
  // Drawn before the start-up camera, which clears the whole screen after it: nothing shows.
  auto* cam = out.root->AddChild("Camera")->AddComponent<gfx::Camera>();
  cam->depth = -100;
  cam->rect = {0, 0, 0.02f, 0.02f};
  // Its clear of part of the screen is the hub's too: the driver makes a shader for that.
  cam->cullingMask = Layers::Bit(layer);
  // Kept ahead of AddHubPlaceholder, as in BuildMainScene: that function reads Creator::share and
  // builds no seed planet while it is null.
  SimulationTemplates::BuildFactories(out.root);
  Node* pieces = out.root->AddChild("Pieces");
  Node* placeholder = AddHubPlaceholder(pieces);
  placeholder->SetLocalPosition({0, 0, 12});
  LayoutKit::AddSkyBox(pieces, 4, layer);
  // Done after all pieces are in place, since it reaches only nodes that exist now. The camera's
  // mask has this one layer, so a node added later without it would not be drawn.
  pieces->ForEachInSubtree([layer](Node* n) { n->SetLayer(layer); });
  // The light, the glows and the seed planet come first, then what AddSkyBox put beside the
  // placeholder. The placeholder is skipped, as its children are already listed one by one.
  for (const auto& child : placeholder->children()) out.pieces.push_back(child.get());
  for (const auto& child : pieces->children())
    if (child.get() != placeholder) out.pieces.push_back(child.get());
  for (Node* n : out.pieces) n->SetActive(false);
  return out;
}

void AddSpaceBackdrop(Node* parent) {
  Node* bg = At(parent, "Backdrop", {0, 0});
  auto* sky = bg->AddComponent<Image>("white");
  // More than three times the 1280 units of the screen's height, so the sky also fills very wide
  // screens.
  sky->size = {4000, 4000};
  sky->color = {0.015f, 0.02f, 0.06f, 1};
  auto* glowA = At(bg, "GlowA", {-240, 300})->AddComponent<Image>("glow");
  glowA->size = {1000, 1000};
  glowA->color = {0.35f, 0.18f, 0.75f, 0.45f};
  auto* glowB = At(bg, "GlowB", {250, -260})->AddComponent<Image>("glow");
  glowB->size = {1100, 1100};
  glowB->color = {0.08f, 0.35f, 0.80f, 0.40f};
  const glm::vec2 stars[] = {{-300, 560}, {-140, 470}, {210, 590}, {320, 400}, {-330, 140}, {300, 70},
                             {-240, -230}, {140, -500}, {-70, -590}, {330, -370}, {40, 250}, {-20, -300}};
  int i = 0;
  for (glm::vec2 s : stars) {
    auto* st = At(bg, "Star", s)->AddComponent<Image>(i % 4 == 0 ? "star" : "circle");
    // Stars 0, 4 and 8 use the larger "star" image at 20 units; the others are dots of 5, 7.5 or
    // 10. For i = 5 the size is 5 + 2 * 2.5 = 10.
    const float sz = i % 4 == 0 ? 20.0f : 5.0f + (i % 3) * 2.5f;
    st->size = {sz, sz};
    st->color = {0.9f, 0.95f, 1, 0.75f};
    ++i;
  }
}

// A builder takes effect the next time the hub is built, not in one that already stands. Nothing
// filters duplicates: one added twice runs twice.
void AddMainSceneMenuBuilder(MenuBuilder builder) { Builders().push_back(std::move(builder)); }

void BuildStartup(World& world) {
  Localization::Instance().EnsureLoaded();
  // Without a UiSystem this step is skipped and the rest of the screen is still built.
  if (UiSystem* ui = UiSystem::Current()) ui->AddGlyphText(LoadingScene::kChineseTitle);
  Node* root = world.CreateNode("Startup");
  // A camera that only clears: the start-up screen has no 3D scene.
  auto* cam = root->AddChild("Camera")->AddComponent<gfx::Camera>();
  // The same colour as the sky image in AddSpaceBackdrop; change them together.
  cam->backgroundColor = {0.015f, 0.02f, 0.06f, 1};
  cam->cullingMask = 0;
  AddSpaceBackdrop(root);
  auto* scene = root->AddComponent<LoadingScene>();
  Label* title = AddLabel(root, "currentTitle", {0, 60}, {700, 180}, 120);
  title->node()->SetActive(false);
  scene->currentTitle = title;
}

void BuildMainScene(World& world) {
  Localization::Instance().EnsureLoaded();
  Node* root = world.CreateNode("MainScene");
  SimulationTemplates::BuildFactories(root);

  // The slot store; the hub changes nothing it would have to save on pause.
  Node* slotsNode = root->AddChild("SolarManager");
  slotsNode->AddComponent<SolarManager>()->disableAutoSave = true;
  slotsNode->AddComponent<SolarSlots>();

  const int skyLayer = Layers::NameToLayer("HubSky");
  const int galleryLayer = Layers::NameToLayer(MainSelectPlanetMenu::kGalleryLayer);
  // The system is framed in the space above the open menu's panel (the main menu's top edge,
  // in units, at the least).
  CamManager* rig = LayoutKit::AddSystemCameraRig(root, skyLayer, galleryLayer, 420);
  root->AddChild("TouchManager")->AddComponent<MainTouchManager>();

  // The star previews' own camera, far below the system, with far stars behind the previews.
  Node* galleryCamNode = LayoutKit::AddPreviewCamera(root, galleryLayer, MainSelectPlanetMenu::kPageDepth);

  // Made before the overlay because both menus take this node as their targetControl.
  Node* control = root->AddChild("MainSceneControl");
  auto* hub = control->AddComponent<MainSceneControl>();
  hub->initialSolar = AddHubPlaceholder(root);

  Node* overlay = world.CreateNode("Overlay");
  // The overlay did not exist when the rig was made, so the viewport learns its menu root here. A
  // rig camera without that component is left as it is.
  if (auto* viewport = rig->cam->node()->GetComponent<MenuAreaViewport>()) viewport->menuRoot = overlay;
  // The heading with the slot and the points.
  {
    Node* top = overlay->AddChild("TopBar");
    // Anchored to the middle of the top edge: 76 down with a half height of 66 leaves a gap of 10
    // units.
    top->AddComponent<Anchor>(glm::vec2(0.5f, 1.0f), glm::vec2(0, -76));
    auto* bar = top->AddComponent<Panel>();
    bar->size = {700, 132};
    bar->rounding = 40;
    Label* title = AddLabel(top, "title", {0, 4}, {360, 90}, 58);
    hub->title = title;
    // The amounts are left-aligned in a box that starts just right of the icons.
    DisplayCoin::AddTo(top, {.iconX = -300, .labelX = -190, .gpY = -26, .iconSize = 40, .labelWidth = 170, .font = 28});
  }
  MainSceneMenu* mainMenu = BuildMainMenu(overlay, control);
  MainSelectPlanetMenu* picker = BuildStarPicker(overlay, control, galleryCamNode);
  // The main menu and the controller both keep the picker, so these links wait until both menus
  // exist.
  mainMenu->selectPlanet = picker;
  hub->mainMenu = mainMenu;
  hub->selectPlanetMenu = picker;
  // Runs in the order of registration; empty functions are skipped. A builder must not register
  // another one from in here, as growing the list would invalidate this loop.
  for (const MenuBuilder& build : Builders())
    if (build) build(overlay, *hub);
}

// Only stores the build functions under their names, so it has to run before either screen is
// opened by name.
void RegisterScreens() {
  World::RegisterScreen(kStartupScreen, BuildStartup);
  World::RegisterScreen(kMainScreen, BuildMainScene);
}

}  // namespace ShellLayout
