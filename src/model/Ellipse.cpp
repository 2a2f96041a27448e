#include "model/Ellipse.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "model/DegreeAngle.h"
#include "model/OrbitParamenter.h"

void Ellipse::ConfigEllipse(float x_, float z_) {
  x = x_;
  z = z_;
  if (x > z)
    offset = {std::sqrt(x * x - z * z), 0.0f, 0.0f};
  else if (z > x)
    offset = {0.0f, 0.0f, std::sqrt(z * z - x * x)};
  else
    offset = {0.0f, 0.0f, 0.0f};
}

void Ellipse::ConfigEllipse(const GameDefine::OrbitParamenter& paramenter) {
  ConfigEllipse(paramenter.longDistance(), paramenter.shortDistance());
}

void Ellipse::ConfigEllipse(const glm::vec3& ellipse) { ConfigEllipse(ellipse.x, ellipse.z); }

glm::vec3 Ellipse::GetVirtualPoint(float angle) {
  currentAngle = DegreeAngle::normalize(angle);
  return VirtualPointAt(angle);
}

glm::vec3 Ellipse::Point(float angle) { return GetVirtualPoint(angle) - offset; }

namespace {
// Length(0) samples the same 3600 angles on every ellipse, so their cosines and sines are worked
// out once: each point is then x * cos, z * sin, bit for bit what Point gives.
struct UnitSamples {
  float cos[3600];
  float sin[3600];
  float lastAngle;
  UnitSamples() {
    float angle = 0;
    for (int i = 0; i < 3600; ++i) {
      if (i > 0) angle += 0.1f;
      const float rad = glm::radians(angle);
      cos[i] = std::cos(rad);
      sin[i] = std::sin(rad);
    }
    lastAngle = angle;
  }
};

const UnitSamples& Samples() {
  static const UnitSamples samples;
  return samples;
}
}  // namespace

float Ellipse::Length(int count) {
  const glm::vec3 first = Point(0);
  glm::vec3 prev = first;
  float sum = 0;
  if (count >= 1) {
    const float step = 360.0f / static_cast<float>(count);
    float angle = 0;
    for (int i = 1; i < count; ++i) {
      angle += step;
      const glm::vec3 p = VirtualPointAt(angle) - offset;
      sum += glm::distance(prev, p);
      prev = p;
    }
    currentAngle = DegreeAngle::normalize(angle);
  } else {
    // The chords do not depend on each other, so they are measured in a loop of their own that
    // the compiler can vectorise; only the sum runs in order.
    const UnitSamples& u = Samples();
    float px[3600], pz[3600], chord[3600];
    for (int i = 0; i < 3600; ++i) {
      px[i] = x * u.cos[i] - offset.x;
      pz[i] = z * u.sin[i] - offset.z;
    }
    for (int i = 1; i < 3600; ++i) {
      const float dx = px[i] - px[i - 1];
      const float dz = pz[i] - pz[i - 1];
      chord[i] = std::sqrt(dx * dx + dz * dz);
    }
    for (int i = 1; i < 3600; ++i) sum += chord[i];
    prev = {px[3599], 0.0f, pz[3599]};
    currentAngle = DegreeAngle::normalize(u.lastAngle);
  }
  sum += glm::distance(prev, first);
  return std::nearbyint(sum * 1000.0f) / 1000.0f;
}
