/*
 * Links the swatches, the shared picker and the planet's record. A tapped swatch opens the picker
 * with the name of the message to send back; the colour that arrives is written to the record,
 * then shown on the swatch and the body. Target() is asked afresh at each step rather than kept,
 * since the record can be replaced while the menu is open; Update notices that by comparing it
 * with shownDetail_.
 */
#include "editor/EditorPlanetColor.h"

#include "editor/ColorSubMenu.h"
#include "model/PlanetColor.h"

using engine::Color;
using engine::Node;

namespace {
Color Opaque(const GameDefine::PlanetColor& c) { return {c.r, c.g, c.b, 1}; }
}  // namespace

void EditorPlanetColor::Awake() {
  OnMessage("ConfigColorTarget", &EditorPlanetColor::ConfigColorTarget);
  OnMessage("OnClickChangeMainColor", &EditorPlanetColor::OnClickChangeMainColor);
  OnMessage("OnClickChangeGroundColor", &EditorPlanetColor::OnClickChangeGroundColor);
  OnMessage("OnMainColorChange", &EditorPlanetColor::OnMainColorChange);
  OnMessage("OnGroundColorChange", &EditorPlanetColor::OnGroundColorChange);
  OnMessage("BackFromColorEdit", &EditorPlanetColor::BackFromColorEdit);
  OnMessage("BackToParentMenu", &EditorPlanetColor::BackToParentMenu);
}

void EditorPlanetColor::Update() {
  if (Target().record == shownDetail_) return;
  // Another record now stands for the body: what the picker holds belongs to the old one.
  if (ColorSubMenu* picker = ColorSubMenu::share; picker && picker->IsEditingFor(node())) picker->Hidden();
  if (Node* m = mainMenu.get()) m->SetActive(true);
  UpdateColor();
}

void EditorPlanetColor::Show() {
  UpdateColor();
  if (Node* m = mainMenu.get()) m->SetActive(true);
  CCMenu::Show();
}

void EditorPlanetColor::Hidden() {
  // The picker is shared, so it is closed here only if it is editing for this menu.
  if (ColorSubMenu* picker = ColorSubMenu::share; picker && picker->IsEditingFor(node())) picker->Hidden();
  if (Node* m = mainMenu.get()) m->SetActive(true);
  CCMenu::Hidden();
}

void EditorPlanetColor::UpdateColor() {
  const Colors t = Target();
  // Remembered even when null; otherwise Update would see a change in each frame and keep
  // resetting the menu.
  shownDetail_ = t.record;
  if (!t.record) return;
  if (auto* s = mainColor.get()) s->color = Opaque(*t.main);
  if (auto* s = groundColor.get()) s->color = Opaque(*t.ground);
}

void EditorPlanetColor::OnClickChangeMainColor() {
  if (const Colors t = Target(); t.record)
    ColorSubMenu::OpenFor(*this, mainMenu.get(), GetString("Main Color"), "OnMainColorChange", t.main->color());
}

void EditorPlanetColor::OnClickChangeGroundColor() {
  if (const Colors t = Target(); t.record)
    ColorSubMenu::OpenFor(*this, mainMenu.get(), GetString("Sub Color"), "OnGroundColorChange", t.ground->color());
}

void EditorPlanetColor::OnMainColorChange(Color c) { OnColorChange(c, true); }

void EditorPlanetColor::OnGroundColorChange(Color c) { OnColorChange(c, false); }

// The picker also sends its colour once while it opens, so this runs before a bar is moved.
void EditorPlanetColor::OnColorChange(Color c, bool main) {
  const Colors t = Target();
  if (!t.record) return;
  GameDefine::PlanetColor* colour = main ? t.main : t.ground;
  colour->SetColor(c);
  // Taken from the record, so the swatch shows what was stored.
  if (auto* s = (main ? mainColor : groundColor).get()) s->color = Opaque(*colour);
  RecolorBody();
  // Sent last, when the record and the body already have the new colour.
  CallFunction("OnColorEdited");
}

void EditorPlanetColor::BackFromColorEdit() {
  // Undoes the hiding done in OpenFor; the picker closes itself after sending this message.
  if (Node* m = mainMenu.get()) m->SetActive(true);
}

void EditorPlanetColor::BackToParentMenu() { CallFunction("BackFromColorMenu"); }

Node* EditorPlanetColor::AddRoot(Node* overlay, const char* name) { return ColorSubMenu::AddEditorRoot(overlay, name); }

void EditorPlanetColor::FillMenu(Node* target) {
  targetControl = target;
  Node* panel = ColorSubMenu::AddEditorPanel(node());
  mainMenu = panel;
  // The click message names here must match those registered in Awake, or a tap finds no handler.
  mainColor = ColorSubMenu::AddSwatch(panel, 0, 2, "Main Color", "mainColorButton", "mainColor", "OnClickChangeMainColor", &mainColorButton);
  groundColor = ColorSubMenu::AddSwatch(panel, 1, 2, "Sub Color", "groundColorButton", "groundColor", "OnClickChangeGroundColor", &groundColorButton);
  node()->SetActive(false);
}
