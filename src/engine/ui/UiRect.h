#pragma once
#include <glm/vec2.hpp>

namespace engine::ui {

// A rectangle in canvas units: origin at the canvas's top-left corner, y down (ImGui's space).
struct UiRect {
  glm::vec2 min{0}, max{0};
  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
  bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
};

}  // namespace engine::ui
