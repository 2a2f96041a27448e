/*
 * Geometry of the two volume shapes, sphere and oriented box: their axis-aligned bounds, whether
 * two overlap, and where a ray enters one. Each function works from its arguments alone. Box tests
 * project onto the box's axes with plain dot products, so those axes must be unit and
 * perpendicular, and rays must come with a unit direction.
 */
#include "engine/physics/Shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace engine::physics {

Aabb BoundsOf(const WorldSphere& s) { return {s.centre - glm::vec3(s.radius), s.centre + glm::vec3(s.radius)}; }

Aabb BoundsOf(const WorldBox& b) {
  glm::vec3 extent(0);
  // Each half edge adds its absolute reach along the world axes. A box of half extents 1 turned 45
  // degrees about y reaches 0.707 + 0.707 = 1.414 along x and z.
  for (int i = 0; i < 3; ++i) extent += glm::abs(b.axis[i]) * b.half[i];
  return {b.centre - extent, b.centre + extent};
}

bool Overlap(const WorldSphere& s, const WorldBox& b) {
  const glm::vec3 d = s.centre - b.centre;
  float dist2 = 0;
  for (int i = 0; i < 3; ++i) {
    const float t = glm::dot(d, b.axis[i]);
    const float excess = std::abs(t) - b.half[i];
    if (excess > 0) dist2 += excess * excess;
  }
  return dist2 <= s.radius * s.radius;
}

// Separating axes of two oriented boxes: 3 + 3 face normals and 9 edge cross products.
bool Overlap(const WorldBox& a, const WorldBox& b) {
  constexpr float eps = 1e-6f;
  float R[3][3], absR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      R[i][j] = glm::dot(a.axis[i], b.axis[j]);
      absR[i][j] = std::abs(R[i][j]) + eps;  // near-parallel edges give a near-zero cross product
    }
  const glm::vec3 d = b.centre - a.centre;
  const float t[3] = {glm::dot(d, a.axis[0]), glm::dot(d, a.axis[1]), glm::dot(d, a.axis[2])};
  const glm::vec3& ea = a.half;
  const glm::vec3& eb = b.half;
  for (int i = 0; i < 3; ++i) {
    const float ra = ea[i], rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
    if (std::abs(t[i]) > ra + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j], rb = eb[j];
    if (std::abs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + rb) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
      const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
      // The cross product is left unnormalised: its length scales both sides alike, so the
      // comparison holds without a root.
      if (std::abs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

std::optional<float> Intersect(const Ray& ray, const WorldSphere& s, glm::vec3* normal) {
  const glm::vec3 oc = ray.origin - s.centre;
  const float c = glm::dot(oc, oc) - s.radius * s.radius;
  // The origin is inside or on the surface. Past this point c is positive, which the root below
  // relies on to give the near hit.
  if (c <= 0) {
    if (normal) *normal = -ray.direction;
    return 0.0f;
  }
  const float b = glm::dot(oc, ray.direction);
  if (b > 0) return std::nullopt;  // outside and pointing away
  // The quadratic with its leading term 1, thanks to the unit direction. From 5 away, aimed at the
  // centre of a radius 1 sphere: b = -5, c = 24, disc = 1, t = 4.
  const float disc = b * b - c;
  if (disc < 0) return std::nullopt;
  const float t = std::max(0.0f, -b - std::sqrt(disc));
  if (normal) {
    const glm::vec3 n = ray.GetPoint(t) - s.centre;
    *normal = s.radius > 0 ? n / s.radius : -ray.direction;
  }
  return t;
}

std::optional<float> Intersect(const Ray& ray, const WorldBox& b, glm::vec3* normal) {
  const glm::vec3 d = ray.origin - b.centre;
  // The ray is inside the box while it is between all three pairs of faces: from the latest entry,
  // tmin, to the earliest exit, tmax. At o = -5, dir = 1 and half 1, one pair gives 4 to 6.
  float tmin = -std::numeric_limits<float>::infinity();
  float tmax = std::numeric_limits<float>::infinity();
  int entryAxis = -1;
  float entrySign = 0;
  for (int i = 0; i < 3; ++i) {
    const float o = glm::dot(d, b.axis[i]);
    const float dir = glm::dot(ray.direction, b.axis[i]);
    if (std::abs(dir) < 1e-12f) {
      if (std::abs(o) > b.half[i]) return std::nullopt;  // parallel to the slab and outside it
      continue;
    }
    float t0 = (-b.half[i] - o) / dir, t1 = (b.half[i] - o) / dir;
    float sign = -1;  // entering through the face on the negative side
    if (t0 > t1) {
      std::swap(t0, t1);
      sign = 1;
    }
    // Strictly later, so a ray entering exactly at an edge keeps the normal of the lower axis.
    if (t0 > tmin) {
      tmin = t0;
      entryAxis = i;
      entrySign = sign;
    }
    tmax = std::min(tmax, t1);
    if (tmin > tmax) return std::nullopt;
  }
  if (tmax < 0) return std::nullopt;
  if (tmin <= 0) {  // the origin is inside
    if (normal) *normal = -ray.direction;
    return 0.0f;
  }
  if (normal) *normal = entryAxis >= 0 ? b.axis[entryAxis] * entrySign : -ray.direction;
  return tmin;
}

}  // namespace engine::physics
