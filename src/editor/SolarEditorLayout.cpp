/*
 * Builds the node tree of the solar editor screen in code: factories, slot store, cameras, touch,
 * top bar, solar menu, planet picker and the menus of other builders. Small helpers make the
 * repeated pieces, and the larger functions place them and store handles to them in the menu
 * components. Clicks reach the components either through member functions given to OnClick or
 * through message names sent to a node. The frame component has to exist before the overlay, whose
 * buttons are tied to it. The solar menu and the picker are built switched off and wait for a
 * Show().
 */
#include "editor/SolarEditorLayout.h"

#include <string>
#include <vector>

#include "camera/CamManager.h"
#include "camera/SolarTouchManager.h"
#include "economy/ButtonAP.h"
#include "economy/ButtonGP.h"
#include "economy/DisplayCoin.h"
#include "editor/SelectPlanetMenu.h"
#include "editor/SolarAddAsteroidMenu.h"
#include "editor/SolarAddOrbitMenu.h"
#include "editor/SolarEditorMenuControl.h"
#include "editor/SolarOrbitMenusLayout.h"
#include "editor/SolarPlanetMenusLayout.h"
#include "editor/SolarSelectAsteroidBeltMenu.h"
#include "editor/SolarSelectOrbitMenu.h"
#include "editor/SolarSystemMenu.h"
#include "engine/Layers.h"
#include "engine/Node.h"
#include "engine/World.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/MeshFactory.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/TextureLibrary.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScaleTween.h"
#include "engine/ui/Slider.h"
#include "gallery/GalleryButton.h"
#include "model/SolarManager.h"
#include "menu/ButtonSimple.h"
#include "menu/ControlBar.h"
#include "menu/LayoutKit.h"
#include "menu/NumberFormat.h"
#include "menu/MessageLabel.h"
#include "menu/ValueLabel.h"
#include "simulation/SimulationTemplates.h"
#include "simulation/SolarSlots.h"

using namespace engine;
using namespace engine::ui;
using LayoutKit::AddButton;
using LayoutKit::AddLabel;
using LayoutKit::At;
using LayoutKit::OnClick;

