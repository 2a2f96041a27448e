#pragma once
#include <glm/vec2.hpp>

#include "engine/Component.h"
#include "engine/ui/UiTracked.h"

namespace engine::ui {

// Pins its node to a point of the canvas: `anchor` (0..1 across, 0 bottom .. 1 top) plus
// `offset` in units. Root panels use it to stay at the top or bottom edge when the window is
// taller or wider than the reference layout. The UI pass applies it before the node's widgets.
class Anchor : public Component {
 public:
  Anchor() = default;
  Anchor(glm::vec2 anchor, glm::vec2 offset) : anchor(anchor), offset(offset) {}
  glm::vec2 anchor{0.5f, 0.5f};
  glm::vec2 offset{0, 0};
  void Apply(glm::vec2 canvasSize);
  Anchor* AsAnchor() override { return this; }

 private:
  UiTracked tracked_{this};
};

}  // namespace engine::ui
