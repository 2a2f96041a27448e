/*
 * Ties the planet colour editor to a gas planet, handing it the two colours of the record that the
 * body's GasPlanetControl holds.
 */
#include "editor/EditorGasColor.h"

#include "model/GasPlanetDetail.h"
#include "simulation/GasPlanetControl.h"

using engine::Node;

void EditorGasColor::Config(GasPlanetControl* control) {
  gasControl = control;
  UpdateColor();
}

void EditorGasColor::ConfigColorTarget(Node* body) { Config(body ? body->GetComponent<GasPlanetControl>() : nullptr); }

EditorPlanetColor::Colors EditorGasColor::Target() const {
  GasPlanetControl* c = gasControl.get();
  GameDefine::GasPlanetDetail* d = c ? c->detail.get() : nullptr;
  // Without a control or a record all pointers stay null, which the base class takes as nothing to
  // recolour.
  if (!d) return {};
  return {d, &d->mainColor, &d->groundColor};
}

void EditorGasColor::RecolorBody() {
  if (GasPlanetControl* c = gasControl.get()) c->UpdateColor();
}

EditorGasColor* EditorGasColor::Build(Node* overlay, Node* target) {
  return BuildMenu<EditorGasColor>(overlay, target, "EditorGasColor");
}
