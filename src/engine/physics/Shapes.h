#pragma once
#include <optional>

#include <glm/vec3.hpp>

#include "engine/physics/Ray.h"

namespace engine::physics {

// World-space shapes of the trigger volumes and the tests between them. Touching counts as
// overlapping.
struct Aabb {
  glm::vec3 min{0}, max{0};
};

struct WorldSphere {
  glm::vec3 centre{0};
  float radius = 0;
};

// An oriented box: unit axes and half extents along them.
struct WorldBox {
  glm::vec3 centre{0};
  glm::vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  glm::vec3 half{0};
};

Aabb BoundsOf(const WorldSphere& s);
Aabb BoundsOf(const WorldBox& b);

bool Overlap(const WorldSphere& a, const WorldSphere& b);
bool Overlap(const WorldSphere& s, const WorldBox& b);
bool Overlap(const WorldBox& a, const WorldBox& b);

// Distance along a unit-direction ray to the surface, 0 when the origin is inside; the outward
// normal at the hit goes to *normal.
std::optional<float> Intersect(const Ray& unitRay, const WorldSphere& s, glm::vec3* normal);
std::optional<float> Intersect(const Ray& unitRay, const WorldBox& b, glm::vec3* normal);

}  // namespace engine::physics
