#pragma once
#include "editor/EditorPlanetColor.h"
#include "engine/Node.h"

class GasPlanetControl;

// Recolours a gas planet (see EditorPlanetColor).
class EditorGasColor : public EditorPlanetColor {
 public:
  engine::Handle<GasPlanetControl> gasControl;

  void Config(GasPlanetControl* control);
  // "ConfigColorTarget": the body's node, which carries its GasPlanetControl.
  void ConfigColorTarget(engine::Node* body) override;

  static EditorGasColor* Build(engine::Node* overlay, engine::Node* target);

 protected:
  Colors Target() const override;
  void RecolorBody() override;
};
