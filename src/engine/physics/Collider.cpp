/*
 * Turns a collider's shape tag into its concrete type, so that bounds, overlap and ray queries are
 * each written once for spheres and boxes. Awake registers the collider with the physics world
 * found for its World, and OnDestroy takes it out again if it was registered.
 */
#include "engine/physics/Collider.h"

#include <string>

#include "engine/Node.h"
#include "engine/os/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

namespace engine::physics {

namespace {
// Both returns must deduce one type, so f has to give the same result type for either shape.
template <class F>
auto WithShape(const Collider& c, F&& f) {
  if (c.shape() == Collider::Shape::Sphere) return f(static_cast<const SphereCollider&>(c).WorldShape());
  return f(static_cast<const BoxCollider&>(c).WorldShape());
}
}  // namespace

void Collider::SetCollisionLayer(int layer) {
  if (layer < 0 || layer > 31) {
    LogWarning("collision layer " + std::to_string(layer) + " is outside 0..31; the volume stays on layer " +
               std::to_string(collisionLayer_));
    return;
  }
  collisionLayer_ = layer;
}

Aabb Collider::WorldBounds() const {
  return WithShape(*this, [](const auto& s) { return BoundsOf(s); });
}

bool Collider::Overlaps(const Collider& other) const {
  return WithShape(*this, [&](const auto& a) {
    return WithShape(other, [&](const auto& b) {
      // Box against sphere is turned round to the sphere-first call; the other three pairings keep
      // their order.
      if constexpr (std::is_same_v<std::decay_t<decltype(a)>, WorldBox> &&
                    std::is_same_v<std::decay_t<decltype(b)>, WorldSphere>)
        return Overlap(b, a);
      else
        return Overlap(a, b);
    });
  });
}

std::optional<float> Collider::Raycast(const Ray& ray, float maxDistance, glm::vec3* normal) const {
  const float length = glm::length(ray.direction);
  // Written as a negation so that a NaN length is refused along with zero.
  if (!(length > 0)) return std::nullopt;
  // Normalising makes t a world distance: with direction (0,0,2), a hit 6 units away gives 6, not
  // 3.
  const Ray unit{ray.origin, ray.direction / length};
  auto t = WithShape(*this, [&](const auto& s) { return Intersect(unit, s, normal); });
  if (t && *t > maxDistance) return std::nullopt;
  return t;
}

void Collider::Awake() {
  if (PhysicsWorld* p = PhysicsWorld::Of(world())) p->Register(this);
}

void Collider::OnDestroy() {
  if (physics_) physics_->Unregister(this);
}

}  // namespace engine::physics
