/*
 * Builds the widget trees of both editors and connects them to their menu components. Small
 * helpers each make one kind of control, the page builders place the controls and store them in
 * the menu's fields, and Build hangs the trees under the overlay and hands their owners to the
 * frame. Clicks travel in two ways: plain buttons hold a member function pointer, while price
 * buttons and bars carry a method name as text plus the node that receives it. The compiler cannot
 * check that text, so renaming a handler means changing it here too.
 */
#include "editor/SolarPlanetMenusLayout.h"

#include <string>

#include "camera/PlanetAxisLine.h"
#include "economy/ButtonAP.h"
#include "economy/ButtonGP.h"
#include "editor/EditorLayoutKit.h"
#include "editor/SolarAsteroidBeltEdit.h"
#include "editor/SolarEditorMenuControl.h"
#include "editor/SolarPlanetAsteroidMenu.h"
#include "editor/SolarPlanetDetailEdit.h"
#include "editor/SolarPlanetEditMenu.h"
#include "editor/SolarPlanetMainMenu.h"
#include "editor/SolarPlanetRingMenu.h"
#include "editor/SolarPlanetSatelliteMenu.h"
#include "engine/Node.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScaleTween.h"
#include "engine/ui/Slider.h"
#include "menu/ButtonSimple.h"
#include "menu/ControlBar.h"
#include "menu/ControlDigitBar.h"
#include "menu/LayoutKit.h"
#include "menu/MessageLabel.h"
#include "menu/ValueLabel.h"

using namespace engine;
using namespace engine::ui;
using LayoutKit::AddButton;
using LayoutKit::AddLabel;
using LayoutKit::At;

