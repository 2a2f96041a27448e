/*
 * Adds to masses without passing maxMass, draws a random mass near a given one, and turns masses
 * into short text. AddEarnedMass goes through AddMass, so the shared earnedMass keeps the same
 * cap, and GetMassLabel picks a unit but leaves the rounding to FormatGeneral.
 */
#include "model/Planet.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>

#include "engine/os/Os.h"
#include "model/LargeNumber.h"

namespace GameDefine {

void Planet::AddMass(std::uint64_t& currentMass, std::uint64_t addMass) {
  // Testing currentMass first keeps maxMass - currentMass from wrapping below zero; comparing with
  // the room left avoids a sum that could overflow.
  if (currentMass >= maxMass || addMass >= maxMass - currentMass)
    currentMass = maxMass;
  else
    currentMass += addMass;
}

void Planet::AddEarnedMass(const PlanetSystem* planet, std::uint64_t delta) {
  if (!planet || !belongsToMasterSolar || !belongsToMasterSolar(planet)) return;
  AddMass(earnedMass, delta);
}

std::uint64_t Planet::GetRandomMass(std::uint64_t mass) {
  if (mass == 0) return 0;
  std::uint64_t v = std::min(mass, maxMass);
  const int c = LargeNumber::GetDigit(v);
  std::uint64_t u;
  if (c < 6) {
    const float f = engine::Os::Get().random().Range(0.0f, 0.1f);
    u = static_cast<std::uint64_t>(std::ceil(f * static_cast<float>(v)));
  } else {
    v = static_cast<std::uint64_t>(LargeNumber::GetFirstDigit(v)) * LargeNumber::digits[c];
    u = LargeNumber::GetRandom(c - 2);
  }
  if (engine::Os::Get().random().Range(0, 2) != 0) return v - u;
  // v was capped above, so only the upward case can pass maxMass and need a second cap.
  return std::min(v + u, maxMass);
}

std::string Planet::FormatGeneral(double value, int significantDigits) {
  if (value == 0) return "0";
  const int p = significantDigits;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", p - 1, value);
  const char* e = std::strchr(buf, 'e');
  // The exponent is read after rounding, so 999.9 at three digits counts as 1.00e+03 and comes out
  // as 1E+03.
  const int exponent = std::atoi(e + 1);
  std::string mantissa(buf, static_cast<size_t>(e - buf));
  auto trim = [](std::string s) {
    // Without a '.', trailing zeros belong to the number itself: 100 must not shrink to 1.
    if (s.find('.') != std::string::npos) {
      while (!s.empty() && s.back() == '0') s.pop_back();
      if (!s.empty() && s.back() == '.') s.pop_back();
    }
    return s;
  };
  if (exponent >= p || exponent < -5) {
    char ex[16];
    std::snprintf(ex, sizeof ex, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return trim(mantissa) + ex;
  }
  std::snprintf(buf, sizeof buf, "%.*f", std::max(0, p - 1 - exponent), value);
  return trim(buf);
}

std::string Planet::GetMassLabel(std::uint64_t number) {
  if (number < 10000) return std::to_string(number);
  const float x = static_cast<float>(static_cast<double>(number));
  struct Unit {
    std::uint64_t below;
    float divisor;
    const char* suffix;
  };
  static constexpr Unit units[] = {
      {1000000ULL, 1e3f, "k"},
      {1000000000ULL, 1e6f, "M"},
      {1000000000000ULL, 1e9f, "G"},
      {1000000000000000ULL, 1e12f, "T"},
  };
  for (const Unit& u : units)
    if (number < u.below) return FormatGeneral(x / u.divisor, 3) + u.suffix;
  const float y = x / 1e15f;
  // maxMass gives y = 1000, whose exponent 3 would turn three-digit text into 1E+03; a fourth
  // digit keeps it as 1000P.
  return FormatGeneral(y, y >= 1000.0f ? 4 : 3) + "P";
}

}  // namespace GameDefine
