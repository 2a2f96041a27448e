#pragma once
#include <cstdint>

namespace engine::gfx {

// A tiny deterministic generator for texture layout (positions of spots, flares).
class SmallRandom {
 public:
  explicit SmallRandom(uint32_t seed) : state_(seed * 747796405u + 2891336453u) {}
  uint32_t Next() {
    state_ = state_ * 747796405u + 2891336453u;
    uint32_t w = ((state_ >> ((state_ >> 28u) + 4u)) ^ state_) * 277803737u;
    return (w >> 22u) ^ w;
  }
  float Range(float a, float b) { return a + (b - a) * (Next() >> 8) * (1.0f / 16777216.0f); }
  // Range(0, 1) to the bit, without the sum with 0 the compiler must keep (it would turn -0 to 0).
  float Unit() { return (Next() >> 8) * (1.0f / 16777216.0f); }

 private:
  uint32_t state_;
};

}  // namespace engine::gfx
