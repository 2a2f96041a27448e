#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <set>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/Layers.h"
#include "engine/Node.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

using engine::Node;
using engine::Time;
using engine::World;
using engine::physics::BoxCollider;
using engine::physics::Collider;
using engine::physics::PhysicsWorld;
using engine::physics::SphereCollider;

namespace {

using Log = std::vector<std::string>;

// Writes "self enter other" lines for every notification its node gets.
class Recorder : public engine::Component {
 public:
  explicit Recorder(Log* log) : log_(log) {}
  void OnTriggerEnter(Collider* o) override { Add("enter", o); }
  void OnTriggerStay(Collider* o) override { Add("stay", o); }
  void OnTriggerExit(Collider* o) override { Add("exit", o); }

 private:
  void Add(const char* what, Collider* o) { log_->push_back(node()->name() + " " + what + " " + o->node()->name()); }
  Log* log_;
};

class Triggers : public ::testing::Test {
 protected:
  void SetUp() override { Time::Reset(); }
  void TearDown() override { Time::Reset(); }

  Node* Sphere(const std::string& name, glm::vec3 at, float radius, Node* parent = nullptr) {
    Node* n = world.CreateNode(name, parent);
    n->SetPosition(at);
    n->AddComponent<SphereCollider>(radius);
    n->AddComponent<Recorder>(&log);
    return n;
  }
  Node* Box(const std::string& name, glm::vec3 at, glm::vec3 size, glm::vec3 euler = glm::vec3(0)) {
    Node* n = world.CreateNode(name);
    n->SetPosition(at);
    n->SetEulerAngles(euler);
    n->AddComponent<BoxCollider>(size);
    n->AddComponent<Recorder>(&log);
    return n;
  }
  // One frame that holds exactly one physics step; returns what it reported.
  Log StepOnce() {
    log.clear();
    world.Step(Time::fixedDeltaTime);
    return log;
  }

  World world;
  PhysicsWorld physics{world};
  Log log;
};

}  // namespace

TEST_F(Triggers, MovingSphereEntersStaysAndLeaves) {
  Node* a = Sphere("A", {0, 0, 0}, 1);
  Node* b = Sphere("B", {5, 0, 0}, 1);
  EXPECT_EQ(StepOnce(), Log{});
  b->SetPosition({1.5f, 0, 0});
  EXPECT_EQ(StepOnce(), (Log{"A enter B", "B enter A"}));
  EXPECT_EQ(StepOnce(), (Log{"A stay B", "B stay A"}));
  EXPECT_TRUE(physics.AreTouching(a->GetComponent<Collider>(), b->GetComponent<Collider>()));
  b->SetPosition({2.0f, 0, 0});  // exactly touching still overlaps
  EXPECT_EQ(StepOnce(), (Log{"A stay B", "B stay A"}));
  b->SetPosition({2.01f, 0, 0});
  EXPECT_EQ(StepOnce(), (Log{"A exit B", "B exit A"}));
  EXPECT_EQ(StepOnce(), Log{});
  EXPECT_EQ(physics.pairCount(), 0u);
}

TEST_F(Triggers, NotificationsComeInADeterministicOrder) {
  Node* a = Sphere("A", {0, 0, 0}, 1);
  Sphere("B", {1, 0, 0}, 1);
  Node* c = Sphere("C", {10, 0, 0}, 1);
  EXPECT_EQ(StepOnce(), (Log{"A enter B", "B enter A"}));
  // C arrives on A while B leaves: the leave first, then the enter, then the stays.
  c->SetPosition({-1.5f, 0, 0});
  a->SetPosition({-1.5f, 0, 0});
  world.CreateNode("B2")->SetPosition({0, 0, 0});  // a node with no volume changes nothing
  EXPECT_EQ(StepOnce(), (Log{"A exit B", "B exit A", "A enter C", "C enter A"}));
  c->SetPosition({-0.5f, 0, 0});
  EXPECT_EQ(StepOnce(), (Log{"B enter C", "C enter B", "A stay C", "C stay A"}));
}

TEST_F(Triggers, ResizedVolumesEnterAndLeave) {
  Node* a = Sphere("A", {0, 0, 0}, 1);
  Node* box = Box("K", {3, 0, 0}, {1, 1, 1});
  EXPECT_EQ(StepOnce(), Log{});
  a->GetComponent<SphereCollider>()->SetRadius(2.6f);
  EXPECT_EQ(StepOnce(), (Log{"A enter K", "K enter A"}));
  a->GetComponent<SphereCollider>()->SetRadius(2.0f);
  EXPECT_EQ(StepOnce(), (Log{"A exit K", "K exit A"}));
  box->GetComponent<BoxCollider>()->SetSize({2.2f, 0.1f, 0.1f});
  EXPECT_EQ(StepOnce(), (Log{"A enter K", "K enter A"}));
  box->SetLocalScale(glm::vec3(0.5f));  // the node's scale shrinks the box as well
  EXPECT_EQ(StepOnce(), (Log{"A exit K", "K exit A"}));
}

