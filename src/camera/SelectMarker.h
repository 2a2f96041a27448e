#pragma once
#include "engine/Component.h"
#include "engine/Message.h"
#include "engine/Node.h"

namespace engine {
class Random;
namespace gfx {
class PointLight;
}
}  // namespace engine

class PlanetSystem;

// The editor's selection marker: a coloured point light inside the selected body that slowly
// cycles through hues. It lives on a node that also carries the light.
class SelectMarker : public engine::Component {
 public:
  static inline SelectMarker* share = nullptr;

  engine::gfx::PointLight* marker = nullptr;
  bool isSelect = false;

  // A colour of uniformly random hue at full saturation and value.
  static engine::Color RandomHueColor(engine::Random& random);
  static engine::Color Blend(const engine::Color& a, const engine::Color& b, float t);

  // The marker's node with its light (switched off), under `parent`.
  static SelectMarker* Create(engine::Node* parent);

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  void Selected(PlanetSystem* planet);
  void UnSelected();

 private:
  engine::Sequence ColorCycle();
  void Apply(const engine::Color& c);

  engine::Handle<engine::Node> home_;  // where the node goes back to when released
  engine::SequenceHandle cycle_;
};
