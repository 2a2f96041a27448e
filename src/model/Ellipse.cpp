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

float Ellipse::Length(int count) {
  const int samples = count >= 1 ? count : 3600;
  const float step = count >= 1 ? 360.0f / static_cast<float>(count) : 0.1f;
  const glm::vec3 first = Point(0);
  glm::vec3 prev = first;
  float angle = 0;
  float sum = 0;
  for (int i = 1; i < samples; ++i) {
    angle += step;
    const glm::vec3 p = Point(angle);
    sum += glm::distance(prev, p);
    prev = p;
  }
  sum += glm::distance(prev, first);
  return std::nearbyint(sum * 1000.0f) / 1000.0f;
}
