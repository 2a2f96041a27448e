/*
 * Edits three colours of a star's record through the shared picker. A click opens the picker with
 * the name of a change message; the colour comes back under that name and goes to Recolour, which
 * updates the record, the swatch and the live star in that order. The record is looked up afresh
 * through Detail() on each use, and shownDetail_ remembers which one the swatches were last filled
 * from, so that Update can notice a swap.
 */
#include "editor/EditorSunColor.h"

#include "editor/ColorSubMenu.h"
#include "model/SunDetail.h"
#include "simulation/SunControl.h"

using engine::Color;
using engine::Node;
using GameDefine::SunDetail;

namespace {
// Alpha is fixed at 1, so a swatch takes only red, green and blue from the record.
Color Opaque(const GameDefine::PlanetColor& c) { return {c.r, c.g, c.b, 1}; }
}  // namespace

void EditorSunColor::Awake() {
  // These names must match the strings handed to OpenFor and AddSwatch further down; the compiler
  // does not notice a mismatch.
  OnMessage("ConfigColorTarget", &EditorSunColor::ConfigColorTarget);
  OnMessage("OnClickChangeMainColor", &EditorSunColor::OnClickChangeMainColor);
  OnMessage("OnClickChangeDarkColor", &EditorSunColor::OnClickChangeDarkColor);
  OnMessage("OnClickChangeFlareColor", &EditorSunColor::OnClickChangeFlareColor);
  OnMessage("OnMainColorChange", &EditorSunColor::OnMainColorChange);
  OnMessage("OnDarkColorChange", &EditorSunColor::OnDarkColorChange);
  OnMessage("OnFlareColorChange", &EditorSunColor::OnFlareColorChange);
  OnMessage("BackFromColorEdit", &EditorSunColor::BackFromColorEdit);
  OnMessage("BackToParentMenu", &EditorSunColor::BackToParentMenu);
}

SunDetail* EditorSunColor::Detail() const {
  SunControl* c = sunControl.get();
  return c ? c->detail.get() : nullptr;
}

void EditorSunColor::Update() {
  // Only addresses are compared: shownDetail_ is never dereferenced, so it may outlive the record
  // it points to. A colour changed inside the same record does not trigger a refresh here.
  if (Detail() == shownDetail_) return;
  // Another record now stands for the star: what the picker holds belongs to the old one.
  if (ColorSubMenu* picker = ColorSubMenu::share; picker && picker->IsEditingFor(node())) picker->Hidden();
  if (Node* m = mainMenu.get()) m->SetActive(true);
  UpdateColor();
}

void EditorSunColor::Show() {
  UpdateColor();
  if (Node* m = mainMenu.get()) m->SetActive(true);
  CCMenu::Show();
}

void EditorSunColor::Hidden() {
  // Closes the picker only if it works for this node; one opened by another editor is left alone.
  if (ColorSubMenu* picker = ColorSubMenu::share; picker && picker->IsEditingFor(node())) picker->Hidden();
  if (Node* m = mainMenu.get()) m->SetActive(true);
  CCMenu::Hidden();
}

void EditorSunColor::Config(SunControl* control) {
  sunControl = control;
  UpdateColor();
}

void EditorSunColor::ConfigColorTarget(Node* body) { Config(body ? body->GetComponent<SunControl>() : nullptr); }

void EditorSunColor::UpdateColor() {
  SunDetail* d = Detail();
  // Stored before the null check, so that a lost record also counts as shown and Update does not
  // come back here every frame.
  shownDetail_ = d;
  if (!d) return;
  // A star of a preset palette row gets its colours from the row when it is built; a record that
  // still names its row (one read back from the file) takes the row's colours first, so the
  // swatches show what the star shows and an edit is not replaced by the row on the next build.
  if (d->color != -1) {
    // A record from Detail() means sunControl is alive, hence no check. The row number has to be
    // used before -1 wipes it; after that this branch is skipped for the record.
    sunControl->GetSunColor(d->color);
    d->color = -1;
    sunControl->UpdateColor();
  }
  if (auto* s = mainColor.get()) s->color = Opaque(d->mainColor);
  if (auto* s = darkColor.get()) s->color = Opaque(d->subColor);
  if (auto* s = flareColor.get()) s->color = Opaque(d->effectColor);
}

void EditorSunColor::OnClickChangeMainColor() {
  if (auto* d = Detail()) ColorSubMenu::OpenFor(*this, mainMenu.get(), GetString("Main Color"), "OnMainColorChange", d->mainColor.color());
}

void EditorSunColor::OnClickChangeDarkColor() {
  if (auto* d = Detail()) ColorSubMenu::OpenFor(*this, mainMenu.get(), GetString("Dark Color"), "OnDarkColorChange", d->subColor.color());
}

void EditorSunColor::OnClickChangeFlareColor() {
  if (auto* d = Detail())
    ColorSubMenu::OpenFor(*this, mainMenu.get(), GetString("Flare Color"), "OnFlareColorChange", d->effectColor.color());
}

// One path for all three colours: the member pointer selects the field, so a handler names only
// its field and swatch. Without a record the change is dropped and nobody is notified.
void EditorSunColor::Recolour(GameDefine::PlanetColor SunDetail::*field, engine::ui::Image* swatch, Color c) {
  SunDetail* d = Detail();
  if (!d) return;
  (d->*field).SetColor(c);
  // Read back from the record and not from c, so the swatch shows what was really stored.
  if (swatch) swatch->color = Opaque(d->*field);
  sunControl->UpdateColor();
  CallFunction("OnColorEdited");
}

void EditorSunColor::OnMainColorChange(Color c) { Recolour(&SunDetail::mainColor, mainColor.get(), c); }
void EditorSunColor::OnDarkColorChange(Color c) { Recolour(&SunDetail::subColor, darkColor.get(), c); }
void EditorSunColor::OnFlareColorChange(Color c) { Recolour(&SunDetail::effectColor, flareColor.get(), c); }

void EditorSunColor::BackFromColorEdit() {
  if (Node* m = mainMenu.get()) m->SetActive(true);
}

// Only reports the wish to leave; this menu does not hide itself here.
void EditorSunColor::BackToParentMenu() { CallFunction("BackFromColorMenu"); }

EditorSunColor* EditorSunColor::Build(Node* overlay, Node* target) {
  Node* root = ColorSubMenu::AddEditorRoot(overlay, "EditorSunColor");
  auto* editor = root->AddComponent<EditorSunColor>();
  editor->targetControl = target;
  Node* panel = ColorSubMenu::AddEditorPanel(root);
  editor->mainMenu = panel;
  editor->mainColor = ColorSubMenu::AddSwatch(panel, 0, 3, "Main Color", "mainColorButton", "mainColor", "OnClickChangeMainColor", &editor->mainColorButton);
  editor->darkColor = ColorSubMenu::AddSwatch(panel, 1, 3, "Dark Color", "darkColorButton", "darkColor", "OnClickChangeDarkColor", &editor->darkColorButton);
  editor->flareColor = ColorSubMenu::AddSwatch(panel, 2, 3, "Flare Color", "flareColorButton", "flareColor", "OnClickChangeFlareColor", &editor->flareColorButton);
  root->SetActive(false);
  return editor;
}