TEST_F(Triggers, SwitchedOffVolumeLeavesAndComesBack) {
  Node* a = Sphere("A", {0, 0, 0}, 1);
  Sphere("B", {1, 0, 0}, 1);
  StepOnce();
  a->GetComponent<SphereCollider>()->SetEnabled(false);
  EXPECT_EQ(StepOnce(), (Log{"A exit B", "B exit A"})) << "the node's other components still hear of it";
  EXPECT_EQ(StepOnce(), Log{});
  a->GetComponent<SphereCollider>()->SetEnabled(true);
  EXPECT_EQ(StepOnce(), (Log{"A enter B", "B enter A"}));
}

TEST_F(Triggers, DeactivatedNodeLeaves) {
  Node* parent = world.CreateNode("P");
  Sphere("A", {0, 0, 0}, 1, parent);
  Sphere("B", {1, 0, 0}, 1);
  StepOnce();
  parent->SetActive(false);
  EXPECT_EQ(StepOnce(), (Log{"A exit B", "B exit A"}));
  EXPECT_EQ(StepOnce(), Log{});
  parent->SetActive(true);
  EXPECT_EQ(StepOnce(), (Log{"A enter B", "B enter A"}));
}

TEST_F(Triggers, DestroyedNodeLeavesAtOnceAndOnlyTheSurvivorHears) {
  Node* a = Sphere("A", {0, 0, 0}, 1);
  Sphere("B", {1, 0, 0}, 1);
  StepOnce();
  log.clear();
  a->Destroy();
  world.FlushDestroyed();
  EXPECT_EQ(log, (Log{"B exit A"}));
  EXPECT_EQ(StepOnce(), Log{});
  EXPECT_EQ(physics.colliderCount(), 1u);
}

TEST_F(Triggers, RemovedVolumeLeavesAndItsNodeHears) {
  Node* a = Sphere("A", {0, 0, 0}, 1);
  Sphere("B", {1, 0, 0}, 1);
  StepOnce();
  log.clear();
  a->RemoveComponent(a->GetComponent<SphereCollider>());
  world.FlushDestroyed();
  EXPECT_EQ(log, (Log{"A exit B", "B exit A"}));
  EXPECT_EQ(StepOnce(), Log{});
}

TEST_F(Triggers, FrozenTimeRunsNoStep) {
  Sphere("A", {0, 0, 0}, 1);
  Sphere("B", {1, 0, 0}, 1);
  Time::timeScale = 0;
  EXPECT_EQ(StepOnce(), Log{});
  Time::timeScale = 1;
  EXPECT_EQ(StepOnce(), (Log{"A enter B", "B enter A"}));
}

TEST_F(Triggers, ALongFrameRunsOneStepPerFixedInterval) {
  Sphere("A", {0, 0, 0}, 1);
  Sphere("B", {1, 0, 0}, 1);
  world.Step(Time::fixedDeltaTime * 3);
  EXPECT_EQ(log, (Log{"A enter B", "B enter A", "A stay B", "B stay A", "A stay B", "B stay A"}));
  log.clear();
  Time::timeScale = 0.5f;  // half speed: a step every other frame of 0.02 s
  world.Step(Time::fixedDeltaTime);
  EXPECT_EQ(log, Log{});
  world.Step(Time::fixedDeltaTime);
  EXPECT_EQ(log, (Log{"A stay B", "B stay A"}));
}

TEST_F(Triggers, VolumesOfOneNodeDoNotPairButBothReport) {
  Node* a = Sphere("A", {0, 0, 0}, 1);
  a->AddComponent<SphereCollider>(3.0f);  // a second, larger volume on the same node
  Sphere("B", {2.5f, 0, 0}, 0.1f);
  EXPECT_EQ(StepOnce(), (Log{"A enter B", "B enter A"}));
  a->GetComponent<SphereCollider>()->SetRadius(2.5f);
  EXPECT_EQ(StepOnce(), (Log{"A enter B", "B enter A", "A stay B", "B stay A"}));
}

TEST_F(Triggers, PhysicsWorldMadeLaterTakesExistingVolumes) {
  World other;
  Log otherLog;
  Node* a = other.CreateNode("A");
  a->AddComponent<SphereCollider>(1.0f);
  a->AddComponent<Recorder>(&otherLog);
  Node* b = other.CreateNode("B");
  b->AddComponent<SphereCollider>(1.0f);
  {
    PhysicsWorld late(other);
    EXPECT_EQ(late.colliderCount(), 2u);
    other.Step(Time::fixedDeltaTime);
    EXPECT_EQ(otherLog, (Log{"A enter B"}));
  }
  otherLog.clear();
  other.Step(Time::fixedDeltaTime);  // no physics world any more: nothing, and nothing breaks
  EXPECT_TRUE(otherLog.empty());
  world.MakeCurrent();
}

namespace {
// Destroys its node and switches off every volume it meets.
class Breaker : public engine::Component {
 public:
  void OnTriggerEnter(Collider* other) override {
    other->SetEnabled(false);
    node()->Destroy();
    world()->FlushDestroyed();  // even an immediate destruction must not leave a dangling pair
  }
};
}  // namespace

