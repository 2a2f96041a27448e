#pragma once
#include <cstdint>

namespace engine::gfx {

// The sine and cosine of u whole turns, for u in [0, 1): particle emission angles come as such
// a fraction, so the nearest quarter turn comes off exactly and two short polynomials (the
// usual float ones on [-pi/4, pi/4]) do the rest. Within two float roundings of
// std::sin / std::cos of 2 pi u, at a third of the library's cost.
inline void TurnSinCos(float u, float& sine, float& cosine) {
  const float q = u * 4.0f;  // exact
  const int k = static_cast<int>(q + 0.5f);
  const float x = (q - static_cast<float>(k)) * 1.57079632679489661923f;  // |x| <= pi/4
  const float z = x * x;
  const float s = x + x * z * (-1.6666654611e-1f + z * (8.3321608736e-3f + z * -1.9515295891e-4f));
  const float c = 1.0f - 0.5f * z + z * z * (4.166664568298827e-2f + z * (-1.388731625493765e-3f + z * 2.443315711809948e-5f));
  // Turned by k quarters: odd ones swap the two, the sine is negative in the third and fourth,
  // the cosine in the second and third.
  const bool odd = k & 1;
  const float a = odd ? c : s, b = odd ? s : c;
  sine = (k & 2) ? -a : a;
  cosine = ((k + 1) & 2) ? -b : b;
}

}  // namespace engine::gfx
