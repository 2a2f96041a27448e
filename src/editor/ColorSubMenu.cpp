/*
 * Runs the shared colour picker and builds the node trees of the picker and of the body editors.
 * OpenFor stores who is editing and which message to send, loads the colour into the bars and
 * shows the picker. From then on a bar's message reads that bar into the current colour and ends
 * in OnChangeABar, the one place that sends the colour out. The editors reach the picker through
 * share, so one instance serves them in turn and targetControl tells whose turn it is.
 */
#include "editor/ColorSubMenu.h"

#include <algorithm>
#include <cmath>

#include "editor/EditorGasColor.h"
#include "editor/EditorRockColor.h"
#include "editor/EditorSunColor.h"
#include "engine/World.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Slider.h"
#include "gallery/GalleryLayout.h"
#include "gallery/GalleryZoomIn.h"
#include "menu/ButtonSimple.h"
#include "menu/LayoutKit.h"

using namespace engine;
using namespace engine::ui;

ColorSubMenu* ColorSubMenu::share = nullptr;

void ColorSubMenu::Awake() {
  share = this;
  // These are the message names that the bars send to this node; the strings given to AddBar in
  // Build must match them.
  OnMessage("OnChangeRBar", &ColorSubMenu::OnChangeRBar);
  OnMessage("OnChangeGBar", &ColorSubMenu::OnChangeGBar);
  OnMessage("OnChangeBBar", &ColorSubMenu::OnChangeBBar);
  OnMessage("OnChangeABar", &ColorSubMenu::OnChangeABar);
  OnMessage("BackToParentMenu", &ColorSubMenu::BackToParentMenu);
  if (node()) node()->SetActive(false);
}

void ColorSubMenu::OnDestroy() {
  // Clears share if it still points here, so that a newer picker's entry survives the end of an
  // older one.
  if (share == this) share = nullptr;
}

void ColorSubMenu::Show() {
  if (Node* m = menu.get()) m->SetActive(true);
  CCMenu::Show();
}

void ColorSubMenu::Hidden() {
  // With the target gone, IsEditingFor turns false and a late back message does nothing.
  targetControl = {};
  if (Node* m = menu.get()) m->SetActive(false);
  CCMenu::Hidden();
}

void ColorSubMenu::ConfigMenuCallback(Node* target, std::string f, std::string back) {
  targetControl = target;
  func = std::move(f);
  backFunc = std::move(back);
}

void ColorSubMenu::ConfigMenu(std::string_view titleText, const Color& color, bool hasAlpha) {
  if (Label* t = title.get()) t->SetText(std::string(titleText));
  // Hiding the alpha bar does not drop the alpha: ConfigCurrentColor still loads it, and it is
  // sent along with the colour.
  if (ControlBar* a = aBar.get()) a->node()->SetActive(hasAlpha);
  if (Image* d = alphaDisplay.get()) d->node()->SetActive(hasAlpha);
  ConfigCurrentColor(color);
}

void ColorSubMenu::ConfigCurrentColor(const Color& color) {
  // Clamping does not remove NaN, and converting NaN to an integer is undefined, so values that
  // are not finite become 0; 1.7 becomes 1.
  auto clean = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
  currentColor = {clean(color.r), clean(color.g), clean(color.b), 1};
  currentAlpha = clean(color.a);
  ShowColor();
  // The bars report each move; while they are placed here one by one, a report would send a
  // colour made of placed and not yet placed bars. Place them all, then send once.
  isInitial = true;
  const float channels[] = {currentColor.r, currentColor.g, currentColor.b, currentAlpha};
  ControlBar* bars[] = {rBar.get(), gBar.get(), bBar.get(), aBar.get()};
  for (int i = 0; i < 4; ++i)
    if (bars[i]) bars[i]->ConfigInitialValue(static_cast<std::int32_t>(channels[i] * 255.0f), 0, 255);
  isInitial = false;
  // Reads back what the bars hold, so that the colour agrees with their numbers: 0.5 is cut to 127
  // and comes back as 127 / 255, about 0.498. A missing bar leaves its channel as it was cleaned
  // above.
  if (bars[0]) currentColor.r = Channel(bars[0]);
  if (bars[1]) currentColor.g = Channel(bars[1]);
  if (bars[2]) currentColor.b = Channel(bars[2]);
  // Reads the alpha, redraws and sends once; isInitial must be false by now, or the call would
  // return at once.
  OnChangeABar();
}

