#pragma once
#include <array>

#include "engine/Component.h"
#include "engine/Message.h"

namespace engine::ui {
class Image;
}

// One other system on the radar: a dot on the ring in that system's direction, green while the
// system is in view, shading from yellow-green to blue as it lies further out, red when its
// largest body outweighs the player's by half again or more.
class GalaxyEnemyRadarPoint : public engine::Component {
 public:
  static constexpr std::array<engine::Color, 3> colorLevel{{{0.1f, 1.0f, 0.49f, 1.0f},
                                                            {0.9f, 1.0f, 0.31f, 1.0f},
                                                            {0.1f, 0.1f, 1.0f, 1.0f}}};
  static constexpr engine::Color kDangerColor{1.0f, 0.25f, 0.25f, 1.0f};

  engine::ui::Image* image = nullptr;  // on a child node, out on the ring
  bool isSafe = true;

  void ConfigIsSafe(bool state);
  // angle: degrees counter-clockwise from screen right; ratio: 0 in view, 1 at four view radii.
  void Config(float angle, float ratio);
};
