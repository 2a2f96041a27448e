#pragma once
#include "editor/EditorPlanetColor.h"
#include "engine/Node.h"

class RockPlanetControl;

// Recolours a rock planet (see EditorPlanetColor).
class EditorRockColor : public EditorPlanetColor {
 public:
  engine::Handle<RockPlanetControl> rockControl;

  void Config(RockPlanetControl* control);
  // "ConfigColorTarget": the body's node, which carries its RockPlanetControl.
  void ConfigColorTarget(engine::Node* body) override;

  static EditorRockColor* Build(engine::Node* overlay, engine::Node* target);

 protected:
  Colors Target() const override;
  void RecolorBody() override;
};
