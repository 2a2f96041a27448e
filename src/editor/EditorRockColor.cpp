#include "editor/EditorRockColor.h"

#include "editor/ColorSubMenu.h"
#include "model/RockPlanetDetail.h"
#include "simulation/RockPlanetControl.h"

using engine::Color;
using engine::Node;

namespace {
Color Opaque(const GameDefine::PlanetColor& c) { return {c.r, c.g, c.b, 1}; }
}  // namespace

void EditorRockColor::Awake() {
  OnMessage("ConfigColorTarget", &EditorRockColor::ConfigColorTarget);
  OnMessage("OnClickChangeMainColor", &EditorRockColor::OnClickChangeMainColor);
  OnMessage("OnClickChangeGroundColor", &EditorRockColor::OnClickChangeGroundColor);
  OnMessage("OnMainColorChange", &EditorRockColor::OnMainColorChange);
  OnMessage("OnGroundColorChange", &EditorRockColor::OnGroundColorChange);
  OnMessage("BackFromColorEdit", &EditorRockColor::BackFromColorEdit);
  OnMessage("BackToParentMenu", &EditorRockColor::BackToParentMenu);
}

GameDefine::RockPlanetDetail* EditorRockColor::Detail() const {
  RockPlanetControl* c = rockControl.get();
  return c ? c->detail.get() : nullptr;
}

void EditorRockColor::Update() {
  if (Detail() == shownDetail_) return;
  // Another record now stands for the body: what the picker holds belongs to the old one.
  if (ColorSubMenu* picker = ColorSubMenu::share; picker && picker->IsEditingFor(node())) picker->Hidden();
  if (Node* m = mainMenu.get()) m->SetActive(true);
  UpdateColor();
}

void EditorRockColor::Show() {
  UpdateColor();
  if (Node* m = mainMenu.get()) m->SetActive(true);
  CCMenu::Show();
}

void EditorRockColor::Hidden() {
  if (ColorSubMenu* picker = ColorSubMenu::share; picker && picker->IsEditingFor(node())) picker->Hidden();
  if (Node* m = mainMenu.get()) m->SetActive(true);
  CCMenu::Hidden();
}

void EditorRockColor::Config(RockPlanetControl* control) {
  rockControl = control;
  UpdateColor();
}

void EditorRockColor::ConfigColorTarget(Node* body) { Config(body ? body->GetComponent<RockPlanetControl>() : nullptr); }

void EditorRockColor::UpdateColor() {
  GameDefine::RockPlanetDetail* d = Detail();
  shownDetail_ = d;
  if (!d) return;
  if (auto* s = mainColor.get()) s->color = Opaque(d->mainColor);
  if (auto* s = groundColor.get()) s->color = Opaque(d->groundColor);
}

void EditorRockColor::OnClickChangeMainColor() {
  if (auto* d = Detail()) ColorSubMenu::OpenFor(*this, mainMenu.get(), GetString("Main Color"), "OnMainColorChange", d->mainColor.color());
}

void EditorRockColor::OnClickChangeGroundColor() {
  if (auto* d = Detail()) ColorSubMenu::OpenFor(*this, mainMenu.get(), GetString("Sub Color"), "OnGroundColorChange", d->groundColor.color());
}

void EditorRockColor::OnMainColorChange(Color c) {
  GameDefine::RockPlanetDetail* d = Detail();
  if (!d) return;
  d->mainColor.SetColor(c);
  if (auto* s = mainColor.get()) s->color = Opaque(d->mainColor);
  rockControl->UpdateColor();
  CallFunction("OnColorEdited");
}

void EditorRockColor::OnGroundColorChange(Color c) {
  GameDefine::RockPlanetDetail* d = Detail();
  if (!d) return;
  d->groundColor.SetColor(c);
  if (auto* s = groundColor.get()) s->color = Opaque(d->groundColor);
  rockControl->UpdateColor();
  CallFunction("OnColorEdited");
}

void EditorRockColor::BackFromColorEdit() {
  if (Node* m = mainMenu.get()) m->SetActive(true);
}

void EditorRockColor::BackToParentMenu() { CallFunction("BackFromColorMenu"); }

EditorRockColor* EditorRockColor::Build(Node* overlay, Node* target) {
  Node* root = ColorSubMenu::AddEditorRoot(overlay, "EditorRockColor");
  auto* editor = root->AddComponent<EditorRockColor>();
  editor->targetControl = target;
  Node* panel = ColorSubMenu::AddEditorPanel(root);
  editor->mainMenu = panel;
  editor->mainColor = ColorSubMenu::AddSwatch(panel, 0, 2, "Main Color", "OnClickChangeMainColor", &editor->mainColorButton);
  editor->groundColor = ColorSubMenu::AddSwatch(panel, 1, 2, "Sub Color", "OnClickChangeGroundColor", &editor->groundColorButton);
  root->SetActive(false);
  return editor;
}
