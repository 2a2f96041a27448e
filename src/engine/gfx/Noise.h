#pragma once
#include <cstdint>

namespace engine::gfx {

// Seeded value noise that tiles with a whole-number period, so equirectangular textures have no
// seam at u = 0/1 and the star sheet frames wrap around the sphere.
class Noise {
 public:
  explicit Noise(uint32_t seed = 1) : seed_(seed) {}

  // Value noise in [0, 1]; x and y repeat every periodX / periodY lattice cells (0 = no repeat).
  float Value(float x, float y, float z, int periodX = 0, int periodY = 0) const;
  // Sum of octaves in [0, 1]; each octave doubles the frequency (and the period).
  float Fbm(float x, float y, float z, int octaves, int periodX = 0, int periodY = 0, float gain = 0.5f) const;
  // Ridged variant (sharp creases), in [0, 1].
  float Ridged(float x, float y, float z, int octaves, int periodX = 0, int periodY = 0) const;

  // Integer hash to [0, 1).
  static float Hash01(uint32_t a, uint32_t b = 0, uint32_t c = 0, uint32_t seed = 0);

 private:
  float Lattice(int x, int y, int z) const;
  uint32_t seed_;
};

}  // namespace engine::gfx