TEST_F(Triggers, HandlersMayDestroyAndSwitchOffDuringAStep) {
  Node* a = Sphere("A", {0, 0, 0}, 1);
  a->AddComponent<Breaker>();
  Sphere("B", {1.2f, 0, 0}, 1);
  Sphere("C", {-1.2f, 0, 0}, 1);
  // A meets B first; its handler switches B off and destroys A before B or C heard of A, so
  // neither is told of a leave.
  EXPECT_EQ(StepOnce(), (Log{"A enter B"}));
  EXPECT_EQ(physics.pairCount(), 0u);
  EXPECT_EQ(StepOnce(), Log{});
}

TEST_F(Triggers, OrientedBoxesFollowTheirNodes) {
  struct Case {
    const char* what;
    glm::vec3 boxEuler;
    glm::vec3 spherePos;
    float radius;
    bool overlaps;
  } cases[] = {
      {"face, unrotated", {0, 0, 0}, {1.4f, 0, 0}, 0.5f, true},
      {"beyond the face", {0, 0, 0}, {1.6f, 0, 0}, 0.5f, false},
      {"corner region, unrotated misses", {0, 0, 0}, {1.3f, 1.3f, 0}, 0.35f, false},
      {"turned 45 degrees, the corner reaches out", {0, 0, 45}, {1.45f, 0, 0}, 0.05f, true},
      {"turned 45 degrees about y", {0, 45, 0}, {1.2f, 0, 1.2f}, 0.2f, false},
  };
  for (const auto& c : cases) {
    World w;
    PhysicsWorld p(w);
    Node* box = w.CreateNode("K");
    box->SetEulerAngles(c.boxEuler);
    auto* bc = box->AddComponent<BoxCollider>(glm::vec3(2));
    Node* s = w.CreateNode("S");
    s->SetPosition(c.spherePos);
    auto* sc = s->AddComponent<SphereCollider>(c.radius);
    p.Step();
    EXPECT_EQ(p.AreTouching(bc, sc), c.overlaps) << c.what;
    EXPECT_EQ(bc->Overlaps(*sc), c.overlaps) << c.what;
  }
  world.MakeCurrent();
}

TEST_F(Triggers, SphereRadiusTakesTheLargestScaleOfItsParents) {
  Node* parent = world.CreateNode("P");
  parent->SetLocalScale({1, 3, 1});
  Sphere("A", {0, 0, 0}, 1, parent);
  Sphere("B", {2.9f, 0, 0}, 0.1f);
  EXPECT_EQ(StepOnce(), (Log{"A enter B", "B enter A"}));
}

// The broad phase must find exactly the pairs an all-against-all test finds, whatever the layout.
namespace {
// Sets pairs of collision layers apart for one test and puts the table back after.
class LayersApart {
 public:
  LayersApart(std::initializer_list<std::pair<int, int>> pairs) : pairs_(pairs) {
    for (auto [a, b] : pairs_) PhysicsWorld::SetLayersMeet(a, b, false);
  }
  ~LayersApart() {
    for (auto [a, b] : pairs_) PhysicsWorld::SetLayersMeet(a, b, true);
  }

 private:
  std::vector<std::pair<int, int>> pairs_;
};
}  // namespace

// The volumes sit on three collision layers, two pairs of which may not meet: the grid reports
// exactly the overlapping pairs whose layers meet.
TEST(BroadPhase, FindsTheSamePairsAsBruteForce) {
  const int layers[3] = {20, 21, 22};
  LayersApart apart{{20, 20}, {20, 21}};
  struct Layout {
    const char* what;
    glm::vec3 spread;   // half extent of the positions
    float minSize, maxSize;
    int hugeEvery;      // every n-th volume is a field 10 times larger (0: none)
    int boxEvery;
    int count = 300;
  } layouts[] = {
      {"mixed sizes in a flat slab", {20, 1, 20}, 0.1f, 3, 0, 3},
      {"small bodies and a few huge fields", {20, 1, 20}, 0.1f, 1, 25, 4},
      {"all huge", {5, 5, 5}, 3, 6, 0, 2},
      {"along one line", {50, 0, 0}, 0.2f, 1, 7, 5},
      {"all at one point", {0, 0, 0}, 0.5f, 1, 0, 2},
      {"spread in depth", {2, 2, 60}, 0.5f, 2, 10, 3},
      // So many fields that listing each one's pairs by its own row of bits would cost more than
      // sorting them.
      {"a crowd of fields", {60, 1, 60}, 0.05f, 0.6f, 3, 7, 1500},
  };
  for (const auto& l : layouts) {
    Time::Reset();
    World world;
    PhysicsWorld physics(world);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(-1, 1), size(l.minSize, l.maxSize), angle(0, 360);
    std::vector<Collider*> all;
    for (int i = 0; i < l.count; ++i) {
      Node* n = world.CreateNode("N" + std::to_string(i));
      n->SetPosition(glm::vec3(unit(rng), unit(rng), unit(rng)) * l.spread);
      const float scale = l.hugeEvery && i % l.hugeEvery == 0 ? 10.0f : 1.0f;
      if (l.boxEvery && i % l.boxEvery == 0) {
        n->SetEulerAngles({angle(rng), angle(rng), angle(rng)});
        all.push_back(n->AddComponent<BoxCollider>(glm::vec3(size(rng), size(rng), size(rng)) * scale));
      } else {
        all.push_back(n->AddComponent<SphereCollider>(size(rng) * scale));
      }
      all.back()->SetCollisionLayer(layers[i % 3]);
    }
    for (int round = 0; round < 3; ++round) {
      physics.Step();
      std::size_t expected = 0;
      for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j) {
          const bool brute = all[i]->Overlaps(*all[j]) &&
                             PhysicsWorld::LayersMeet(all[i]->collisionLayer(), all[j]->collisionLayer());
          expected += brute;
          ASSERT_EQ(physics.AreTouching(all[i], all[j]), brute) << l.what << ": " << i << " " << j;
        }
      EXPECT_EQ(physics.pairCount(), expected) << l.what;
      EXPECT_GT(expected, 0u) << l.what;
      for (Collider* c : all) c->node()->Translate(glm::vec3(unit(rng), unit(rng), unit(rng)) * l.spread * 0.05f);
    }
  }
}

