/*
 * Turns a node's world position and scale, read anew on each call, into the canvas rectangle that
 * hit tests use.
 */
#include "engine/ui/Widget.h"

#include <cmath>

#include "engine/Node.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

glm::vec2 Widget::UiPosition() const {
  if (!node()) return {0, 0};
  glm::vec3 p = node()->Position();
  return {p.x, p.y};
}

glm::vec2 Widget::UiScale() const {
  if (!node()) return {1, 1};
  glm::vec3 s = node()->LossyScale();
  // A mirrored node has negative scale; without abs, Rect would clamp its extent to zero.
  return {std::abs(s.x), std::abs(s.y)};
}

UiRect Widget::Rect(const UiSystem& ui) const {
  glm::vec2 c = ui.ToCanvas(UiPosition());
  // Size 200 x 80 at scale 1.5 gives half extents 150 x 60; a negative size collapses to zero,
  // keeping min at or below max.
  glm::vec2 half = glm::max(size * UiScale() * 0.5f, glm::vec2(0));
  // A broken transform or size puts the widget nowhere rather than into ImGui as NaN.
  if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(half.x) || !std::isfinite(half.y) ||
      std::abs(c.x) > 1e7f || std::abs(c.y) > 1e7f || half.x > 1e7f || half.y > 1e7f)
    return {{-1e5f, -1e5f}, {-1e5f, -1e5f}};
  return {c - half, c + half};
}

bool Widget::HitTest(glm::vec2 canvasPoint, const UiSystem& ui) const {
  return isActiveAndEnabled() && Rect(ui).Contains(canvasPoint);
}

}  // namespace engine::ui
