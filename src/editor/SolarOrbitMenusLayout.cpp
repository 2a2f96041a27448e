/*
 * Builds the node trees of the central-ring menu and the orbit menu in code, and stores each
 * control in the menu field that will drive it. Small helpers make the repeated pieces (caption
 * buttons, slider bars, read-outs, scale rows, back buttons), and the two builders place them on
 * pages. Controls report back in two ways: plain buttons call a member function, while bars,
 * scales and price buttons send a named message to the menu's root node. Both menus end up
 * inactive and are handed to the frame, so the layout carries no state of its own after building.
 */
#include "editor/SolarOrbitMenusLayout.h"

#include <string>

#include "camera/PlanetAxisLine.h"
#include "camera/SelectMarker.h"
#include "economy/ButtonAP.h"
#include "economy/ButtonGP.h"
#include "editor/EditorLayoutKit.h"
#include "editor/OrbitDiagram.h"
#include "editor/SolarEditorMenuControl.h"
#include "editor/SolarMainOrbitMenu.h"
#include "editor/SolarSubOrbitMenu.h"
#include "engine/Node.h"
#include "engine/World.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScaleTween.h"
#include "engine/ui/Slider.h"
#include "menu/ButtonIndex.h"
#include "menu/ButtonSelect.h"
#include "menu/ButtonSimple.h"
#include "menu/ControlBar.h"
#include "menu/ControlDigitBar.h"
#include "menu/LayoutKit.h"
#include "menu/MessageLabel.h"
#include "menu/ValueLabel.h"
#include "simulation/VirtualCenter.h"

using namespace engine;
using namespace engine::ui;
using LayoutKit::AddButton;
using LayoutKit::AddLabel;
using LayoutKit::At;