// Small spheres around large ones, a hair inside or outside touching: on the rim in the plane,
// above or below the plane where seen from above they lie well inside, or anywhere inside. Each
// pair is found exactly when the spheres overlap.
TEST(BroadPhase, SpheresOnTheRimOfLargeOnesPairExactlyAsBruteForce) {
  Time::Reset();
  World world;
  PhysicsWorld physics(world);
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> unit(-1, 1), radius(0.2f, 0.6f), gap(-0.02f, 0.02f), depth(0, 1);
  struct Field {
    glm::vec3 at;
    float radius;
  } fields[] = {{{0, 0, 0}, 30}, {{45, 4, 10}, 25}, {{10, -3, 40}, 18}};
  std::vector<Collider*> large, small;
  for (const Field& f : fields) {
    Node* n = world.CreateNode("F");
    n->SetPosition(f.at);
    large.push_back(n->AddComponent<SphereCollider>(f.radius));
    for (int i = 0; i < 600; ++i) {
      const float r = radius(rng), reach = f.radius + r;
      glm::vec3 flat(unit(rng), 0, unit(rng));
      if (glm::length(flat) < 1e-3f) flat = {1, 0, 0};
      flat = glm::normalize(flat);
      glm::vec3 at;
      if (i % 3 == 0) {  // on the rim in the plane
        at = flat * (reach + gap(rng));
      } else if (i % 3 == 1) {  // anywhere inside, near the plane
        at = flat * (reach * depth(rng)) + glm::vec3(0, 0.05f * unit(rng), 0);
      } else {  // on the rim above or below, well inside the disk seen from above
        const float across = reach * 0.6f * depth(rng);
        at = flat * across + glm::vec3(0, (unit(rng) < 0 ? -1 : 1) * (std::sqrt(reach * reach - across * across) + gap(rng)), 0);
      }
      Node* s = world.CreateNode("S");
      s->SetPosition(f.at + at);
      small.push_back(s->AddComponent<SphereCollider>(r));
    }
  }
  for (int round = 0; round < 3; ++round) {
    physics.Step();
    int touching = 0, apart = 0;
    for (Collider* l : large)
      for (Collider* s : small) {
        const bool brute = l->Overlaps(*s);
        (brute ? touching : apart)++;
        ASSERT_EQ(physics.AreTouching(l, s), brute) << "round " << round;
      }
    EXPECT_GT(touching, 500);
    EXPECT_GT(apart, 500);
    for (Collider* s : small) s->node()->Translate(glm::vec3(unit(rng), unit(rng), unit(rng)) * 0.01f);
  }
}

TEST_F(Triggers, VolumesOnLayersThatMayNotMeetNeverPair) {
  LayersApart apart{{5, 5}};
  Node* a = Sphere("A", {0, 0, 0}, 1);
  Node* b = Sphere("B", {0.5f, 0, 0}, 1);
  Node* c = Sphere("C", {1, 0, 0}, 1);
  a->GetComponent<Collider>()->SetCollisionLayer(5);
  b->GetComponent<Collider>()->SetCollisionLayer(5);
  // The pairs with C report as they always did; A and B say nothing of each other.
  EXPECT_EQ(StepOnce(), (Log{"A enter C", "C enter A", "B enter C", "C enter B"}));
  EXPECT_EQ(StepOnce(), (Log{"A stay C", "C stay A", "B stay C", "C stay B"}));
  EXPECT_FALSE(physics.AreTouching(a->GetComponent<Collider>(), b->GetComponent<Collider>()));

  // C moves to the layer too: its pairs end with a leave.
  c->GetComponent<Collider>()->SetCollisionLayer(5);
  EXPECT_EQ(StepOnce(), (Log{"A exit C", "C exit A", "B exit C", "C exit B"}));
  EXPECT_EQ(StepOnce(), Log{});

  // A layer outside 0..31 is refused and the volume keeps its layer.
  c->GetComponent<Collider>()->SetCollisionLayer(40);
  EXPECT_EQ(c->GetComponent<Collider>()->collisionLayer(), 5);
  PhysicsWorld::SetLayersMeet(5, 5, true);
  EXPECT_EQ(StepOnce(), (Log{"A enter B", "B enter A", "A enter C", "C enter A", "B enter C", "C enter B"}));
}

namespace {
// Destroys, at once, the node of a volume named "C" that enters.
class Eater : public engine::Component {
 public:
  void OnTriggerEnter(Collider* other) override {
    if (other->node()->name() != "C") return;
    other->node()->Destroy();
    world()->FlushDestroyed();
  }
};
}  // namespace