namespace SolarEditorLayout {

namespace {

// The list lives in a function-local static, made on the first call, so a builder can be
// registered even from another file's static initialiser without depending on initialisation
// order.
std::vector<std::pair<int, MenuBuilder>>& Builders() {
  static std::vector<std::pair<int, MenuBuilder>> builders;
  return builders;
}

// A panel pinned to the bottom edge, where the solar menu's parts sit.
Node* BottomPanel(Node* parent, const std::string& name, float fromBottom, glm::vec2 size) {
  Node* n = parent->AddChild(name);
  n->AddComponent<Anchor>(glm::vec2(0.5f, 0.0f), glm::vec2(0, fromBottom));
  n->AddComponent<ScaleTween>()->Finish();
  n->AddComponent<Panel>()->size = size;
  return n;
}

// The key does double duty: it names the node, with "Caption " in front, and goes to SetKey, so
// the label holds a localisation key and not a finished text.
Label* Caption(Node* parent, const char* key, glm::vec2 p, glm::vec2 size, float font, HAlign align = HAlign::Center) {
  Label* l = AddLabel(parent, std::string("Caption ") + key, p, size, font, align);
  l->SetKey(key);
  return l;
}

// Stacks the number over its caption. Coordinates grow upwards here, so the number at 14 stands
// above the title at -26. The ValueLabel starts from 0 and keeps handles to both labels for later
// updates.
ValueLabel* AddReadOut(Node* parent, const char* key, glm::vec2 p) {
  Node* n = At(parent, key, p);
  auto* v = n->AddComponent<ValueLabel>();
  v->title = Caption(n, key, {0, -26}, {160, 36}, 24);
  v->title->color = theme::kTextDim;
  v->numberLabel = AddLabel(n, "Number", {0, 14}, {160, 52}, 42);
  v->ConfigValue(static_cast<std::int32_t>(0));
  return v;
}

// A main button of the solar menu: a square with an icon and a caption below.
ButtonSimple* AddMenuButton(Node* parent, const char* key, const char* icon, glm::vec2 p, SolarSystemMenu* menu,
                            void (SolarSystemMenu::*click)(), Button::Style style = Button::Style::Primary) {
  // The ButtonSimple sits on the cell, not on the clickable square inside it, so switching that
  // node off takes the icon and the caption away together.
  Node* cell = At(parent, key, p);
  Button* b = AddButton(cell, "Button", {0, 14}, {190, 92}, style, icon);
  b->iconSize = 58;
  auto* simple = cell->AddComponent<ButtonSimple>();
  Label* l = AddLabel(cell, "Label", {0, -52}, {210, 36}, 25);
  l->SetKey(key);
  l->color = theme::kTextDim;
  simple->label = l;
  OnClick(b, menu, click);
  return simple;
}

// A slider bar over 0..n-1 with its read-out, reporting `function` to `target`.
ControlBar* AddBar(Node* parent, glm::vec2 p, Node* target, const char* function) {
  Node* bar = At(parent, "Bar", p);
  auto* c = bar->AddComponent<ControlBar>();
  c->slider = At(bar, "Slider", {-60, 0})->AddComponent<Slider>();
  c->slider->size = {480, 70};
  c->valueLabel = AddLabel(bar, "Value", {270, 0}, {110, 50}, 36, HAlign::Right);
  // The function travels as a name, so the compiler can't check it: it must match a message the
  // target's components handle. Wire() comes last, when slider, read-out and receiver are all set.
  c->target = target;
  c->function = function;
  c->Wire();
  return c;
}

// Home goes through the frame's BackToMainScene, which saves the system before it leaves. The slot
// title is read once, while the bar is built, and is not refreshed here later.
void BuildTopBar(Node* overlay, SolarEditorMenuControl* frame) {
  Node* top = overlay->AddChild("TopBar");
  top->AddComponent<Anchor>(glm::vec2(0.5f, 1.0f), glm::vec2(0, -76));
  auto* bar = top->AddComponent<Panel>();
  bar->size = {700, 132};
  bar->rounding = 40;
  Button* home = AddButton(top, "Home", {-285, 0}, {96, 96}, Button::Style::Round, "arrow");
  // The same arrow icon points onward on the Enter buttons; mirrored, it stands for going back.
  home->iconFlipX = true;
  OnClick(home, frame, &SolarEditorMenuControl::BackToMainScene);
  AddLabel(top, "Title", {-60, 0}, {300, 80}, 46)->SetText(NumberFormat::SlotTitle(SolarManager::currentIndex()));
  DisplayCoin::AddTo(top, {.iconX = 130, .labelX = 230});

}

// Every panel of this menu hangs below one root node, which also carries the SolarSystemMenu
// component, so messages sent to the root reach the menu. The button group and the four panels
// share the same place, 200 above the bottom edge, so only one of them should be active at a time.
SolarSystemMenu* BuildSolarMenu(Node* overlay, SolarEditorMenuControl* frame) {
  Node* frameNode = frame->node();
  Node* root = overlay->AddChild("SolarSystemMenu");
  auto* menu = root->AddComponent<SolarSystemMenu>();
  menu->targetControl = frameNode;

  // Made before the panels because the AP and GP buttons below copy this handle to show their
  // notices on the same line.
  menu->message = LayoutKit::AddMessageLine(root, 470);

  // The read-outs, under the top bar.
  {
    Node* info = root->AddChild("Info");
    // Shifted 60 to the left to leave room for the view buttons. The panel spans -340 to 220 about
    // the screen's middle, and the 88-wide buttons at -60 + 355 = 295 span 251 to 339, so the row
    // as a whole stays centred.
    info->AddComponent<Anchor>(glm::vec2(0.5f, 1.0f), glm::vec2(-60, -220));
    auto* p = info->AddComponent<Panel>();
    p->size = {560, 110};
    p->rounding = 30;
    menu->totalNumberOfPlanet = AddReadOut(info, "Planets", {-204, 0});
    menu->totalNumberOfCenterPlanet = AddReadOut(info, "Center", {-68, 0});
    menu->totalNumberOfOrbit = AddReadOut(info, "Orbits", {68, 0});
    menu->totalNumberOfAsteroidBelt = AddReadOut(info, "Belts", {204, 0});
    menu->infoGroup = info;
    // The two home views, from above and from the side, beside the read-outs (they give way to
    // the picker with them).
    Node* views = At(info, "Views", {355, 0});
    Button* t = AddButton(views, "TopView", {0, 48}, {88, 88}, Button::Style::Round, "circle");
    OnClick(t, frame, &SolarEditorMenuControl::HomeViewT);
    Button* h = AddButton(views, "SideView", {0, -56}, {88, 88}, Button::Style::Round, "ring");
    OnClick(h, frame, &SolarEditorMenuControl::HomeViewH);
  }

  // The main buttons, two rows of three.
  {
    // Columns are 225 apart and the squares 190 wide, which leaves gaps of 35. The Accent style
    // marks the two buttons that add something.
    Node* panel = BottomPanel(root, "Buttons", 200, {700, 320});
    menu->enterSolarCenterButton = AddMenuButton(panel, "Solar Center", "star", {-225, 70}, menu,
                                                 &SolarSystemMenu::OnClickEnterSolarCenter);
    menu->showOrbitLine =
        AddMenuButton(panel, "Show Orbit", "ring", {0, 70}, menu, &SolarSystemMenu::OnClickShowOrbitLine);
    menu->addOrbitButton = AddMenuButton(panel, "Add Orbit", "plus", {225, 70}, menu,
                                         &SolarSystemMenu::OnClickAddOrbitButton, Button::Style::Accent);
    menu->selectOrbitButton =
        AddMenuButton(panel, "Select Orbit", "planet", {-225, -86}, menu, &SolarSystemMenu::OnClickSelectOrbitButton);
    menu->addAsteroidBeltButton = AddMenuButton(panel, "Add Asteroid Belt", "plus", {0, -86}, menu,
                                                &SolarSystemMenu::OnClickAddAsteriodBeltButton, Button::Style::Accent);
    menu->selectAsteroidBeltButton = AddMenuButton(panel, "Select Asteroid Belt", "glow", {225, -86}, menu,
                                                   &SolarSystemMenu::OnClickSelectAsteroidBeltButton);
    // The frame's BackKey reads this node's activeSelf: while the group is switched off, the back
    // key does not leave the screen.
    menu->buttons = panel;
  }

  // Add an orbit for AP.
  {
    Node* panel = BottomPanel(root, "AddOrbit", 200, {680, 300});
    auto* add = panel->AddComponent<SolarAddOrbitMenu>();
    Caption(panel, "Add Orbit", {0, 100}, {600, 60}, 42);
    add->messageLabel = AddLabel(panel, "Notice", {0, 30}, {600, 50}, 32);
    Node* buy = At(panel, "Add", {-150, -60});
    auto* b = buy->AddComponent<Button>();
    b->style = Button::Style::Accent;
    b->size = {280, 104};
    auto* ap = buy->AddComponent<ButtonAP>();
    // The price button reports to the root, where SolarSystemMenu sits, and not to this panel.
    // "ConfirmAddOrbit" is looked up by name, so renaming the handler means changing this string
    // too.
    ap->target = root;
    ap->func = "ConfirmAddOrbit";
    ap->message = menu->message;
    ap->amountLabel = AddLabel(buy, "Price", {0, 0}, {240, 60}, 40);
    add->addButton = ap;
    Button* cancel = AddButton(panel, "Cancel", {150, -60}, {280, 104}, Button::Style::Ghost, "cross");
    cancel->captionKey = "Cancel";
    OnClick(cancel, menu, &SolarSystemMenu::CancelAddOrbit);
    // Switched off only after it is fully wired; the handle stored next is how the solar menu
    // reaches it.
    panel->SetActive(false);
    menu->addOrbitMenu = add;
  }

  // Add a solar belt for GP.
  {
    Node* panel = BottomPanel(root, "AddAsteroidBelt", 200, {680, 300});
    auto* add = panel->AddComponent<SolarAddAsteroidMenu>();
    Caption(panel, "Add Asteroid Belt", {0, 100}, {600, 60}, 42);
    Node* buy = At(panel, "Add", {-150, -40});
    auto* b = buy->AddComponent<Button>();
    b->style = Button::Style::Accent;
    b->size = {280, 104};
    auto* gp = buy->AddComponent<ButtonGP>();
    // Same arrangement as the orbit panel, but paid in GP: the confirmation goes by name to the
    // menu on the root.
    gp->target = root;
    gp->func = "ConfirmAddAsteroidBelt";
    gp->message = menu->message;
    gp->amountLabel = AddLabel(buy, "Price", {0, 0}, {240, 60}, 40);
    add->addButton = gp;
    Button* cancel = AddButton(panel, "Cancel", {150, -40}, {280, 104}, Button::Style::Ghost, "cross");
    cancel->captionKey = "Cancel";
    OnClick(cancel, menu, &SolarSystemMenu::CancelAddAsteroidBelt);
    panel->SetActive(false);
    menu->addAsteroidMenu = add;
  }

  // Choose an orbit.
  {
    Node* panel = BottomPanel(root, "SelectOrbit", 200, {680, 330});
    auto* select = panel->AddComponent<SolarSelectOrbitMenu>();
    select->menu = menu;
    Caption(panel, "Select Orbit", {0, 120}, {600, 56}, 40);
    // The panel is its own target, since the SolarSelectOrbitMenu that handles the bar's changes
    // is a component of this very node.
    select->orbitSelectBar = AddBar(panel, {0, 50}, panel, "OnOrbitBarChange");
    Node* count = At(panel, "Count", {0, -20});
    auto* v = count->AddComponent<ValueLabel>();
    // Title and number share one line: the title covers -280 to 80 and is aligned left, the number
    // covers 140 to 260 and is aligned right, so longer counts grow towards the title.
    v->title = Caption(count, "Planets on Orbit", {-100, 0}, {360, 44}, 30, HAlign::Left);
    v->numberLabel = AddLabel(count, "Number", {200, 0}, {120, 48}, 36, HAlign::Right);
    select->orbitPlanetCount = v;
    Button* enter = AddButton(panel, "Enter", {-150, -100}, {280, 96}, Button::Style::Accent, "arrow");
    enter->captionKey = "Enter";
    // Here the ButtonSimple goes on the button's own node and gets no label, as the caption comes
    // from captionKey; the select menu needs it as its handle to the Enter button.
    enter->node()->AddComponent<ButtonSimple>();
    select->enterOrbitButton = enter->node()->GetComponent<ButtonSimple>();
    OnClick(enter, select, &SolarSelectOrbitMenu::OnClickEnterOrbit);
    Button* cancel = AddButton(panel, "Cancel", {150, -100}, {280, 96}, Button::Style::Ghost, "cross");
    cancel->captionKey = "Cancel";
    OnClick(cancel, select, &SolarSelectOrbitMenu::OnClickCancel);
    panel->SetActive(false);
    menu->selectOrbit = select;
  }

  // Choose a solar belt.
  {
    Node* panel = BottomPanel(root, "SelectAsteroidBelt", 200, {680, 330});
    auto* select = panel->AddComponent<SolarSelectAsteroidBeltMenu>();
    select->menu = menu;
    Caption(panel, "Select Asteroid Belt", {0, 120}, {600, 56}, 40);
    // As with the orbits, the bar reports to its own panel, under the name of the belt menu's
    // handler.
    select->asteroidBeltSelectBar = AddBar(panel, {0, 50}, panel, "OnAsteroidSelectBarChange");
    Node* count = At(panel, "Amount", {0, -20});
    auto* v = count->AddComponent<ValueLabel>();
    v->title = Caption(count, "Asteroids", {-100, 0}, {360, 44}, 30, HAlign::Left);
    v->numberLabel = AddLabel(count, "Number", {200, 0}, {120, 48}, 36, HAlign::Right);
    select->amount = v;
    Button* enter = AddButton(panel, "Enter", {-150, -100}, {280, 96}, Button::Style::Accent, "arrow");
    enter->captionKey = "Enter";
    OnClick(enter, select, &SolarSelectAsteroidBeltMenu::OnClickEnterAsteroidBelt);
    Button* cancel = AddButton(panel, "Cancel", {150, -100}, {280, 96}, Button::Style::Ghost, "cross");
    cancel->captionKey = "Cancel";
    // Cancel goes straight to the solar menu here, while the orbit panel's Cancel goes to the
    // select menu's own handler.
    OnClick(cancel, menu, &SolarSystemMenu::CancelEnterAsteroidBelt);
    panel->SetActive(false);
    menu->selectAsteroidBelt = select;
  }

  // Stays off until the frame's Start has built the system and LoadSolarSystemMenu shows the menu,
  // so no empty read-outs appear before that.
  root->SetActive(false);
  return menu;
}

// Fills the picker's page with six preview slots, a heading and the pager. The frame gets no
// handle to it: other menus and the back key find the picker through SelectPlanetMenu::share.
SelectPlanetMenu* BuildPicker(Node* overlay, Node* galleryCamNode) {
  Node* root = overlay->AddChild("SelectPlanetMenu");
  auto* picker = root->AddComponent<SelectPlanetMenu>();
  // The camera node must already carry its gfx::Camera, which is why BuildSolarEditor makes the
  // preview camera before calling this.
  picker->galleryCam = galleryCamNode->GetComponent<gfx::Camera>();
  picker->slotRadius = 2.1f;
  picker->pickedUiPosition = {0, 120};
  picker->pickedScale = 2.4f;
  picker->uiUnitsPerWorldUnit = 40;

  Node* page = root->AddChild("Page");
  page->AddComponent<ScaleTween>()->Finish();
  auto* glass = At(page, "Frame", {0, 40})->AddComponent<Panel>();
  glass->size = {690, 860};
  // Low alpha, 0.22 at the top and 0.30 at the bottom, lets what lies behind the frame show
  // through.
  glass->top = {0.10f, 0.15f, 0.32f, 0.22f};
  glass->bottom = {0.04f, 0.06f, 0.16f, 0.30f};
  glass->shadow = 0;
  Node* heading = At(page, "Heading", {0, 410});
  auto* headPanel = heading->AddComponent<Panel>();
  headPanel->size = {690, 110};
  headPanel->rounding = 32;
  Label* title = AddLabel(heading, "Title", {20, 0}, {520, 70}, 44);
  title->SetKey("Select Planet");
  picker->title = title;
  Button* back = AddButton(heading, "Back", {-283, 0}, {86, 86}, Button::Style::Round, "arrow");
  back->iconFlipX = true;
  OnClick(back, picker, &SelectPlanetMenu::BackToParentMenu);

  for (int i = 0; i < 6; ++i) {
    // Three columns and two rows: slot 4 gives 4 % 3 = 1, so x is -218 + 218 = 0, and as 4 is not
    // below 3, y is -110, the middle of the lower row.
    const glm::vec2 at{-218.0f + 218.0f * (i % 3), i < 3 ? 170.0f : -110.0f};
    auto* gb = GalleryButton::AddPreviewSlot(page, at, LayoutKit::kPickerSlot, root);
    picker->buttons.emplace_back(gb);
  }
  // Taken from the slots really made, so changing the loop's count keeps the page size in step.
  picker->pageAmount = static_cast<int>(picker->buttons.size());
  LayoutKit::AddPagerAndConfirm(root, page, picker, Key("Select Planet"), Key("Cancel"));

  root->SetActive(false);
  return picker;
}

}  // namespace

// Ids start at 1 and are not reused after a removal, so an old id can't hit a newer builder. A
// builder registered while the screen is already up takes part from the next build on.
int AddMenuBuilder(MenuBuilder builder) {
  static int next = 0;
  Builders().emplace_back(++next, std::move(builder));
  return next;
}

// An unknown id removes nothing, and the remaining builders keep their order.
void RemoveMenuBuilder(int id) {
  auto& all = Builders();
  std::erase_if(all, [id](const auto& entry) { return entry.first == id; });
}

// The order matters: the localisation is loaded before labels get their keys, the slot store is
// there before the top bar reads the slot's index, and the frame exists before buttons are tied to
// it. The solar system itself is not built here but in the frame's Start.
void BuildSolarEditor(World& world) {
  Localization::Instance().EnsureLoaded();
  Node* root = world.CreateNode(kScreen);
  SimulationTemplates::BuildFactories(root);

  // The slot store; the editor's changes are saved on pause and quit too.
  Node* slotsNode = root->AddChild("SolarManager");
  slotsNode->AddComponent<SolarManager>();
  slotsNode->AddComponent<SolarSlots>();

  const int skyLayer = Layers::NameToLayer("EditorSky");
  const int galleryLayer = Layers::NameToLayer(SelectPlanetMenu::kGalleryLayer);
  LayoutKit::AddSystemCameraRig(root, skyLayer, galleryLayer, 380);
  root->AddChild("TouchManager")->AddComponent<SolarTouchManager>();
  Node* galleryCamNode = LayoutKit::AddPreviewCamera(root, galleryLayer, SelectPlanetMenu::kPageDepth);

  Node* frameNode = root->AddChild("SolarEditorMenuControl");
  auto* frame = frameNode->AddComponent<SolarEditorMenuControl>();

  Node* overlay = world.CreateNode("Overlay");
  BuildTopBar(overlay, frame);
  SolarSystemMenu* menu = BuildSolarMenu(overlay, frame);
  // Without this handle LoadSolarSystemMenu returns silently and the solar menu would stay hidden.
  frame->solarSystemMenu = menu;
  BuildPicker(overlay, galleryCamNode);
  SolarOrbitMenusLayout::Build(overlay, *frame);
  SolarPlanetMenusLayout::Build(overlay, *frame);
  // A copy: a builder may add or remove builders.
  const auto builders = Builders();
  // Runs in order of registration and after the two layouts above, so a builder that sets a menu
  // field of the frame has the last word. Empty functions are skipped, because calling an empty
  // std::function throws.
  for (const auto& [id, build] : builders)
    if (build) build(overlay, *frame);
}

// Only ties the builder to the screen's name; it has to run before the screen is loaded by that
// name.
void RegisterScreen() { World::RegisterScreen(kScreen, BuildSolarEditor); }

}  // namespace SolarEditorLayout
