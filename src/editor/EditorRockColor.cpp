/*
 * Supplies the planet colour editor with a rock planet's two colours as pointers into its live
 * record, and repaints the body through its control on request.
 */
#include "editor/EditorRockColor.h"

#include "model/RockPlanetDetail.h"
#include "simulation/RockPlanetControl.h"

using engine::Node;

void EditorRockColor::Config(RockPlanetControl* control) {
  rockControl = control;
  UpdateColor();
}

void EditorRockColor::ConfigColorTarget(Node* body) { Config(body ? body->GetComponent<RockPlanetControl>() : nullptr); }

EditorPlanetColor::Colors EditorRockColor::Target() const {
  RockPlanetControl* c = rockControl.get();
  GameDefine::RockPlanetDetail* d = c ? c->detail.get() : nullptr;
  // An empty Colors stands for no planet, whether the handle gives null or the control has no
  // record.
  if (!d) return {};
  return {d, &d->mainColor, &d->groundColor};
}

void EditorRockColor::RecolorBody() {
  if (RockPlanetControl* c = rockControl.get()) c->UpdateColor();
}

EditorRockColor* EditorRockColor::Build(Node* overlay, Node* target) {
  return BuildMenu<EditorRockColor>(overlay, target, "EditorRockColor");
}
