#include "editor/EditorGasColor.h"

#include "editor/ColorSubMenu.h"
#include "model/GasPlanetDetail.h"
#include "simulation/GasPlanetControl.h"

using engine::Color;
using engine::Node;

namespace {
Color Opaque(const GameDefine::PlanetColor& c) { return {c.r, c.g, c.b, 1}; }
}  // namespace

void EditorGasColor::Awake() {
  OnMessage("ConfigColorTarget", &EditorGasColor::ConfigColorTarget);
  OnMessage("OnClickChangeMainColor", &EditorGasColor::OnClickChangeMainColor);
  OnMessage("OnClickChangeGroundColor", &EditorGasColor::OnClickChangeGroundColor);
  OnMessage("OnMainColorChange", &EditorGasColor::OnMainColorChange);
  OnMessage("OnGroundColorChange", &EditorGasColor::OnGroundColorChange);
  OnMessage("BackFromColorEdit", &EditorGasColor::BackFromColorEdit);
  OnMessage("BackToParentMenu", &EditorGasColor::BackToParentMenu);
}

GameDefine::GasPlanetDetail* EditorGasColor::Detail() const {
  GasPlanetControl* c = gasControl.get();
  return c ? c->detail.get() : nullptr;
}

void EditorGasColor::Update() {
  if (Detail() == shownDetail_) return;
  // Another record now stands for the body: what the picker holds belongs to the old one.
  if (ColorSubMenu* picker = ColorSubMenu::share; picker && picker->IsEditingFor(node())) picker->Hidden();
  if (Node* m = mainMenu.get()) m->SetActive(true);
  UpdateColor();
}

void EditorGasColor::Show() {
  UpdateColor();
  if (Node* m = mainMenu.get()) m->SetActive(true);
  CCMenu::Show();
}

void EditorGasColor::Hidden() {
  if (ColorSubMenu* picker = ColorSubMenu::share; picker && picker->IsEditingFor(node())) picker->Hidden();
  if (Node* m = mainMenu.get()) m->SetActive(true);
  CCMenu::Hidden();
}

void EditorGasColor::Config(GasPlanetControl* control) {
  gasControl = control;
  UpdateColor();
}

void EditorGasColor::ConfigColorTarget(Node* body) { Config(body ? body->GetComponent<GasPlanetControl>() : nullptr); }

void EditorGasColor::UpdateColor() {
  GameDefine::GasPlanetDetail* d = Detail();
  shownDetail_ = d;
  if (!d) return;
  if (auto* s = mainColor.get()) s->color = Opaque(d->mainColor);
  if (auto* s = groundColor.get()) s->color = Opaque(d->groundColor);
}

void EditorGasColor::OnClickChangeMainColor() {
  if (auto* d = Detail()) ColorSubMenu::OpenFor(*this, mainMenu.get(), GetString("Main Color"), "OnMainColorChange", d->mainColor.color());
}

void EditorGasColor::OnClickChangeGroundColor() {
  if (auto* d = Detail()) ColorSubMenu::OpenFor(*this, mainMenu.get(), GetString("Sub Color"), "OnGroundColorChange", d->groundColor.color());
}

void EditorGasColor::OnMainColorChange(Color c) {
  GameDefine::GasPlanetDetail* d = Detail();
  if (!d) return;
  d->mainColor.SetColor(c);
  if (auto* s = mainColor.get()) s->color = Opaque(d->mainColor);
  gasControl->UpdateColor();
  CallFunction("OnColorEdited");
}

void EditorGasColor::OnGroundColorChange(Color c) {
  GameDefine::GasPlanetDetail* d = Detail();
  if (!d) return;
  d->groundColor.SetColor(c);
  if (auto* s = groundColor.get()) s->color = Opaque(d->groundColor);
  gasControl->UpdateColor();
  CallFunction("OnColorEdited");
}

void EditorGasColor::BackFromColorEdit() {
  if (Node* m = mainMenu.get()) m->SetActive(true);
}

void EditorGasColor::BackToParentMenu() { CallFunction("BackFromColorMenu"); }

EditorGasColor* EditorGasColor::Build(Node* overlay, Node* target) {
  Node* root = ColorSubMenu::AddEditorRoot(overlay, "EditorGasColor");
  auto* editor = root->AddComponent<EditorGasColor>();
  editor->targetControl = target;
  Node* panel = ColorSubMenu::AddEditorPanel(root);
  editor->mainMenu = panel;
  editor->mainColor = ColorSubMenu::AddSwatch(panel, 0, 2, "Main Color", "OnClickChangeMainColor", &editor->mainColorButton);
  editor->groundColor = ColorSubMenu::AddSwatch(panel, 1, 2, "Sub Color", "OnClickChangeGroundColor", &editor->groundColorButton);
  root->SetActive(false);
  return editor;
}