float ColorSubMenu::Channel(const ControlBar* bar) { return static_cast<float>(bar->currentValue) / 255.0f; }

void ColorSubMenu::ShowColor() {
  if (Image* d = colorDisplay.get()) d->color = {currentColor.r, currentColor.g, currentColor.b, 1};
  if (Image* d = alphaDisplay.get()) d->color = trueColor();
}

void ColorSubMenu::OnChangeRBar() {
  if (isInitial || !rBar) return;
  currentColor.r = Channel(rBar.get());
  OnChangeABar();
}

void ColorSubMenu::OnChangeGBar() {
  if (isInitial || !gBar) return;
  currentColor.g = Channel(gBar.get());
  OnChangeABar();
}

void ColorSubMenu::OnChangeBBar() {
  if (isInitial || !bBar) return;
  currentColor.b = Channel(bBar.get());
  OnChangeABar();
}

void ColorSubMenu::OnChangeABar() {
  if (isInitial) return;
  if (ControlBar* a = aBar.get()) currentAlpha = Channel(a);
  ShowColor();
  if (!func.empty()) CallFunction(func, trueColor());
}

void ColorSubMenu::BackToParentMenu() {
  if (!targetControl) return;
  // The message goes first because Hidden clears targetControl, which it is sent to.
  CallFunction(backFunc);
  Hidden();
}

bool ColorSubMenu::IsEditingFor(const Node* target) const {
  return target && node() && node()->activeSelf() && targetControl.get() == target;
}

// --- layout

namespace {

ControlBar* AddBar(Node* parent, const std::string& name, float y, Color fill, const char* function, Node* target) {
  Node* n = LayoutKit::At(parent, name, {0, y});
  auto* bar = n->AddComponent<ControlBar>();
  auto* slider = LayoutKit::At(n, "Slider", {-50, 0})->AddComponent<Slider>();
  slider->size = {520, 74};
  slider->fillStart = {fill.r * 0.55f, fill.g * 0.55f, fill.b * 0.55f, 1};
  slider->fillEnd = fill;
  bar->slider = slider;
  bar->valueLabel = LayoutKit::AddLabel(n, "valueLabel", {270, 0}, {90, 50}, 32, HAlign::Right);
  bar->target = target;
  bar->function = function;
  bar->Wire();
  return bar;
}

}  // namespace

ColorSubMenu* ColorSubMenu::Build(Node* overlay) {
  Node* root = overlay->AddChild("ColorSubMenu");
  root->AddComponent<Anchor>(glm::vec2(0.5f, 0.0f), glm::vec2(0, 235));
  // Adding the component runs Awake, which sets share and hides root while the rest is still being
  // built.
  auto* picker = root->AddComponent<ColorSubMenu>();
  Node* panel = LayoutKit::At(root, "menu", {0, 0});
  panel->AddComponent<Panel>()->size = {680, 440};
  picker->menu = panel;
  picker->title = LayoutKit::AddLabel(panel, "title", {-75, 150}, {270, 64}, 38, HAlign::Left);
  auto swatch = [&](const char* name, glm::vec2 at) {
    auto* img = LayoutKit::At(panel, name, at)->AddComponent<Image>();
    img->size = {84, 84};
    img->rounding = 22;
    return img;
  };
  picker->colorDisplay = swatch("colorDisplay", {-260, 150});
  // The colour with its alpha: a chip on the swatch's corner, shown only with the alpha bar.
  picker->alphaDisplay = swatch("alphaDisplay", {-228, 118});
  picker->alphaDisplay->size = {44, 44};
  picker->alphaDisplay->rounding = 12;
  picker->rBar = AddBar(panel, "rBar", 60, {1.0f, 0.25f, 0.25f, 1}, "OnChangeRBar", root);
  picker->gBar = AddBar(panel, "gBar", -20, {0.3f, 1.0f, 0.35f, 1}, "OnChangeGBar", root);
  picker->bBar = AddBar(panel, "bBar", -100, {0.3f, 0.5f, 1.0f, 1}, "OnChangeBBar", root);
  picker->aBar = AddBar(panel, "aBar", -175, {0.85f, 0.85f, 0.85f, 1}, "OnChangeABar", root);
  auto* back = LayoutKit::At(panel, "Back", {200, 150})->AddComponent<Button>();
  back->style = Button::Style::Ghost;
  back->size = {220, 84};
  back->captionKey = "Return";
  back->captionSize = 36;
  // The listener holds a handle instead of the raw pointer, so a click after the picker is gone
  // finds null and does nothing.
  Handle<Component> self(picker);
  back->AddListener([self] {
    if (auto* p = static_cast<ColorSubMenu*>(self.get())) p->BackToParentMenu();
  });
  // Awake ran before the fields were set: hidden until an editor opens it.
  panel->SetActive(false);
  root->SetActive(false);
  return picker;
}