namespace SolarPlanetMenusLayout {

namespace {

using EditorLayoutKit::Caption;

// A page pinned to the bottom edge, `height` units tall, the full width.
Node* Page(Node* parent, const std::string& name, float height) {
  // The centre lies half the height plus 20 above the edge, so the gap below stays 20 whatever the
  // height: 580 gives a centre at 310, and 310 - 290 = 20.
  return EditorLayoutKit::Page(parent, name, 20 + height / 2, {700, height});
}

// A read-out: its caption above, the number below.
ValueLabel* ReadOut(Node* parent, const std::string& name, const char* key, glm::vec2 p, float width,
                    const char* symbol = "") {
  // The component sits on its own node at `p`, and both labels are placed relative to that node,
  // so moving `p` moves the whole read-out.
  Node* n = At(parent, name, p);
  auto* v = n->AddComponent<ValueLabel>();
  // A null or empty key makes no caption and leaves `title` unset; the number label is made either
  // way.
  if (key && *key) v->title = Caption(n, key, {0, 22}, {width, 32}, 23);
  v->numberLabel = AddLabel(n, "Number", {0, -14}, {width, 44}, 32);
  v->symbol = symbol;
  return v;
}

// A plain button whose label the menus rewrite; `click` is the owner's handler.
template <class C>
ButtonSimple* Simple(Node* parent, const std::string& name, const char* key, glm::vec2 p, glm::vec2 size, C* owner,
                     void (C::*click)(), Button::Style style = Button::Style::Primary, const char* icon = "") {
  // `click` is bound as a member pointer, so a wrong handler name fails to compile here, unlike
  // the names passed to PriceButton and AddBar.
  Button* b = AddButton(parent, name, p, size, style, icon);
  auto* s = b->node()->AddComponent<ButtonSimple>();
  // With a null key the button gets no label, and the caller has to supply one, as the main page
  // does for its earned-mass button.
  if (key) {
    // The label is inset by 16 and 10 units, and buttons taller than 70 get the larger text: a 330
    // by 80 button has a 314 by 70 label at size 28.
    Label* l = AddLabel(b->node(), "Label", {0, 0}, {size.x - 16, size.y - 10}, size.y > 70 ? 28 : 24);
    l->SetKey(key);
    s->label = l;
  }
  LayoutKit::OnClick(b, owner, click);
  return s;
}

// An icon button with its caption underneath (the pages' ways to other pages).
template <class C>
ButtonSimple* IconButton(Node* parent, const std::string& name, const char* key, const char* icon, glm::vec2 p, C* owner,
                         void (C::*click)(), Button::Style style = Button::Style::Primary) {
  // The ButtonSimple sits on the cell, the common parent of the button and its caption, not on the
  // button's own node. Whatever is done to the node of the returned component therefore covers
  // both.
  Node* cell = At(parent, name, p);
  Button* b = AddButton(cell, "Button", {0, 12}, {100, 72}, style, icon);
  b->iconSize = 44;
  auto* s = cell->AddComponent<ButtonSimple>();
  // The label handed to the menu is the caption under the icon; the button itself carries only the
  // icon.
  s->label = Caption(cell, key, {0, -40}, {116, 30}, 19);
  LayoutKit::OnClick(b, owner, click);
  return s;
}

// A button with a price in points, reporting `func` to `target`; the caption above the price.
template <class Cost>
Cost* PriceButton(Node* parent, const std::string& name, const char* key, glm::vec2 p, glm::vec2 size, Node* target,
                  const char* func, Button::Style style = Button::Style::Accent) {
  // Button and price component share one node. No price is set here: the caller either calls
  // ConfigAmount itself, for a fixed price, or leaves it to the menu, for one that depends on the
  // body.
  Node* n = At(parent, name, p);
  auto* b = n->AddComponent<Button>();
  b->style = style;
  b->size = size;
  auto* cost = n->AddComponent<Cost>();
  // `func` is delivered by name to `target`, so `target` must be the node that holds the menu
  // component, which is the page for the body editor and the root for the solar belt editor.
  cost->target = target;
  cost->func = func;
  cost->title = AddLabel(n, "Title", {0, 14}, {size.x - 16, 30}, 23);
  cost->title->SetKey(key);
  cost->amountLabel = AddLabel(n, "Price", {0, -16}, {size.x - 16, 34}, 28);
  return cost;
}

// A bar with its caption at the left, reporting `function` to `target`. The slider sits on the
// bar's own node, so that the bar's name is the name of the widget a finger moves.
template <class Bar = ControlBar>
Bar* AddBar(Node* parent, const std::string& name, const char* key, glm::vec2 p, Node* target, const char* function,
            const char* symbol = "") {
  // The bar's node is moved 20 to the right to centre the slider there, and the caption and value
  // subtract the same 20 so that they stay put relative to `p`. With p.x = 0 the node is at 20,
  // the caption at -275 + 20 = -255 and the value at 265 + 20 = 285. Change the offset only
  // through this constant.
  constexpr float kSliderX = 20;
  Node* n = At(parent, name, p + glm::vec2(kSliderX, 0));
  // A null key leaves the bar without a caption; the rest of the bar is unaffected.
  if (key) Caption(n, key, {-255 - kSliderX, 0}, {170, 40}, 23, HAlign::Left);
  auto* c = n->AddComponent<Bar>();
  c->slider = n->AddComponent<Slider>();
  c->slider->size = {360, 56};
  c->valueLabel = AddLabel(n, "Value", {285 - kSliderX, 0}, {120, 44}, 28, HAlign::Right);
  c->symbol = symbol;
  c->target = target;
  c->function = function;
  // Wire comes last, when the slider, the value label, the target and the function name are all in
  // place.
  c->Wire();
  return c;
}

// Makes the button without a handler. Each caller has to attach one, because the pages differ in
// who takes the click.
Button* BackButton(Node* page, glm::vec2 p) {
  Button* b = AddButton(page, "Back", p, {76, 76}, Button::Style::Round, "arrow");
  // The arrow icon is mirrored to serve as the back arrow.
  b->iconFlipX = true;
  return b;
}

// A panel that asks before a change that cannot be undone.
Node* ConfirmPanel(Node* root, const std::string& name, const char* question, SolarPlanetEditMenu* menu,
                   void (SolarPlanetEditMenu::*yes)(), void (SolarPlanetEditMenu::*no)()) {
  // Both answers are methods of the body editor's menu, since the panel has no menu component of
  // its own. It starts inactive and is returned as a bare node for that menu to show.
  Node* panel = Page(root, name, 260);
  Caption(panel, question, {0, 70}, {640, 56}, 36)->color = theme::kText;
  Caption(panel, "Cannot undo", {0, 20}, {640, 40}, 26);
  // The two 280-wide buttons are centred at -150 and 150, so they span -290 to -10 and 10 to 290,
  // with 20 units between the dangerous answer and the way out.
  Button* y = AddButton(panel, "Yes", {-150, -60}, {280, 96}, Button::Style::Danger, "check");
  y->captionKey = "Confirm";
  LayoutKit::OnClick(y, menu, yes);
  Button* n = AddButton(panel, "No", {150, -60}, {280, 96}, Button::Style::Ghost, "cross");
  n->captionKey = "Cancel";
  LayoutKit::OnClick(n, menu, no);
  panel->SetActive(false);
  return panel;
}

// Needs `edit->message` to be set already, because the page copies it. The price buttons send
// their clicks to `page`, where the SolarPlanetMainMenu component sits, and the other controls
// call that component directly.
SolarPlanetMainMenu* BuildMainPage(Node* root, SolarPlanetEditMenu* edit) {
  Node* page = Page(root, "SolarPlanetMainMenu", 580);
  auto* m = page->AddComponent<SolarPlanetMainMenu>();
  m->control = edit;
  m->message = edit->message;
  m->targetControl = root;
  // Back goes straight to the body editor's menu, not to this page's component as on the axis and
  // item pages.
  LayoutKit::OnClick(BackButton(page, {-300, 245}), edit, &SolarPlanetEditMenu::BackToParentMenu);
  m->planetName = AddLabel(page, "planetName", {0, 245}, {460, 60}, 42);

  m->planetLevel = ReadOut(page, "planetLevel", "Level", {-230, 165}, 200);
  m->planetSize = ReadOut(page, "planetSize", "Size", {0, 165}, 200);
  m->planetEarnedMass = ReadOut(page, "planetEarnedMass", "Earned Mass", {230, 165}, 220);
  m->planetMass = ReadOut(page, "planetMass", "Mass", {-115, 80}, 420);
  m->levelupTime = ReadOut(page, "levelupTime", "Level Up Time", {230, 80}, 220, " s");

  m->levelupButton = PriceButton<ButtonAP>(page, "levelupButton", "Level Up", {-235, -10}, {210, 84}, page,
                                           "OnClickBeginLevelup");
  m->levelupInstantButton = PriceButton<ButtonGP>(page, "levelupInstantButton", "Instant Complete", {-10, -10},
                                                  {210, 84}, page, "OnClickInstantLevelup");
  // The key is null because this caption is not a fixed string: the menu composes it with the
  // seconds the earned mass is worth. The label is made by hand just below, smaller than Simple
  // would make it, at size 20.
  m->useEarnedMassButton = Simple(page, "useEarnedMassButton", nullptr, {225, -10}, {240, 84}, m,
                                  &SolarPlanetMainMenu::OnClickUseEarnedMass, Button::Style::Ghost);
  m->earnedMassToTime = AddLabel(m->useEarnedMassButton->node(), "earnedMassToTime", {0, 0}, {224, 76}, 20);
  // The same label is stored in two places, so the menu and the button component both reach the
  // one text.
  m->useEarnedMassButton->label = m->earnedMassToTime;

  m->editPlanetButton = PriceButton<ButtonAP>(page, "editPlanetButton", "Edit Axis and Spin", {-175, -105},
                                              {330, 80}, page, "OnClickEditPlanetButton", Button::Style::Primary);
  // This price is constant, so it is set once here. The two level-up prices depend on the body and
  // are left to the menu.
  m->editPlanetButton->ConfigAmount(kEditPlanetAP);
  m->fixedPlanetRadiusButton = Simple(page, "fixedPlanetRadiusButton", "Planet Size Growing", {175, -105}, {330, 80},
                                      m, &SolarPlanetMainMenu::OnClickFixedPlanetRadiusButton, Button::Style::Ghost);

  // Six cells stand 116 apart, from -290 to 290. That is exactly the caption width, so
  // neighbouring captions touch without overlapping, and the 100-wide buttons keep 16 between
  // them. A seventh cell would need a narrower spacing.
  const float row = -210;
  m->satelliteButton = IconButton(page, "satelliteButton", "Satellite", "planet", {-290, row}, m,
                                  &SolarPlanetMainMenu::OnClickSatelliteButton);
  m->ringButton = IconButton(page, "ringButton", "Ring", "ring", {-174, row}, m, &SolarPlanetMainMenu::OnClickRingButton);
  m->asteroidBeltButton = IconButton(page, "asteroidBeltButton", "Asteroid Belt", "glow", {-58, row}, m,
                                     &SolarPlanetMainMenu::OnClickAsteroidBeltButtoon);
  m->toNeutronBUtton = IconButton(page, "toNeutronBUtton", "Neutron Star", "star", {58, row}, m,
                                  &SolarPlanetMainMenu::OnClickToNeutonStarButton, Button::Style::Accent);
  m->toBlackHoleButton = IconButton(page, "toBlackHoleButton", "Black Hole", "circle", {174, row}, m,
                                    &SolarPlanetMainMenu::OnClickToBlackHoleButton, Button::Style::Accent);
  m->planetDestroyButton = IconButton(page, "planetDestroyButton", "Destroy", "cross", {290, row}, m,
                                      &SolarPlanetMainMenu::OnClickDestroyPlanetButton, Button::Style::Danger);
  // The page starts hidden; the body editor's menu decides which page is on.
  page->SetActive(false);
  return m;
}

// Here Back is answered by the page's own component, so the page gets the chance to finish its
// work before control returns to the body editor.
SolarPlanetDetailEdit* BuildDetailPage(Node* root, SolarPlanetEditMenu* edit) {
  Node* page = Page(root, "SolarPlanetDetailEdit", 420);
  auto* d = page->AddComponent<SolarPlanetDetailEdit>();
  d->control = edit;
  d->targetControl = root;
  LayoutKit::OnClick(BackButton(page, {-300, 165}), d, &SolarPlanetDetailEdit::BackToParentMenu);
  Caption(page, "Edit Axis and Spin", {0, 165}, {460, 56}, 38)->color = theme::kText;
  // No range is given to the bars here, only the name of the method that hears of a change.
  d->axis1 = AddBar(page, "axis1", "Axis X", {0, 85}, page, "OnAxis1Update", "º");
  d->axis2 = AddBar(page, "axis2", "Axis Z", {0, 15}, page, "OnAxis2Update", "º");
  d->speedBar = AddBar<ControlDigitBar>(page, "speedBar", "Spin", {0, -55}, page, "OnSelfRotationSpeedUpdate");
  d->revolutionLabel = ReadOut(page, "revolutionLabel", "Revolution", {-170, -150}, 260, " s");
  d->directionButton = Simple(page, "directionButton", "Clockwise", {170, -150}, {300, 80}, d,
                              &SolarPlanetDetailEdit::OnClickChangeDirection, Button::Style::Ghost);
  d->line = PlanetAxisLine::Create(root);
  page->SetActive(false);
  return d;
}

// The head of a body item page: back, title, the body's tilt, the chooser with its index and
// count, and a node for the chosen item's controls.
void ItemHead(Node* page, SolarPlanetItemMenu* m, const char* title, const char* chooserFunction, ControlBar** chooser,
              float top) {
  // Takes the common base class, so the satellite, ring and belt pages share one head. `top` is
  // the title line, 50 below the page's upper edge on each of them: 640 / 2 - 270 = 50 for
  // satellites.
  Button* back = BackButton(page, {-300, top});
  LayoutKit::OnClick(back, m, &SolarPlanetItemMenu::BackToParentMenu);
  Caption(page, title, {-40, top}, {360, 56}, 38)->color = theme::kText;
  m->planetAxisLabel = ReadOut(page, "planetAxisLabel", "Axis", {250, top}, 180);
  m->mainMenu = page;
  // Controls that act on the chosen item hang under this node, while the title, Back and the
  // button that buys a new item stay on the page, so the menu can treat the two groups apart. It
  // sits at the origin, so positions under it read as page positions.
  Node* sub = At(page, "Chosen", {0, 0});
  m->subMenu = sub;
  m->indexLabel = ReadOut(sub, "indexLabel", "Index", {-230, top - 80}, 160);
  m->amountLabel = ReadOut(sub, "amountLabel", "Amount", {230, top - 80}, 160);
  *chooser = AddBar(sub, "Chooser", "Select", {0, top - 150}, page, chooserFunction);
}

// A body item page of `units` height with its menu wired to the body editor, and its head.
template <class Menu>
Menu* ItemPage(Node* root, SolarPlanetEditMenu* edit, const char* name, float units, const char* title,
               const char* chooserFunction, ControlBar** chooser, float top) {
  // The template creates the concrete menu type, while the fields filled here and in ItemHead
  // belong to the shared part of the item menus. `chooser` is passed back because each menu keeps
  // it in a field of its own name.
  Node* page = Page(root, name, units);
  auto* m = page->AddComponent<Menu>();
  m->control = edit;
  m->message = edit->message;
  m->targetControl = root;
  ItemHead(page, m, title, chooserFunction, chooser, top);
  return m;
}

// The bars hang under `sub` but report to `page`, because the menu component that registered their
// names is on the page. They follow the chooser, at 270 - 150 = 120, in steps of 65 from 50 down
// to -145.
SolarPlanetSatelliteMenu* BuildSatellitePage(Node* root, SolarPlanetEditMenu* edit) {
  ControlBar* chooser = nullptr;
  auto* m = ItemPage<SolarPlanetSatelliteMenu>(root, edit, "SolarPlanetSatelliteMenu", 640, "Satellite", "OnSelectSatelliteChange", &chooser, 270);
  Node* page = m->node();
  m->selectCurrentSatelliteBar = chooser;
  Node* sub = m->subMenu.get();
  m->speedBar = AddBar(sub, "speedBar", "Speed", {0, 50}, page, "OnSpeedChange");
  m->sizeBar = AddBar<ControlDigitBar>(sub, "sizeBar", "Size", {0, -15}, page, "OnSatelliteSizeChange");
  m->axis1 = AddBar(sub, "axis1", "Axis X", {0, -80}, page, "OnAxis1Change", "º");
  m->axis2 = AddBar(sub, "axis2", "Axis Z", {0, -145}, page, "OnAxis2Change", "º");
  m->revolutionLabel = ReadOut(sub, "revolutionLabel", "Revolution", {-230, -225}, 200, " s");
  m->directionButton = Simple(sub, "directionButton", "Clockwise", {0, -225}, {230, 76}, m,
                              &SolarPlanetSatelliteMenu::OnClickDirectionButton, Button::Style::Ghost);
  // Placed on the page and not under the chosen item's node, since buying must be possible while
  // the body has no satellite to choose. Its price grows with the count, so ConfigButtons in the
  // menu sets it.
  m->addNewSatelliteButton = PriceButton<ButtonGP>(page, "addNewSatelliteButton", "Add Satellite", {230, -225},
                                                   {210, 84}, page, "OnClickAddNewSatellite");
  page->SetActive(false);
  return m;
}

// Built like the satellite page but shorter, as a ring has only its two tilt bars: 460 / 2 = 230
// puts the title line at 180.
SolarPlanetRingMenu* BuildRingPage(Node* root, SolarPlanetEditMenu* edit) {
  ControlBar* chooser = nullptr;
  auto* m = ItemPage<SolarPlanetRingMenu>(root, edit, "SolarPlanetRingMenu", 460, "Ring", "OnSelectRingChange", &chooser, 180);
  Node* page = m->node();
  m->selectCurrentRingBar = chooser;
  Node* sub = m->subMenu.get();
  m->axis1 = AddBar(sub, "axis1", "Axis X", {0, -40}, page, "OnAxis1Change", "º");
  m->axis2 = AddBar(sub, "axis2", "Axis Z", {0, -105}, page, "OnAxis2Change", "º");
  // The amount is left unset here too; the ring menu works it out from the number of rings.
  m->addNewRingButton = PriceButton<ButtonGP>(page, "addNewRingButton", "Add Ring", {230, -180}, {210, 84}, page,
                                              "OnClickAddNewRingButton");
  page->SetActive(false);
  return m;
}

// The bottom row holds four controls, so they are narrower than on the satellite page. The last,
// centred at 270 and 140 wide, ends at 340, just inside the page's half width of 350.
SolarPlanetAsteroidMenu* BuildBeltPage(Node* root, SolarPlanetEditMenu* edit) {
  ControlBar* chooser = nullptr;
  auto* m = ItemPage<SolarPlanetAsteroidMenu>(root, edit, "SolarPlanetAsteroidMenu", 580, "Asteroid Belt", "OnSelectAsteroidBeltChange", &chooser, 240);
  Node* page = m->node();
  m->selectCurrentAsteroidBeltBar = chooser;
  Node* sub = m->subMenu.get();
  m->speedBar = AddBar(sub, "speedBar", "Speed", {0, 25}, page, "OnSpeedChange");
  m->axis1 = AddBar(sub, "axis1", "Axis X", {0, -40}, page, "OnAxis1Change", "º");
  m->axis2 = AddBar(sub, "axis2", "Axis Z", {0, -105}, page, "OnAxis2Change", "º");
  m->revolutionLabel = ReadOut(sub, "revolutionLabel", "Revolution", {-250, -200}, 170, " s");
  m->directionButton = Simple(sub, "directionButton", "Clockwise", {-70, -200}, {180, 76}, m,
                              &SolarPlanetAsteroidMenu::OnClickDirectionButton, Button::Style::Ghost);
  // This button adds rocks to the chosen belt, so it belongs under `sub`; the one that adds a
  // whole belt belongs on the page. They also charge differently, GP for rocks and AP for a belt.
  m->addAsteroidAmountButton = PriceButton<ButtonGP>(sub, "addAsteroidAmountButton", "Add Asteroids", {110, -200},
                                                     {160, 84}, page, "OnClickAddAsteroidAmountButton");
  m->addAsteroidAmountButton->ConfigAmount(kBodyBeltRocksGP);
  m->addNewAsteroidBeltButton = PriceButton<ButtonAP>(page, "addNewAsteroidBeltButton", "Add Belt", {270, -200},
                                                      {140, 84}, page, "OnClickAddNewAsteroidBeltButton");
  page->SetActive(false);
  return m;
}

// Order matters: the message label must exist before the pages are built, because the main and
// item pages copy `edit->message` as they are made. Built later, it would leave them with an unset
// handle.
void BuildPlanetEdit(Node* overlay, SolarEditorMenuControl& frame) {
  Node* root = overlay->AddChild("SolarPlanetEditMenu");
  auto* edit = root->AddComponent<SolarPlanetEditMenu>();
  // 600 + 70 = 670, which clears the tallest page, the satellite one, whose upper edge is at 20 +
  // 640 = 660.
  edit->message = EditorLayoutKit::AddMessage(root, kPageUnits + 70);
  edit->pageUnits = kPageUnits;
  edit->mainMenu = BuildMainPage(root, edit);
  edit->editMenu = BuildDetailPage(root, edit);
  edit->satelliteMenu = BuildSatellitePage(root, edit);
  edit->ringMenu = BuildRingPage(root, edit);
  edit->asteroidMenu = BuildBeltPage(root, edit);
  // The three panels differ only in their question and pair of handlers, so a new irreversible
  // action needs one more call here and two methods on the menu.
  edit->neutronStarMenu = ConfirmPanel(root, "neutronStarMenu", "Turn into a Neutron Star?", edit,
                                       &SolarPlanetEditMenu::ConfirmTransfromToNeutronStar,
                                       &SolarPlanetEditMenu::CancelTransformToNeutronStar);
  edit->blackHoleMenu = ConfirmPanel(root, "blackHoleMenu", "Turn into a Black Hole?", edit,
                                     &SolarPlanetEditMenu::ConfirmTransfromToBlackHole,
                                     &SolarPlanetEditMenu::CancelTransfromToBlackHole);
  edit->destroyMenu = ConfirmPanel(root, "destroyMenu", "Destroy this body?", edit,
                                   &SolarPlanetEditMenu::ConfirmDestroyPlanet, &SolarPlanetEditMenu::CancelDestroyPlanet);
  // The root is off as well as each page in it, so showing a page takes both being switched on.
  root->SetActive(false);
  frame.planetEditMenu = edit;
}

// One component on the root serves both pages, unlike the body editor with a component on each
// page. That is why the price buttons and bars below report to `root`.
void BuildSolarBeltEdit(Node* overlay, SolarEditorMenuControl& frame) {
  Node* root = overlay->AddChild("SolarAsteroidBeltEdit");
  auto* e = root->AddComponent<SolarAsteroidBeltEdit>();
  e->targetControl = frame.node();
  // At 560 the message stands clear of both pages, which reach up to 380 and 400.
  e->message = EditorLayoutKit::AddMessage(root, 560);

  Node* read = Page(root, "mainMenu", 360);
  e->mainMenu = read;
  LayoutKit::OnClick(BackButton(read, {-300, 125}), e, &SolarAsteroidBeltEdit::OnClickCloseButton);
  Caption(read, "Asteroid Belt", {-40, 125}, {360, 56}, 38)->color = theme::kText;
  e->indexLabel = ReadOut(read, "indexLabel", "Index", {250, 125}, 160);
  e->amountLabel = ReadOut(read, "amountLabel", "Asteroids", {-230, 35}, 200);
  e->revolutionLabel = ReadOut(read, "revolutionLabel", "Revolution", {0, 35}, 200, " s");
  e->directionButton = Simple(read, "directionButton", "Clockwise", {230, 35}, {210, 80}, e,
                              &SolarAsteroidBeltEdit::ChangeDirection, Button::Style::Ghost);
  e->addAmountButton = PriceButton<ButtonGP>(read, "addAmountButton", "Add Asteroids", {-150, -105}, {280, 96}, root,
                                             "AddAmount");
  // Both prices on this page are fixed, so the layout sets them and the component need not.
  e->addAmountButton->ConfigAmount(kSolarBeltRocksGP);
  e->editButton = PriceButton<ButtonAP>(read, "editButton", "Edit", {150, -105}, {280, 96}, root, "EnableEdit",
                                        Button::Style::Primary);
  e->editButton->ConfigAmount(kSolarBeltEditAP);

  Node* edit = Page(root, "subMenu", 380);
  e->subMenu = edit;
  // Back on either page calls the same OnClickCloseButton, so a change to that method affects
  // both.
  LayoutKit::OnClick(BackButton(edit, {-300, 140}), e, &SolarAsteroidBeltEdit::OnClickCloseButton);
  Caption(edit, "Edit", {0, 140}, {400, 56}, 38)->color = theme::kText;
  e->speedBar = AddBar(edit, "speedBar", "Speed", {0, 65}, root, "UpdateSpeedBar");
  e->radiusBar = AddBar<ControlDigitBar>(edit, "radiusBar", "Distance", {0, 0}, root, "UpdateRadiusBar");
  e->inclinationBar1 = AddBar(edit, "inclinationBar1", "Axis X", {0, -65}, root, "UpdateInclinationBar1", "º");
  e->inclinationBar2 = AddBar(edit, "inclinationBar2", "Axis Z", {0, -130}, root, "UpdateInclinationBar2", "º");
  // Only this page is switched off, so turning the root on first shows the read-outs, and the bars
  // wait behind the paid Edit button.
  edit->SetActive(false);

  root->SetActive(false);
  frame.solarAsteroidBeltEdit = e;
}

}  // namespace

// The two editors do not depend on each other. Each call adds new trees under the overlay and
// points the frame's two fields at them.
void Build(Node* overlay, SolarEditorMenuControl& frame) {
  BuildPlanetEdit(overlay, frame);
  BuildSolarBeltEdit(overlay, frame);
}

}  // namespace SolarPlanetMenusLayout
