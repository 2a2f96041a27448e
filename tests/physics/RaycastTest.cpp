/*
 * Checks ray queries against spheres and boxes placed in a small world: hit order, distances,
 * points and normals, and which colliders are left out. RaycastAll returns every hit sorted by
 * distance, Raycast the nearest one, and RaycastNode the nearest on one given node. The expected
 * distances follow from the geometry, so moving or resizing a volume means working them out again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/Node.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

using engine::Layers;
using engine::Node;
using engine::World;
using engine::physics::BoxCollider;
using engine::physics::PhysicsWorld;
using engine::physics::Ray;
using engine::physics::SphereCollider;

namespace {

class Raycasts : public ::testing::Test {
 protected:
  Node* Sphere(const char* name, glm::vec3 at, float r) {
    Node* n = world.CreateNode(name);
    n->SetPosition(at);
    n->AddComponent<SphereCollider>(r);
    return n;
  }
  // `size` holds full edge lengths, so a box of size 2 reaches 1 to each side of its centre.
  // Angles are in degrees.
  Node* Box(const char* name, glm::vec3 at, glm::vec3 size, glm::vec3 euler = glm::vec3(0)) {
    Node* n = world.CreateNode(name);
    n->SetPosition(at);
    n->SetEulerAngles(euler);
    n->AddComponent<BoxCollider>(size);
    return n;
  }
  World world;
  // Refers to `world`, so it must be declared after it: members are destroyed in reverse order,
  // and the physics goes first.
  PhysicsWorld physics{world};
};

void ExpectNear(glm::vec3 a, glm::vec3 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

}  // namespace

TEST_F(Raycasts, AllHitsThroughSeveralVolumesNearestFirst) {
  // The far sphere is created first, so a result left in creation order would fail the checks
  // below.
  Sphere("far", {0, 0, 20}, 2);
  Box("mid", {0, 0, 10}, {2, 2, 2});
  Sphere("near", {0, 0, 5}, 1);
  Sphere("aside", {5, 0, 10}, 1);
  const Ray ray{{0, 0, 0}, {0, 0, 2}};  // not unit length: distances are still world units
  auto hits = physics.RaycastAll(ray);
  ASSERT_EQ(hits.size(), 3u);
  const char* names[] = {"near", "mid", "far"};
  // Each distance is centre minus half depth: 5 - 1 = 4, 10 - 1 = 9 and 20 - 2 = 18. The sphere at
  // x = 5 with radius 1 never reaches the ray.
  const float distances[] = {4, 9, 18};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(hits[i].node->name(), names[i]);
    EXPECT_NEAR(hits[i].distance, distances[i], 1e-4f);
    ExpectNear(hits[i].point, {0, 0, distances[i]}, names[i]);
    ExpectNear(hits[i].normal, {0, 0, -1}, names[i]);
    EXPECT_EQ(hits[i].collider->node(), hits[i].node);
  }
  auto first = physics.Raycast(ray);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->node->name(), std::string("near"));

  EXPECT_EQ(physics.RaycastAll(ray, 12.0f).size(), 2u) << "the far sphere is beyond the limit";
  EXPECT_FALSE(physics.Raycast({{0, 0, 0}, {0, 0, -1}})) << "everything is behind the ray";
  EXPECT_FALSE(physics.Raycast({{0, 0, 0}, {0, 0, 0}})) << "a ray with no direction hits nothing";
}

TEST_F(Raycasts, OffCentreAndTurnedVolumes) {
  Sphere("s", {0, 0, 10}, 2);
  auto hit = physics.Raycast({{1, 0, 0}, {0, 0, 1}});
  ASSERT_TRUE(hit);
  // One unit off centre in a sphere of radius 2, half the chord is sqrt(4 - 1) = 1.732, so the ray
  // enters at about 8.268.
  EXPECT_NEAR(hit->distance, 10 - std::sqrt(3.0f), 1e-4f);
  EXPECT_NEAR(glm::length(hit->normal), 1.0f, 1e-4f);

  // A separate world keeps the sphere above, which sits at the same place, out of the box queries.
  World w;
  PhysicsWorld p(w);
  Node* b = w.CreateNode("diamond");
  b->SetPosition({0, 0, 10});
  b->SetEulerAngles({0, 45, 0});  // a cube turned about y shows the ray an edge
  b->AddComponent<BoxCollider>(glm::vec3(2));
  auto edge = p.Raycast({{0, 0, 0}, {0, 0, 1}});
  ASSERT_TRUE(edge);
  // Half the diagonal of a square with side 2 is sqrt(2) = 1.414, so the edge is met at about
  // 8.586. For the same reason a ray at x = 1.5 misses while one at 1.3 hits.
  EXPECT_NEAR(edge->distance, 10 - std::sqrt(2.0f), 1e-4f);
  EXPECT_FALSE(p.Raycast({{1.5f, 0, 0}, {0, 0, 1}})) << "passes beside the edge";
  EXPECT_TRUE(p.Raycast({{1.3f, 0, 0}, {0, 0, 1}}));
  // Makes the fixture's world the current one again before the local world is destroyed at the end
  // of the test.
  world.MakeCurrent();
}

TEST_F(Raycasts, RayStartingInsideHitsAtItsOrigin) {
  Sphere("s", {0, 0, 0}, 3);
  Box("b", {10, 0, 0}, {4, 4, 4});
  // The first origin is inside the sphere of radius 3, the second inside the box, which spans x
  // from 8 to 12. The answer is the origin itself, not the point where the ray leaves.
  for (glm::vec3 origin : {glm::vec3(0.5f, 0, 0), glm::vec3(10.5f, 0, 0)}) {
    auto hit = physics.Raycast({origin, {0, 1, 0}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->distance, 0.0f);
    ExpectNear(hit->point, origin, "inside");
  }
}

TEST_F(Raycasts, SwitchedOffInactiveAndMaskedVolumesAreNotHit) {
  Node* a = Sphere("a", {0, 0, 5}, 1);
  Node* b = Sphere("b", {0, 0, 10}, 1);
  Node* c = Sphere("c", {0, 0, 15}, 1);
  Node* d = Sphere("d", {0, 0, 20}, 1);
  a->GetComponent<SphereCollider>()->SetEnabled(false);
  b->SetActive(false);
  c->SetLayer(Layers::kIgnoreRaycast);
  d->SetLayer(Layers::kUI);
  const Ray ray{{0, 0, 0}, {0, 0, 1}};
  auto hits = physics.RaycastAll(ray);
  // The first three are left out for different reasons: collider off, node inactive, layer
  // ignored. The UI layer belongs to the default mask, so only d remains.
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].node, d);
  // a and b are on the default layer but switched off, and c and d are on other layers, so nothing
  // is left.
  EXPECT_EQ(physics.RaycastAll(ray, PhysicsWorld::kInfinity, Layers::Bit(Layers::kDefault)).size(), 0u);
  EXPECT_EQ(physics.RaycastAll(ray, PhysicsWorld::kInfinity, Layers::kEverything).size(), 2u)
      << "asked for, the ignored layer is hit too";
  a->GetComponent<SphereCollider>()->SetEnabled(true);
  b->SetActive(true);
  // a, b and d are hit now; c still lies on the ignored layer.
  EXPECT_EQ(physics.RaycastAll(ray).size(), 3u) << "switched back on, without waiting for a physics step";
}

// The node's own nearest hit, whatever lies in front of it on other nodes; the same answer as
// picking that node's first entry out of RaycastAll.
TEST_F(Raycasts, NodeQueryGivesThatNodesNearestHit) {
  Sphere("blocker", {0, 0, 4}, 1);
  Node* target = Sphere("target", {0, 0, 10}, 1);
  target->AddComponent<BoxCollider>(glm::vec3(1, 1, 6));  // reaches out to z = 7, before the sphere
  // Returns the target node itself, which now has two spheres. The new one has index 1 and would
  // be met at 10 - 3.5 = 6.5, before the box at 7.
  Node* off = target->AddComponent<SphereCollider>(3.5f)->node();
  off->GetComponents<SphereCollider>()[1]->SetEnabled(false);  // would be nearest, but is off

  struct Case {
    const char* what;
    Ray ray;
    float maxDistance;
    bool hit;
    float distance;
  };
  // The rim case runs at x = 0.8, outside the box's half width of 0.5. The sphere of radius 1 is
  // entered 0.6 before its centre, at 9.4.
  const Case cases[] = {
      {"straight on: the box is met before the sphere", {{0, 0, 0}, {0, 0, 1}}, PhysicsWorld::kInfinity, true, 7},
      {"beside the box, through the sphere's rim", {{0.8f, 0, 0}, {0, 0, 1}}, PhysicsWorld::kInfinity, true,
       10 - std::sqrt(1 - 0.64f)},
      {"too short to reach", {{0, 0, 0}, {0, 0, 1}}, 6.5f, false, 0},
      {"passes aside", {{3, 0, 0}, {0, 0, 1}}, PhysicsWorld::kInfinity, false, 0},
      {"no direction", {{0, 0, 0}, {0, 0, 0}}, PhysicsWorld::kInfinity, false, 0},
  };
  for (const Case& c : cases) {
    const auto hit = physics.RaycastNode(c.ray, *target, c.maxDistance);
    ASSERT_EQ(hit.has_value(), c.hit) << c.what;
    std::optional<engine::physics::RaycastHit> fromAll;
    // The list is sorted by distance, so the first entry for the target is its nearest. The
    // blocker, hit at 3, comes before it and is passed over.
    for (const auto& h : physics.RaycastAll(c.ray, c.maxDistance))
      if (h.node == target) {
        fromAll = h;
        break;
      }
    ASSERT_EQ(fromAll.has_value(), c.hit) << c.what;
    // Without a hit both optionals are empty and must not be dereferenced.
    if (!c.hit) continue;
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f) << c.what;
    EXPECT_EQ(hit->collider, fromAll->collider) << c.what;
    EXPECT_EQ(hit->node, target) << c.what;
    ExpectNear(hit->point, fromAll->point, c.what);
  }
  target->SetLayer(Layers::kIgnoreRaycast);
  // Naming the node does not override the layer mask; the ignored layer has to be asked for
  // explicitly here too.
  EXPECT_FALSE(physics.RaycastNode({{0, 0, 0}, {0, 0, 1}}, *target)) << "the node's layer is masked out";
  EXPECT_TRUE(physics.RaycastNode({{0, 0, 0}, {0, 0, 1}}, *target, PhysicsWorld::kInfinity, Layers::kEverything));
}
