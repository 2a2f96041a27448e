/*
 * Places a node relative to the canvas centre, keeping its z and writing only when x or y changed.
 */
#include "engine/ui/Anchor.h"

#include "engine/Node.h"

namespace engine::ui {

void Anchor::Apply(glm::vec2 canvas) {
  if (!node()) return;
  glm::vec2 p = (anchor - glm::vec2(0.5f)) * canvas + offset;
  glm::vec3 cur = node()->LocalPosition();
  if (cur.x != p.x || cur.y != p.y) node()->SetLocalPosition({p.x, p.y, cur.z});
}

}  // namespace engine::ui