namespace SolarOrbitMenusLayout {

namespace {

// The price of opening the shape page, and the maxima offered for the speed and size bars.
constexpr int kEditOrbitPrice = 10;
// Position matters as much as value, because the scale row reports an index: tapping 5000 sends 2.
// Reordering or inserting entries changes what the handler's index means.
constexpr int kSpeedScale[] = {1000, 2000, 5000, 10000, 20000};
constexpr int kRadiusScale[] = {10, 20, 50, 100};
// The AP price of a body added to the central ring.
constexpr int kAddCenterPlanetPrice = 20;

using EditorLayoutKit::AddMessage;
using EditorLayoutKit::Caption;
using EditorLayoutKit::Page;

// A named button whose caption the menu rewrites.
template <class M>
ButtonSimple* AddSimple(Node* parent, const std::string& name, glm::vec2 p, glm::vec2 size, Button::Style style,
                        const std::string& key, M* menu, void (M::*click)()) {
  // The Button and the ButtonSimple share one node, so code holding either can reach the other.
  // The label is the button's size less 16 by 8, so a 210 by 96 button gets a 194 by 88 caption.
  Button* b = AddButton(parent, name, p, size, style);
  auto* simple = b->node()->AddComponent<ButtonSimple>();
  Label* l = AddLabel(b->node(), "Label", {0, 0}, size - glm::vec2(16, 8), 30);
  // An empty key leaves the label without a text key, as for speedButton, whose caption comes
  // entirely from the menu.
  if (!key.empty()) l->SetKey(key);
  simple->label = l;
  LayoutKit::OnClick(b, menu, click);
  return simple;
}

// A caption on the left, the slider and its read-out; reports `function` to `target`.
template <class Bar = ControlBar>
Bar* AddBar(Node* parent, const std::string& name, const std::string& key, glm::vec2 p, Node* target,
            const char* function) {
  // The slider sits on the bar's own node, so that the bar's name presses it.
  Node* n = At(parent, name, p + glm::vec2(30, 0));
  // Bar defaults to ControlBar; a caller that needs a unit symbol after the number asks for
  // ControlDigitBar instead.
  auto* bar = n->AddComponent<Bar>();
  bar->slider = n->AddComponent<Slider>();
  bar->slider->size = {360, 64};
  // The node sits 30 right of p, so the caption lands at 30 - 280 = -250 from p. AddScale puts its
  // caption at -250 too, which keeps the captions of mixed rows in one column.
  Caption(n, key, {-280, 0}, {170, 44}, 27, HAlign::Left);
  bar->valueLabel = AddLabel(n, "Value", {250, 0}, {130, 46}, 30, HAlign::Right);
  bar->target = target;
  bar->function = function;
  // Wiring comes last, when the slider, read-out, target and function are all in place.
  bar->Wire();
  return bar;
}

// Builds a read-only number with a caption. At p.x = -170 the node is at -80 and the caption at
// -250, in line with the captions of the bars and scale rows on the same page.
ValueLabel* AddValue(Node* parent, const std::string& name, const std::string& key, glm::vec2 p) {
  // The number sits on the read-out's own node, so that the read-out's name finds it.
  Node* n = At(parent, name, p + glm::vec2(90, 0));
  auto* v = n->AddComponent<ValueLabel>();
  auto* number = n->AddComponent<Label>();
  number->size = {150, 46};
  number->fontSize = 32;
  number->align = HAlign::Right;
  v->numberLabel = number;
  v->title = Caption(n, key, {-170, 0}, {170, 44}, 27, HAlign::Left);
  return v;
}

// A row of maxima for a bar: `func` gets the tapped button's index.
template <std::size_t N>
ButtonSelect* AddScale(Node* parent, const std::string& name, const std::string& key, glm::vec2 p, Node* target,
                       const char* func, const int (&values)[N]) {
  // The row node carries the ButtonSelect and is the parent of the tray, the buttons and the mark,
  // so their positions are all relative to p.
  Node* row = At(parent, name, p);
  // A faint tray under the buttons, which also lets the row be found by its name.
  Node* trayNode = At(row, name, {88, 0});
  // The buttons start at -100 and step by 94, so five of them end at 276 and centre on 88, which
  // is the tray's x. They span 462 of its 480 width. With four values the tray keeps its size and
  // the right end stays empty. A longer array would need a wider tray.
  auto* tray = trayNode->AddComponent<Panel>();
  tray->size = {480, 72};
  tray->rounding = 22;
  tray->top = tray->bottom = {0.2f, 0.3f, 0.6f, 0.18f};
  tray->shadow = 0;
  // The tray is only a backdrop and must not take taps meant for the buttons over it.
  tray->raycastTarget = false;
  Caption(row, key, {-250, 0}, {170, 44}, 27, HAlign::Left);
  auto* select = row->AddComponent<ButtonSelect>();
  select->target = target;
  select->func = func;
  for (std::size_t i = 0; i < N; ++i) {
    Node* bn = At(row, "Scale" + std::to_string(i), {-100.0f + 94.0f * static_cast<float>(i), 0});
    auto* b = bn->AddComponent<Button>();
    b->style = Button::Style::Ghost;
    b->size = {86, 60};
    b->rounding = 18;
    auto* bi = bn->AddComponent<ButtonIndex>();
    bi->label = AddLabel(bn, "Value", {0, 0}, {84, 50}, 24);
    bi->index = static_cast<int>(i);
    // A tap travels in two steps: the button reports to the row, where the ButtonSelect sits, and
    // the ButtonSelect reports to the menu through its own target and func.
    bi->target = row;
    bi->func = "OnClickButton";
    // The button joins the list before its value is set, since InitialButtonValue refers to it by
    // its index. The list order therefore has to match bi->index.
    select->buttons.push_back(bi);
    select->InitialButtonValue(static_cast<int>(i), values[i]);
  }
  Node* mark = At(row, "SelectMark", {0, 0});
  // The selection frame is 94 by 68 around an 86 by 60 button, which leaves 4 units on each side.
  // Its fill has zero alpha, so only the border shows and the value beneath stays readable.
  auto* ring = mark->AddComponent<Panel>();
  ring->size = {94, 68};
  ring->rounding = 20;
  ring->top = ring->bottom = {1, 1, 1, 0};
  ring->border = {1.0f, 0.8f, 0.3f, 1};
  ring->shadow = 0;
  ring->raycastTarget = false;
  select->selectMark = mark;
  // The first choice is made only after the buttons and the mark exist, because selecting depends
  // on both.
  select->SelectIndex(0);
  return select;
}

// Returns the button without a handler, since each page leaves through a different method and the
// caller attaches its own.
Button* AddBack(Node* parent, glm::vec2 p) {
  Button* back = AddButton(parent, "Back", p, {80, 80}, Button::Style::Round, "arrow");
  back->iconFlipX = true;
  return back;
}

// The menu component sits on root, which is why root is passed as the target of the bars and the
// price button. Their function names are plain strings that the compiler can't check, so renaming
// a handler means changing the string here as well.
void BuildMainOrbitMenu(Node* overlay, SolarEditorMenuControl& frame) {
  Node* root = overlay->AddChild("SolarMainOrbitMenu");
  auto* menu = root->AddComponent<SolarMainOrbitMenu>();
  menu->targetControl = frame.node();
  // The way back is also a message name, kept next to targetControl, the frame's node.
  menu->backFunc = "ShowSolarMenu";
  menu->message = AddMessage(root, 560);

  Node* panel = Page(root, "menu", 260, {700, 470});
  menu->menu = panel;
  menu->title = Caption(panel, "Solar Center", {0, 190}, {420, 60}, 40);
  menu->title->color = theme::kText;
  LayoutKit::OnClick(AddBack(panel, {-290, 190}), menu, &SolarMainOrbitMenu::BackToParentMenu);
  menu->planetTypeName = AddLabel(panel, "planetTypeName", {0, 135}, {600, 48}, 32);
  menu->revolutionLabel = AddLabel(panel, "revolutionLabel", {0, 85}, {600, 48}, 32);
  menu->rotationBar = AddBar<ControlDigitBar>(panel, "rotationBar", "Rotation Speed", {0, 25}, root, "OnSpeedChange");
  menu->rotationBar->symbol = "/s";
  // Named without a template argument, so this is a plain ControlBar, unlike the rotation bar
  // above it.
  menu->planetSelectBar = AddBar(panel, "planetSelectBar", "Select Planet", {0, -50}, root, "OnCurrentPlanetChange");

  menu->directionButton = AddSimple(panel, "directionButton", {-225, -160}, {210, 96}, Button::Style::Primary,
                                    "Clockwise", menu, &SolarMainOrbitMenu::OnClickDirectionButton);
  {
    // The buy button is put together by hand because ButtonAP has its own title, price label,
    // target and func, which AddSimple doesn't provide. No separate click handler is attached
    // here; the tap is reported through func.
    Node* buy = At(panel, "addPlanetButton", {0, -160});
    auto* b = buy->AddComponent<Button>();
    b->style = Button::Style::Accent;
    b->size = {210, 96};
    auto* ap = buy->AddComponent<ButtonAP>();
    ap->target = root;
    ap->func = "OnClickAddPlanet";
    ap->title = Caption(buy, "Add Planet", {0, 16}, {200, 40}, 26);
    ap->title->color = theme::kText;
    ap->amountLabel = AddLabel(buy, "Price", {0, -20}, {200, 40}, 28);
    // The price is given after amountLabel is set, so there is a label to show the 20 on.
    ap->ConfigAmount(kAddCenterPlanetPrice);
    menu->addPlanetButton = ap;
  }
  menu->enterPlanetButton = AddSimple(panel, "enterPlanetButton", {225, -160}, {210, 96}, Button::Style::Primary,
                                      "Edit Planet", menu, &SolarMainOrbitMenu::OnClickEnterPlanetButton);
  // The tree is finished before it is hidden, and the frame then receives the menu it will open.
  root->SetActive(false);
  frame.mainOrbitMenu = menu;
}

// One root holds four pages: the main page stays active, while the shape, add and select pages are
// switched off as they are built. The diagram window and the virtual centre hang on root itself,
// so changing pages doesn't hide them.
void BuildSubOrbitMenu(Node* overlay, SolarEditorMenuControl& frame) {
  Node* root = overlay->AddChild("SolarSubOrbitMenu");
  auto* menu = root->AddComponent<SolarSubOrbitMenu>();
  menu->targetControl = frame.node();
  menu->message = AddMessage(root, 640);

  // The diagram's view window, under the top bar.
  {
    Node* window = root->AddChild("viewWindow");
    // Hung from the top middle, while the pages are placed through Page, so the window keeps its
    // place whichever page is open.
    window->AddComponent<Anchor>(glm::vec2(0.5f, 1.0f), glm::vec2(-225, -290));
    auto* p = window->AddComponent<Panel>();
    p->size = {250, 250};
    p->rounding = 28;
    p->top = {0.05f, 0.08f, 0.2f, 0.55f};
    p->bottom = {0.02f, 0.03f, 0.1f, 0.55f};
    Node* d = At(window, "orbitLine", {0, 0});
    // The scale sits on the diagram's node, so the points added below it are enlarged with the
    // drawing and can use the diagram's own unscaled coordinates.
    d->SetLocalScale(glm::vec3(1.2f));
    auto* diagram = d->AddComponent<OrbitDiagram>();
    diagram->size = {230, 230};
    menu->diagram = diagram;
    for (int i = 0; i < 5; ++i) {
      menu->orbitPoint[i] = At(d, "orbitPoint" + std::to_string(i), {0, 0});
      // The five orbit points are known to both sides: the menu keeps them in orbitPoint and the
      // diagram lists them as markers, in the same order.
      diagram->markers.push_back(menu->orbitPoint[i]);
    }
    // These points and the angle points belong to the menu alone and are not added to the
    // diagram's markers.
    for (int i = 0; i < 2; ++i) menu->inclinationPoint[i] = At(d, "inclinationPoint" + std::to_string(i), {0, 0});
    for (int i = 0; i < 3; ++i) menu->anglePoint[i] = At(d, "anglePoint" + std::to_string(i), {0, 0});
    // Maps diagram points: a plain node at the overlay's origin, so its reference point's world
    // x and z are the diagram's x and y.
    Node* centre = root->AddChild("virtualCenter");
    menu->virtualCenter = centre->AddComponent<VirtualCenter>();
    menu->viewWindow = window;
  }

  // Main page.
  {
    Node* page = Page(root, "mainMenu", 270, {700, 500});
    Caption(page, "Orbit", {0, 208}, {300, 56}, 38)->color = theme::kText;
    LayoutKit::OnClick(AddBack(page, {-295, 208}), menu, &SolarSubOrbitMenu::ReturnFromMainMenu);
    // Three view buttons sit 82 apart and are 76 wide, which leaves a gap of 6 between neighbours.
    Button* near = AddButton(page, "PlanetZoom", {130, 208}, {76, 76}, Button::Style::Round, "planet");
    LayoutKit::OnClick(near, menu, &SolarSubOrbitMenu::PlanetZoom);
    Button* far = AddButton(page, "OrbitZoom", {212, 208}, {76, 76}, Button::Style::Round, "ring");
    LayoutKit::OnClick(far, menu, &SolarSubOrbitMenu::OrbitZoom);
    Button* view = AddButton(page, "OrbitView", {294, 208}, {76, 76}, Button::Style::Round, "circle");
    LayoutKit::OnClick(view, menu, &SolarSubOrbitMenu::OrbitView);
    // This row chooses the maximum for the speed bar below it; the handler gets an index into
    // kSpeedScale, so the menu and this array must agree.
    menu->speedScale = AddScale(page, "speedScale", "Speed Scale", {0, 135}, root, "OnSelectOrbitSpeedScale", kSpeedScale);
    menu->speedControl = AddBar(page, "speedControl", "Speed", {0, 65}, root, "ChangeOrbitSpeed");
    menu->orbitLength = AddValue(page, "orbitLength", "Orbit Length", {-170, 0});
    menu->orbitRevolution = AddValue(page, "orbitRevolution", "Revolution", {170, 0});
    // The unit is looked up once, while the layout is being built.
    menu->orbitRevolution->symbol = GetString("s");
    menu->speedButton = AddSimple(page, "speedButton", {-170, -80}, {320, 80}, Button::Style::Ghost, "",
                                  menu, &SolarSubOrbitMenu::OnClickSpeedButton);
    menu->directionButton = AddSimple(page, "directionButton", {170, -80}, {320, 80}, Button::Style::Ghost,
                                      "Clockwise", menu, &SolarSubOrbitMenu::OnClickDirectionButton);
    {
      // Opening the shape page is itself the purchase: the price button sends LoadSubMenu, so no
      // plain click handler leads there.
      Node* buy = At(page, "editOrbitButton", {-225, -180});
      auto* b = buy->AddComponent<Button>();
      b->style = Button::Style::Accent;
      b->size = {210, 96};
      auto* ap = buy->AddComponent<ButtonAP>();
      ap->target = root;
      ap->func = "LoadSubMenu";
      ap->title = Caption(buy, "Edit Orbit", {0, 16}, {200, 40}, 26);
      ap->title->color = theme::kText;
      ap->amountLabel = AddLabel(buy, "Price", {0, -20}, {200, 40}, 28);
      ap->ConfigAmount(kEditOrbitPrice);
      menu->editOrbitButton = ap;
    }
    menu->addPlanetButton = AddSimple(page, "addPlanetButton", {0, -180}, {210, 96}, Button::Style::Primary,
                                      "Add Planet", menu, &SolarSubOrbitMenu::OnClickAddPlanet);
    menu->selectPlanetButton = AddSimple(page, "selectPlanetButton", {225, -180}, {210, 96}, Button::Style::Primary,
                                         "Select Planet", menu, &SolarSubOrbitMenu::OnClickSelectPlanetButton);
    menu->mainMenu = page;
  }

  // Shape page.
  {
    Node* page = Page(root, "subMenu", 300, {700, 560});
    Caption(page, "Edit Orbit", {0, 240}, {300, 56}, 38)->color = theme::kText;
    LayoutKit::OnClick(AddBack(page, {-295, 240}), menu, &SolarSubOrbitMenu::CloseSubMenu);
    menu->radiusScale = AddScale(page, "radiusScale", "Size Scale", {0, 165}, root, "OnSelectRadiusScale", kRadiusScale);
    // Size and flattening share one message, and the three bars below share another. The message
    // name doesn't say which bar moved, so each handler has to work from the current values of its
    // whole group.
    menu->radiusControl = AddBar(page, "radiusControl", "Size", {0, 90}, root, "ChangeOrbitSize");
    menu->distortionControl = AddBar(page, "distortionControl", "Flattening", {0, 20}, root, "ChangeOrbitSize");
    menu->rotationControl = AddBar(page, "rotationControl", "Turn", {0, -50}, root, "ChangeOrbitAngle");
    menu->inclinationControl = AddBar(page, "inclinationControl", "Inclination", {0, -120}, root, "ChangeOrbitAngle");
    menu->angleControl = AddBar(page, "angleControl", "Tilt", {0, -190}, root, "ChangeOrbitAngle");
    page->SetActive(false);
    menu->subMenu = page;
  }

  // Adding a body.
  {
    Node* page = Page(root, "addPlanetSubMenu", 270, {700, 360});
    Caption(page, "Add Planet", {0, 130}, {400, 56}, 38)->color = theme::kText;
    // The notice of an empty gallery and the price button share the middle row: one shows.
    menu->GalleryPlanetCountLabel = AddLabel(page, "GalleryPlanetCountLabel", {0, 30}, {600, 50}, 32);
    menu->GalleryPlanetCountLabel->SetKey("No Planet in Gallery");
    {
      Node* buy = At(page, "confirmAddPlanetButton", {0, 30});
      auto* b = buy->AddComponent<Button>();
      b->style = Button::Style::Accent;
      b->size = {320, 104};
      // Unlike the AP buttons, this one gets no amount here, so its price has to be set by the
      // menu before the page is useful.
      auto* gp = buy->AddComponent<ButtonGP>();
      gp->target = root;
      gp->func = "ConfirmAddPlanet";
      gp->amountLabel = AddLabel(buy, "Price", {0, 0}, {280, 60}, 38);
      menu->confirmAddPlanetButton = gp;
    }
    // Cancel has a row of its own, so it stays within reach whether the notice or the price button
    // is showing.
    menu->cancelAddPlanetButton = AddSimple(page, "cancelAddPlanetButton", {0, -100}, {320, 96}, Button::Style::Ghost,
                                            "Cancel", menu, &SolarSubOrbitMenu::BackFromAddPlanetSubMenu);
    page->SetActive(false);
    menu->addPlanetSubMenu = page;
  }

  // The body chooser.
  {
    Node* page = Page(root, "selectPlanetSubMenu", 270, {700, 470});
    Caption(page, "Select Planet", {0, 195}, {360, 56}, 38)->color = theme::kText;
    LayoutKit::OnClick(AddBack(page, {-295, 195}), menu, &SolarSubOrbitMenu::BackFromPlanetSelect);
    menu->planetAmount = AddValue(page, "planetAmount", "Planets on Orbit", {-170, 130});
    menu->planetTypeName = AddLabel(page, "planetTypeName", {170, 130}, {320, 48}, 32);
    menu->selectPlanetBar = AddBar(page, "selectPlanetBar", "Planet", {0, 60}, root, "OnPlanetSelectChange");
    menu->subOrbitRevolutionLabel = AddLabel(page, "subOrbitRevolutionLabel", {0, 0}, {600, 48}, 30);
    // ControlDigitBar is named explicitly because the symbol set below belongs to it; the other
    // bars on these pages take the ControlBar default.
    menu->subOrbitSpeedbar =
        AddBar<ControlDigitBar>(page, "subOrbitSpeedbar", "Rotation Speed", {0, -65}, root, "OnSubOrbitSpeedChange");
    menu->subOrbitSpeedbar->symbol = "/s";
    menu->subDirectionButton = AddSimple(page, "subDirectionButton", {-170, -170}, {300, 96}, Button::Style::Primary,
                                         "Clockwise", menu, &SolarSubOrbitMenu::OnClickChangeSubDirection);
    menu->confirmSelectPlanetButton = AddSimple(page, "confirmSelectPlanetButton", {170, -170}, {300, 96},
                                                Button::Style::Accent, "Edit Planet", menu,
                                                &SolarSubOrbitMenu::OnClickEnterPlanetButton);
    page->SetActive(false);
    menu->selectPlanetSubMenu = page;
  }

  // Hiding root covers every page at once. The main page is still marked active beneath it, so it
  // is the one that appears when root is switched on.
  root->SetActive(false);
  frame.subOrbitMenu = menu;
}

}  // namespace

// Expects a live overlay and frame. Each call adds a fresh set of nodes and overwrites the frame's
// two menu pointers, so it is meant to run once per screen.
void Build(Node* overlay, SolarEditorMenuControl& frame) {
  // The marker and the axis line live with the screen, outside the menus; both wait unseen.
  Node* screen = frame.node()->parent() ? frame.node()->parent() : frame.node();
  // Both go on the frame's parent, or on the frame's own node when it has no parent, so that
  // hiding a menu doesn't hide them.
  SelectMarker::Create(screen);
  PlanetAxisLine::Create(screen);
  BuildMainOrbitMenu(overlay, frame);
  BuildSubOrbitMenu(overlay, frame);
}

}  // namespace SolarOrbitMenusLayout