Node* ColorSubMenu::AddEditorRoot(Node* overlay, const std::string& name) {
  Node* root = overlay->AddChild(name);
  root->AddComponent<Anchor>(glm::vec2(0.5f, 0.0f), glm::vec2(0, 190));
  return root;
}

Node* ColorSubMenu::AddEditorPanel(Node* root) {
  Node* panel = LayoutKit::At(root, "mainMenu", {0, 0});
  panel->AddComponent<Panel>()->size = {680, 320};
  auto* back = LayoutKit::At(panel, "Back", {0, -105})->AddComponent<Button>();
  back->style = Button::Style::Ghost;
  back->size = {300, 84};
  back->icon = "arrow";
  back->iconFlipX = true;
  back->captionKey = "Return";
  back->captionSize = 34;
  Handle<Node> target(root);
  back->AddListener([target] {
    if (Node* n = target.get()) Send(n, "BackToParentMenu");
  });
  return panel;
}

Image* ColorSubMenu::AddSwatch(Node* panel, int slot, int count, std::string_view key, const char* buttonName,
                               const char* swatchName, const char* clickMessage, Handle<ButtonSimple>* button) {
  const float step = 200.0f;
  // Centres the row on the panel: 2 swatches stand at -100 and 100, 3 at -200, 0 and 200. The
  // buttons are 180 wide, which leaves gaps of 20.
  const float x = (static_cast<float>(slot) - 0.5f * static_cast<float>(count - 1)) * step;
  Node* n = LayoutKit::At(panel, buttonName, {x, 50});
  auto* b = n->AddComponent<Button>();
  b->style = Button::Style::Ghost;
  b->size = {180, 190};
  auto* simple = n->AddComponent<ButtonSimple>();
  if (button) *button = simple;
  auto* img = LayoutKit::At(n, swatchName, {0, 22})->AddComponent<Image>();
  img->size = {104, 104};
  img->rounding = 26;
  Label* caption = LayoutKit::AddLabel(n, "Label", {0, -62}, {176, 40}, 27);
  caption->SetKey(std::string(key));
  simple->label = caption;
  // Clicks go to the panel's parent, so the panel must hang directly under the editor's root, as
  // AddEditorPanel places it.
  Node* root = panel->parent();
  Handle<Node> target(root);
  // Copied into a string because the listener can outlive the caller's pointer.
  std::string message(clickMessage);
  b->AddListener([target, message] {
    if (Node* t = target.get()) Send(t, message);
  });
  return img;
}

bool ColorSubMenu::OpenFor(CCMenu& editor, Node* mainMenu, std::string titleText, std::string f, const Color& color) {
  ColorSubMenu* picker = share;
  // Leaves before the swatches are hidden, so the editor keeps them on screen when there is no
  // picker.
  if (!picker) return false;
  if (mainMenu) mainMenu->SetActive(false);
  // The callback is set before the colour, since ConfigMenu already sends the colour once; the
  // other way round it would go out under the previous editor's message name.
  picker->ConfigMenuCallback(editor.node(), std::move(f), "BackFromColorEdit");
  picker->ConfigMenu(titleText, color, false);
  picker->Show();
  return true;
}

void ColorSubMenu::BuildGalleryColorMenus(Node* overlay, GalleryZoomIn& zoom) {
  // The returned picker is not kept, as Awake has put it into share, where OpenFor looks it up
  // when a swatch is tapped.
  Build(overlay);
  zoom.sunColorMenu = EditorSunColor::Build(overlay, zoom.node());
  zoom.gasColorMenu = EditorGasColor::Build(overlay, zoom.node());
  zoom.rockColorMenu = EditorRockColor::Build(overlay, zoom.node());
}

void ColorSubMenu::InstallGalleryColorMenus() { GalleryLayout::SetColorMenuBuilder(&ColorSubMenu::BuildGalleryColorMenus); }
