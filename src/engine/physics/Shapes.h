#pragma once
#include <optional>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/Aabb.h"
#include "engine/physics/Ray.h"
#include "engine/physics/WorldBox.h"
#include "engine/physics/WorldSphere.h"

namespace engine::physics {

// Tests between the world-space shapes of the trigger volumes. Touching counts as overlapping.
Aabb BoundsOf(const WorldSphere& s);
Aabb BoundsOf(const WorldBox& b);

// Here, so the broad phase's many sphere pairs cost no call.
inline bool Overlap(const WorldSphere& a, const WorldSphere& b) {
  const glm::vec3 d = b.centre - a.centre;
  const float r = a.radius + b.radius;
  return glm::dot(d, d) <= r * r;
}
bool Overlap(const WorldSphere& s, const WorldBox& b);
bool Overlap(const WorldBox& a, const WorldBox& b);

// Distance along a unit-direction ray to the surface, 0 when the origin is inside; the outward
// normal at the hit goes to *normal.
std::optional<float> Intersect(const Ray& unitRay, const WorldSphere& s, glm::vec3* normal);
std::optional<float> Intersect(const Ray& unitRay, const WorldBox& b, glm::vec3* normal);

}  // namespace engine::physics
