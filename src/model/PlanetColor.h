#pragma once
#include "engine/Message.h"

namespace GameDefine {

// Four colour channels in 0..1, held by value.
struct PlanetColor {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 0;

  void SetColor(const engine::Color& c) { r = c.r; g = c.g; b = c.b; a = c.a; }
  engine::Color color() const { return {r, g, b, a}; }
  bool operator==(const PlanetColor&) const = default;
};

}  // namespace GameDefine
