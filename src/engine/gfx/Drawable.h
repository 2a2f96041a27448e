#pragma once
#include "engine/Component.h"
#include "engine/gfx/DrawList.h"

namespace engine::gfx {

// A component the renderer draws: asked once per camera whose layer mask takes its node's layer,
// while it is enabled on a node active in the hierarchy.
class Drawable : public Component {
 public:
  virtual void Collect(const RenderView& view, DrawList& out) = 0;
};

}  // namespace engine::gfx