TEST_F(Triggers, AVolumeDestroyedByAHandlerLeavesEverySideThatHeardOfIt) {
  Sphere("A", {0, 0, 0}, 1);
  Node* b = Sphere("B", {1.5f, 0, 0}, 1);
  b->AddComponent<Eater>();
  EXPECT_EQ(StepOnce(), (Log{"A enter B", "B enter A"}));
  Sphere("C", {3, 0, 0}, 1);
  // B hears of C and destroys it; the leave follows at once; C's own node is gone and hears nothing.
  EXPECT_EQ(StepOnce(), (Log{"B enter C", "B exit C", "A stay B", "B stay A"}));
  EXPECT_EQ(StepOnce(), (Log{"A stay B", "B stay A"}));
}

namespace {
// On any leave (or, if told, on any enter), destroys the node named "C" at once.
class CBreaker : public engine::Component {
 public:
  explicit CBreaker(bool onEnter = false) : onEnter_(onEnter) {}
  void OnTriggerEnter(Collider*) override {
    if (onEnter_) Break();
  }
  void OnTriggerExit(Collider*) override {
    if (!onEnter_) Break();
  }

 private:
  void Break() {
    if (Node* c = world()->Find("C"); c && !c->destroyed()) {
      c->Destroy();
      world()->FlushDestroyed();
    }
  }
  bool onEnter_;
};
}  // namespace

TEST_F(Triggers, ALeaveStillOwedIsDeliveredWhenItsVolumeIsDestroyedMidStep) {
  Node* a = Sphere("A", {0, 0, 0}, 1);
  Node* b = Sphere("B", {1, 0, 0}, 0.5f);
  b->AddComponent<CBreaker>();
  Sphere("C", {-1, 0, 0}, 0.5f);
  StepOnce();
  a->SetPosition({0, 10, 0});
  // B hears its leave first and destroys C before A heard that C left: A is told at once, and
  // only once.
  EXPECT_EQ(StepOnce(), (Log{"A exit B", "B exit A", "A exit C"}));
  EXPECT_EQ(StepOnce(), Log{});
}

namespace {
// Hears only one kind of notification; the others reach the empty defaults.
class OnlyStays : public engine::Component {
 public:
  explicit OnlyStays(Log* log) : log_(log) {}
  void OnTriggerStay(Collider* o) override { log_->push_back(node()->name() + " only-stay " + o->node()->name()); }

 private:
  Log* log_;
};
class OnlyEnters : public engine::Component {
 public:
  explicit OnlyEnters(Log* log) : log_(log) {}
  void OnTriggerEnter(Collider* o) override { log_->push_back(node()->name() + " only-enter " + o->node()->name()); }

 private:
  Log* log_;
};
}  // namespace

// Components that handle a single kind sit beside each other and a full recorder: each keeps
// hearing its own kind, step after step, in the order of the node's components.
TEST_F(Triggers, ComponentsHandlingOneKindKeepHearingIt) {
  Node* a = Sphere("A", {0, 0, 0}, 1);
  a->AddComponent<OnlyStays>(&log);
  a->AddComponent<OnlyEnters>(&log);
  Node* b = Sphere("B", {5, 0, 0}, 1);
  StepOnce();
  b->SetPosition({1, 0, 0});
  EXPECT_EQ(StepOnce(), (Log{"A enter B", "A only-enter B", "B enter A"}));
  for (int i = 0; i < 2; ++i) EXPECT_EQ(StepOnce(), (Log{"A stay B", "A only-stay B", "B stay A"}));
  b->SetPosition({5, 0, 0});
  EXPECT_EQ(StepOnce(), (Log{"A exit B", "B exit A"}));
  b->SetPosition({1, 0, 0});
  EXPECT_EQ(StepOnce(), (Log{"A enter B", "A only-enter B", "B enter A"}));
  EXPECT_EQ(StepOnce(), (Log{"A stay B", "A only-stay B", "B stay A"}));
}

// A node whose components had no handler is passed over, yet a handler added later (even while
// the pair overlaps, even one added by a handler in the middle of a step) hears from then on.
namespace {
class AddsStayer : public engine::Component {
 public:
  AddsStayer(Node* target, Log* log) : target_(target), log_(log) {}
  void OnTriggerEnter(Collider*) override {
    if (target_) target_->AddComponent<OnlyStays>(log_);
    target_ = nullptr;
  }

 private:
  Node* target_;
  Log* log_;
};
}  // namespace

