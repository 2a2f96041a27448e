#include "engine/gfx/Noise.h"

#include <cmath>

namespace engine::gfx {

namespace {
inline uint32_t Mix(uint32_t h) {
  h ^= h >> 16; h *= 0x7feb352du;
  h ^= h >> 15; h *= 0x846ca68bu;
  h ^= h >> 16;
  return h;
}
inline float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }
// The lattice index is nearly always inside the period already; skip the two divisions then.
inline int Wrap(int i, int p) {
  if (p <= 0 || (i >= 0 && i < p)) return i;
  if (i == p) return 0;
  return ((i % p) + p) % p;
}
// floor() without the library call; same value for every input the textures use.
inline int FloorToInt(float v) {
  int i = static_cast<int>(v);
  return v < static_cast<float>(i) ? i - 1 : i;
}
}  // namespace

float Noise::Hash01(uint32_t a, uint32_t b, uint32_t c, uint32_t seed) {
  uint32_t h = Mix(a * 0x9E3779B1u ^ Mix(b * 0x85EBCA77u ^ Mix(c * 0xC2B2AE3Du ^ Mix(seed + 0x27d4eb2fu))));
  return (h >> 8) * (1.0f / 16777216.0f);
}

float Noise::Lattice(int x, int y, int z) const {
  // One finaliser over a mixed sum: cheap enough for every texel of every start-up texture.
  uint32_t h = seed_ * 0x9E3779B1u + static_cast<uint32_t>(x) * 0x85EBCA77u + static_cast<uint32_t>(y) * 0xC2B2AE3Du +
               static_cast<uint32_t>(z) * 0x27D4EB2Fu;
  return (Mix(h) >> 8) * (1.0f / 16777216.0f);
}

float Noise::Value(float x, float y, float z, int px, int py) const {
  int x0 = FloorToInt(x), y0 = FloorToInt(y), z0 = FloorToInt(z);
  float tx = Smooth(x - x0), ty = Smooth(y - y0), tz = Smooth(z - z0);
  int xa = Wrap(x0, px), xb = Wrap(x0 + 1, px), ya = Wrap(y0, py), yb = Wrap(y0 + 1, py);
  auto plane = [&](int zz) {
    float a = Lattice(xa, ya, zz), b = Lattice(xb, ya, zz), c = Lattice(xa, yb, zz), d = Lattice(xb, yb, zz);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
  };
  float p0 = plane(z0);
  // Most octaves sit on a whole z (a 2D picture); the far plane then weighs exactly nothing.
  if (tz == 0.0f) return p0;
  float p1 = plane(z0 + 1);
  return p0 + (p1 - p0) * tz;
}

float Noise::Fbm(float x, float y, float z, int octaves, int px, int py, float gain) const {
  float sum = 0, amp = 1, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amp * Value(x, y, z + i * 17.0f, px, py);
    norm += amp;
    amp *= gain;
    x *= 2; y *= 2; z *= 2;
    px *= 2; py *= 2;
  }
  return sum / norm;
}

float Noise::Ridged(float x, float y, float z, int octaves, int px, int py) const {
  float sum = 0, amp = 1, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    float v = 1.0f - std::fabs(Value(x, y, z + i * 31.0f, px, py) * 2.0f - 1.0f);
    sum += amp * v * v;
    norm += amp;
    amp *= 0.5f;
    x *= 2; y *= 2; z *= 2;
    px *= 2; py *= 2;
  }
  return sum / norm;
}

}  // namespace engine::gfx
