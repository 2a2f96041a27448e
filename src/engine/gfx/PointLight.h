#pragma once
#include "engine/Component.h"
#include "engine/Message.h"

namespace engine::gfx {

// A point light at its node (the selection marker). Lit shaders take the first four that are on.
class PointLight final : public Component {
 public:
  Color color{1, 1, 1, 1};
  float intensity = 1.0f;
  float range = 2.0f;  // light falls to zero at this distance
};

}  // namespace engine::gfx