TEST_F(Triggers, ANodeWithoutHandlersHearsOnceOneIsAdded) {
  Node* a = Sphere("A", {0, 0, 0}, 1);
  Node* quiet = world.CreateNode("Q");
  quiet->SetPosition({1, 0, 0});
  quiet->AddComponent<SphereCollider>(1.0f);
  StepOnce();
  for (int i = 0; i < 2; ++i) EXPECT_EQ(StepOnce(), (Log{"A stay Q"})) << "step " << i;
  quiet->AddComponent<OnlyEnters>(&log);
  EXPECT_EQ(StepOnce(), (Log{"A stay Q"})) << "an enter-only handler hears no stay";
  quiet->AddComponent<OnlyStays>(&log);
  EXPECT_EQ(StepOnce(), (Log{"A stay Q", "Q only-stay A"}));

  // Added mid-step by the enter handler of the other side: stays from the next step on.
  Node* late = world.CreateNode("L");
  late->SetPosition({-5, 0, 0});
  late->AddComponent<SphereCollider>(1.0f);
  StepOnce();
  StepOnce();  // L has heard a stay-less step: marked
  a->AddComponent<AddsStayer>(late, &log);
  late->SetPosition({-1.5f, 0, 0});
  StepOnce();
  EXPECT_EQ(StepOnce(), (Log{"A stay Q", "Q only-stay A", "A stay L", "L only-stay A"}));
}

// Two nodes that both turned stays away are not visited at all; once either gains a stay
// handler the pair's stays reach it again, from the next step on.
TEST_F(Triggers, APairNeitherSideHearsComesBackWhenAHandlerIsAdded) {
  auto quiet = [&](const std::string& name, glm::vec3 at) {
    Node* n = world.CreateNode(name);
    n->SetPosition(at);
    n->AddComponent<SphereCollider>(1.0f);
    n->AddComponent<OnlyEnters>(&log);
    return n;
  };
  quiet("P", {0, 0, 0});
  Node* q = quiet("Q", {1, 0, 0});
  EXPECT_EQ(StepOnce(), (Log{"P only-enter Q", "Q only-enter P"}));
  for (int i = 0; i < 2; ++i) EXPECT_EQ(StepOnce(), Log{}) << "step " << i;
  q->AddComponent<OnlyStays>(&log);
  EXPECT_EQ(StepOnce(), (Log{"Q only-stay P"}));
}

// Work hung after each step runs once per key, after the step's last notification, and not in a
// frame that runs no step.
TEST_F(Triggers, AfterEachStepRunsOncePerKeyAfterTheNotifications) {
  Sphere("A", {0, 0, 0}, 1);
  Sphere("B", {1, 0, 0}, 1);
  int first = 0, second = 0;
  physics.AfterEachStep(&first, [&] { log.push_back("after " + std::to_string(log.size())); });
  physics.AfterEachStep(&first, [&] { log.push_back("same key"); });
  physics.AfterEachStep(&second, [&] { log.push_back("second"); });
  EXPECT_EQ(StepOnce(), (Log{"A enter B", "B enter A", "after 2", "second"}));
  EXPECT_EQ(StepOnce(), (Log{"A stay B", "B stay A", "after 2", "second"}));
  log.clear();
  world.Step(Time::fixedDeltaTime / 4);
  EXPECT_EQ(log, Log{});
}

// A deaf pair set aside for the step is heard in that same step once a handler gives one of its
// nodes a stay handler, whether that happens among the enters or among the stays before it.
namespace {
class GivesStayer : public engine::Component {
 public:
  GivesStayer(Node* target, Log* log, bool onStay) : target_(target), log_(log), onStay_(onStay) {}
  void OnTriggerEnter(Collider*) override {
    if (!onStay_) Give();
  }
  void OnTriggerStay(Collider*) override {
    if (onStay_) Give();
  }
  bool armed = false;

 private:
  void Give() {
    if (armed && target_) target_->AddComponent<OnlyStays>(log_);
    if (armed) target_ = nullptr;
  }
  Node* target_;
  Log* log_;
  bool onStay_;
};
}  // namespace

TEST_F(Triggers, ADeafPairIsHeardInTheStepItsNodeGainsAStayHandler) {
  struct Case {
    const char* name;
    bool onStay;
    Log heard;
  };
  const Case cases[] = {
      {"given by an enter", false, {"Q only-stay R"}},
      // G's pair with Q comes first: Q hears its side of it, then the pair Q-R.
      {"given by a stay", true, {"Q only-stay G", "Q only-stay R"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    PhysicsWorld pw(w);
    auto quiet = [&](const std::string& name, glm::vec3 at) {
      Node* n = w.CreateNode(name);
      n->SetPosition(at);
      n->AddComponent<SphereCollider>(1.0f);
      return n;
    };
    Node* giver = quiet("G", {c.onStay ? 1.0f : 50.0f, 0, 0});
    Node* q = quiet("Q", {0, 0, 0});
    quiet("R", {0.5f, 0, 0});
    auto* gives = giver->AddComponent<GivesStayer>(q, &log, c.onStay);
    for (int i = 0; i < 3; ++i) w.Step(Time::fixedDeltaTime);  // Q and R learn they hear no stay
    log.clear();
    gives->armed = true;
    if (!c.onStay) giver->SetPosition({1, 0, 0});
    w.Step(Time::fixedDeltaTime);
    EXPECT_EQ(log, c.heard);
    log.clear();
  }
}

// A component may turn away some events from volumes on some layers: it is not called for them,
// the other components of its node still are, and a node none of whose components hears them
// is passed over until a component that does is added or the component hears again.
namespace {
class Picky : public Recorder {
 public:
  Picky(Log* log, std::uint8_t events, std::uint32_t layers) : Recorder(log) { IgnoreTriggersFrom(events, layers); }
};
}  // namespace

TEST_F(Triggers, ComponentsTurnAwayTheLayersTheyIgnore) {
  constexpr int kDebris = 23;
  Node* a = world.CreateNode("A");
  a->AddComponent<SphereCollider>(1.0f);
  auto* picky = a->AddComponent<Picky>(&log, engine::Component::kTriggerStay | engine::Component::kTriggerExit,
                                       engine::Layers::Bit(kDebris));
  Node* b = Sphere("B", {1, 0, 0}, 1);
  b->GetComponent<SphereCollider>()->SetCollisionLayer(kDebris);
  Sphere("C", {-1.5f, 0, 0}, 1);
  EXPECT_EQ(StepOnce(), (Log{"A enter B", "B enter A", "A enter C", "C enter A"}));
  for (int i = 0; i < 2; ++i) EXPECT_EQ(StepOnce(), (Log{"B stay A", "A stay C", "C stay A"})) << "step " << i;
  b->SetPosition({5, 0, 0});
  EXPECT_EQ(StepOnce(), (Log{"B exit A", "A stay C", "C stay A"}));
  b->SetPosition({1, 0, 0});
  EXPECT_EQ(StepOnce(), (Log{"A enter B", "B enter A", "A stay C", "C stay A"}));
  EXPECT_EQ(StepOnce(), (Log{"B stay A", "A stay C", "C stay A"}));

  // The pair of A and B is set aside for A once A learned to turn B away: a component added to A
  // hears B again at once, and the picky one still does not.
  a->AddComponent<OnlyStays>(&log);
  EXPECT_EQ(StepOnce(), (Log{"A only-stay B", "B stay A", "A stay C", "A only-stay C", "C stay A"}));

  // Heard in full again: stays and the leave from B reach the picky one too.
  picky->IgnoreTriggersFrom(0, 0);
  EXPECT_EQ(StepOnce(), (Log{"A stay B", "A only-stay B", "B stay A", "A stay C", "A only-stay C", "C stay A"}));
  b->SetPosition({5, 0, 0});
  EXPECT_EQ(StepOnce(), (Log{"A exit B", "B exit A", "A stay C", "A only-stay C", "C stay A"}));
}

namespace {
std::string Named(char prefix, int i) {
  std::string name(1, prefix);
  return name += std::to_string(i);
}

// Long logs print cut short: where they part is what tells.
std::string FirstDifference(const Log& got, const Log& want) {
  for (std::size_t i = 0; i < std::max(got.size(), want.size()); ++i)
    if (i >= got.size() || i >= want.size() || got[i] != want[i])
      return (testing::Message() << "line " << i << ": got \"" << (i < got.size() ? got[i] : "") << "\", want \""
                                 << (i < want.size() ? want[i] : "") << "\"")
          .GetString();
  return "";
}
}  // namespace

// Fields (volumes large enough to be met through the grid cells they cover) keep their pairs
// from step to step. Volumes in and around them move, are destroyed between steps and made anew,
// a field shrinks to a small volume and grows back, one is switched off and on, one is destroyed
// and another made: every step reports exactly the leaves, enters and stays that the overlaps
// found one by one give, in key order, and a destroyed volume's leaves come at once.
TEST(BroadPhase, FieldPairsFollowTheirVolumesFromStepToStep) {
  Time::Reset();
  World world;
  PhysicsWorld physics(world);
  Log log;
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> unit(-1, 1);
  std::vector<Collider*> all;
  std::set<const Collider*> deaf;  // to stays
  int made = 0;
  // Two fields and every other small volume turn stays away, so that only some pairs are heard.
  auto add = [&](const std::string& name, glm::vec3 at, float radius, bool hearsStays) {
    Node* n = world.CreateNode(name);
    n->SetPosition(at);
    all.push_back(n->AddComponent<SphereCollider>(radius));
    if (hearsStays) {
      n->AddComponent<Recorder>(&log);
    } else {
      n->AddComponent<Picky>(&log, engine::Component::kTriggerStay, ~0u);
      deaf.insert(all.back());
    }
    return all.back();
  };
  auto small = [&] {
    const int i = made++;
    add(Named('S', i), glm::vec3(unit(rng) * 20, unit(rng) * 0.5f, unit(rng) * 20), 0.3f, i % 2 == 0);
  };
  for (int f = 0; f < 3; ++f) add(Named('F', f), glm::vec3(unit(rng) * 10, 0, unit(rng) * 10), 8, f == 1);
  for (int i = 0; i < 200; ++i) small();

  using Key = std::uint64_t;
  auto keyOf = [](const Collider* a, const Collider* b) {
    const Key lo = std::min(a->serial(), b->serial()), hi = std::max(a->serial(), b->serial());
    return lo << 32 | hi;
  };
  struct Touch {
    Collider* lo;
    Collider* hi;
  };
  auto touching = [&] {
    std::map<Key, Touch> now;
    for (std::size_t i = 0; i < all.size(); ++i)
      for (std::size_t j = i + 1; j < all.size(); ++j)
        if (all[i]->IsLive() && all[j]->IsLive() && all[i]->Overlaps(*all[j])) {
          Collider *a = all[i], *b = all[j];
          if (a->serial() > b->serial()) std::swap(a, b);
          now[keyOf(a, b)] = {a, b};
        }
    return now;
  };
  auto name = [](const Collider* c) { return c->node()->name(); };
  auto hearsStays = [&](const Collider* c) { return !deaf.count(c); };
  std::map<Key, Touch> was;
  auto SphereOf = [](Collider* c) { return static_cast<SphereCollider*>(c); };
  Collider* const shrinking = all[0];
  Collider* const blinking = all[1];

  // Destroyed between steps: the sides it touched hear it leave at once.
  auto destroy = [&](Collider* gone) {
    log.clear();
    Log expected;
    for (auto it = was.begin(); it != was.end();)
      if (it->second.lo == gone || it->second.hi == gone) {
        expected.push_back(name(it->second.lo == gone ? it->second.hi : it->second.lo) + " exit " + name(gone));
        it = was.erase(it);
      } else {
        ++it;
      }
    std::erase(all, gone);
    deaf.erase(gone);  // a volume made later may take its place in memory
    gone->node()->Destroy();
    world.FlushDestroyed();
    EXPECT_EQ(log, expected);
  };

  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    for (int k = 0; k < 6; ++k) destroy(all[3 + std::size_t(rng() % (all.size() - 3))]);
    if (round == 6) {  // a field goes, just after a volume inside it, and another comes
      Collider* field = all[2];
      const auto inside = std::find_if(was.begin(), was.end(), [&](const auto& p) { return p.second.lo == field; });
      ASSERT_NE(inside, was.end());
      destroy(inside->second.hi);
      destroy(field);
      add("F3", glm::vec3(unit(rng) * 10, 0, unit(rng) * 10), 8, false);
    }
    for (int k = 0; k < 6; ++k) small();
    for (Collider* c : all)
      if (c->node()->name()[0] == 'S') c->node()->Translate(glm::vec3(unit(rng), 0, unit(rng)) * 1.5f);
    SphereOf(shrinking)->SetRadius(round % 3 == 2 ? 0.5f : 8.0f);
    blinking->SetEnabled(round % 4 != 3);

    log.clear();
    world.Step(Time::fixedDeltaTime);
    const std::map<Key, Touch> now = touching();
    Log expected;
    for (const auto& [key, t] : was)
      if (!now.count(key)) {
        expected.push_back(name(t.lo) + " exit " + name(t.hi));
        expected.push_back(name(t.hi) + " exit " + name(t.lo));
      }
    for (const auto& [key, t] : now)
      if (!was.count(key)) {
        expected.push_back(name(t.lo) + " enter " + name(t.hi));
        expected.push_back(name(t.hi) + " enter " + name(t.lo));
      }
    for (const auto& [key, t] : now)
      if (was.count(key)) {
        if (hearsStays(t.lo)) expected.push_back(name(t.lo) + " stay " + name(t.hi));
        if (hearsStays(t.hi)) expected.push_back(name(t.hi) + " stay " + name(t.lo));
      }
    ASSERT_EQ(log, expected) << FirstDifference(log, expected);
    EXPECT_EQ(physics.pairCount(), now.size());
    for (const auto& [key, t] : now) ASSERT_TRUE(physics.AreTouching(t.lo, t.hi)) << name(t.lo) << " " << name(t.hi);
    for (Collider* field : {all[0], all[1]})
      for (Collider* c : all)
        if (c != field && !now.count(keyOf(field, c))) {
          ASSERT_FALSE(physics.AreTouching(field, c)) << name(field) << " " << name(c);
        }
    was = now;
  }
}

// A volume inside a field destroyed by a handler in the middle of a step leaves the field at
// once; at the next step the field's other pairs are as they were, with no leave or enter.
TEST_F(Triggers, AFieldKeepsItsPairsWhenAVolumeInItIsDestroyedMidStep) {
  Node* field = world.CreateNode("F");
  field->AddComponent<SphereCollider>(10.0f);
  field->AddComponent<Picky>(&log, engine::Component::kTriggerStay, ~0u);
  // Quiet debris fills the field, so that it covers many grid cells.
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> unit(-1, 1);
  for (int i = 0; i < 80; ++i) {
    Node* q = world.CreateNode(Named('Q', i));
    q->SetPosition(glm::vec3(unit(rng) * 6, 0, unit(rng) * 6));
    q->AddComponent<SphereCollider>(0.2f);
  }
  Node* x = Sphere("X", {30, 0, 0}, 0.2f);
  x->AddComponent<CBreaker>(true);
  Sphere("C", {2, 0, 7}, 0.2f);
  Node* z = Sphere("Z", {-2, 0, 7}, 0.2f);
  StepOnce();
  EXPECT_EQ(StepOnce(), (Log{"C stay F", "Z stay F"}));
  x->SetPosition({5, 0, 7});
  EXPECT_EQ(StepOnce(), (Log{"F enter X", "X enter F", "F exit C", "Z stay F"}));
  EXPECT_EQ(StepOnce(), (Log{"X stay F", "Z stay F"}));
  EXPECT_TRUE(physics.AreTouching(field->GetComponent<SphereCollider>(), z->GetComponent<SphereCollider>()));
  z->SetPosition({-2, 0, 30});
  EXPECT_EQ(StepOnce(), (Log{"F exit Z", "Z exit F", "X stay F"}));
}
