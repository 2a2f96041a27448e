#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/World.h"
#include "engine/gfx/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;
using namespace engine::gfx;

namespace {

class ParticleTest : public ::testing::Test {
 protected:
  ParticleSystem* Make(glm::vec3 at = {0, 0, 0}) {
    Node* n = world_.CreateNode("ps");
    n->SetLocalPosition(at);
    auto* ps = n->AddComponent<ParticleSystem>();
    ps->emission.rateOverTime = 0;
    ps->Play();
    return ps;
  }
  // Long-lived particles leaving the origin at unit speed on a flat ring, in world space.
  ParticleSystem* Ring() {
    auto* ps = Make({0, 0, 0});
    ps->main.simulationSpace = ParticleSystem::Space::World;
    ps->main.startLifetime = MinMaxCurve(100.0f);
    ps->main.startSpeed = MinMaxCurve(1.0f);
    ps->shape.type = ParticleSystem::ShapeType::Circle;
    ps->shape.radius = 0.01f;
    return ps;
  }
  World world_;
};

TEST_F(ParticleTest, BurstsRateAndMaximumCount) {
  auto* ps = Make();
  ps->main.duration = 1.0f;
  ps->main.loop = true;
  ps->main.startLifetime = MinMaxCurve(10.0f);
  ps->main.maxParticles = 50;
  ps->emission.bursts = {{0.0f, 20}, {0.5f, 5}};
  ps->emission.rateOverTime = 10;
  ps->Simulate(0.25f);
  EXPECT_EQ(ps->particleCount(), 20 + 2);  // burst at 0, 2.5 from the rate
  ps->Simulate(0.5f);
  EXPECT_EQ(ps->particleCount(), 20 + 5 + 7);
  ps->Simulate(0.3f);  // a new cycle: the burst at 0 comes again, capped at 50
  EXPECT_EQ(ps->particleCount(), 50);
}

TEST_F(ParticleTest, StopAndHasStopped) {
  auto* ps = Make();
  ps->main.loop = false;
  ps->main.duration = 0.5f;
  ps->main.startLifetime = MinMaxCurve(1.0f);
  ps->emission.bursts = {{0.0f, 10}};
  ps->Simulate(0.1f);
  EXPECT_EQ(ps->particleCount(), 10);
  EXPECT_FALSE(ps->isStopped());
  ps->Simulate(0.5f);  // duration over: no more emission, particles still alive
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_FALSE(ps->isStopped());
  ps->Simulate(0.6f);  // lifetime over
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isStopped());
  ps->Play();  // plays again from the start
  ps->Simulate(0.01f);
  EXPECT_EQ(ps->particleCount(), 10);
  ps->Stop(true);
  EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleTest, StartSizeModesColourGradientAndForce) {
  auto* ps = Make();
  ps->main.startLifetime = MinMaxCurve(2.0f);
  ps->main.startSpeed = MinMaxCurve(0.0f);
  ps->main.startSize = MinMaxCurve(0.5f, 0.7f);
  ps->shape.type = ParticleSystem::ShapeType::Point;
  ps->forceOverLifetime.enabled = true;
  ps->forceOverLifetime.y = MinMaxCurve(-2.0f);
  ps->Emit(200);
  float lo = 1e9f, hi = -1e9f;
  for (const auto& p : ps->particles()) {
    lo = std::min(lo, p.size);
    hi = std::max(hi, p.size);
  }
  EXPECT_GE(lo, 0.5f);
  EXPECT_LE(hi, 0.7f);
  EXPECT_GT(hi - lo, 0.1f) << "two constants: random between them";
  // Constant mode uses the maximum constant.
  MinMaxCurve c(0.9f);
  c.constantMin = 0.1f;
  EXPECT_FLOAT_EQ(c.Evaluate(0.0f), 0.9f);
  // Force: after 1 s at -2/s^2 from rest, v = -2 and y = -1 (small steps).
  for (int i = 0; i < 100; ++i) ps->Simulate(0.01f);
  EXPECT_NEAR(ps->particles()[0].velocity.y, -2.0f, 1e-3);
  EXPECT_NEAR(ps->particles()[0].position.y, -1.0f, 0.03f);

  Gradient g;
  g.colorKeys = {{Color(1, 0, 0), 0.0f}, {Color(0, 1, 0), 0.5f}, {Color(0, 0, 1), 1.0f}};
  g.alphaKeys = {{1.0f, 0.0f}, {0.0f, 1.0f}};
  struct Case {
    float t;
    Color want;
  };
  for (const Case& k : {Case{0, Color(1, 0, 0, 1)}, Case{0.25f, Color(0.5f, 0.5f, 0, 0.75f)},
                        Case{0.5f, Color(0, 1, 0, 0.5f)}, Case{1, Color(0, 0, 1, 0)}, Case{2, Color(0, 0, 1, 0)}}) {
    Color c2 = g.Evaluate(k.t);
    EXPECT_NEAR(c2.r, k.want.r, 1e-5) << k.t;
    EXPECT_NEAR(c2.g, k.want.g, 1e-5) << k.t;
    EXPECT_NEAR(c2.b, k.want.b, 1e-5) << k.t;
    EXPECT_NEAR(c2.a, k.want.a, 1e-5) << k.t;
  }
}

TEST_F(ParticleTest, PlayOnAwakeWaitsForTheFirstFrameAndReplaysWhenSwitchedBackOn) {
  Node* n = world_.CreateNode("fx");
  auto* ps = n->AddComponent<ParticleSystem>();
  auto* quiet = world_.CreateNode("quiet")->AddComponent<ParticleSystem>();
  quiet->main.playOnAwake = false;  // set after adding, as templates do
  EXPECT_FALSE(ps->isPlaying());
  world_.Step(0.02f);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_FALSE(quiet->isPlaying());
  EXPECT_EQ(quiet->particleCount(), 0);
  ps->Emit(5);
  n->SetActive(false);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  n->SetActive(true);
  EXPECT_TRUE(ps->isPlaying());
}

TEST_F(ParticleTest, EmissionShapes) {
  struct Case {
    ParticleSystem::ShapeType type;
    float thickness;
  };
  for (Case c : {Case{ParticleSystem::ShapeType::Sphere, 0.0f}, Case{ParticleSystem::ShapeType::Circle, 0.0f},
                 Case{ParticleSystem::ShapeType::Donut, 0.0f}}) {
    auto* ps = Make();
    ps->shape.type = c.type;
    ps->shape.radius = 2.0f;
    ps->shape.donutRadius = 0.5f;
    ps->shape.radiusThickness = c.thickness;
    ps->Emit(100);
    for (const auto& p : ps->particles()) {
      if (c.type == ParticleSystem::ShapeType::Sphere) {
        EXPECT_NEAR(glm::length(p.position), 2.0f, 1e-4);
      } else if (c.type == ParticleSystem::ShapeType::Circle) {
        EXPECT_NEAR(glm::length(p.position), 2.0f, 1e-4);
        EXPECT_FLOAT_EQ(p.position.y, 0.0f);
      } else {
        // On the tube surface: 0.5 from the ring of radius 2 in the x-z plane.
        glm::vec3 q(p.position.x, 0, p.position.z);
        glm::vec3 onRing = glm::normalize(q) * 2.0f;
        EXPECT_NEAR(glm::distance(p.position, onRing), 0.5f, 1e-4);
      }
    }
  }
}

// Emission directions cover their shape evenly: a sphere's each eighth (by the signs of x, y, z)
// and a circle's each eighth of the turn get their share of a large burst, within five standard
// deviations, and the directions average out to nothing.
TEST_F(ParticleTest, EmissionDirectionsAreSpreadEvenly) {
  constexpr int kCount = 40000;
  for (auto type : {ParticleSystem::ShapeType::Sphere, ParticleSystem::ShapeType::Circle}) {
    const bool sphere = type == ParticleSystem::ShapeType::Sphere;
    SCOPED_TRACE(sphere ? "sphere" : "circle");
    auto* ps = Make();
    ps->main.maxParticles = kCount;
    ps->main.startSpeed = MinMaxCurve(1.0f);
    ps->main.startLifetime = MinMaxCurve(10.0f);
    ps->shape.type = type;
    ps->shape.radiusThickness = 0;
    ps->SetRandomSeed(77);
    ps->Emit(kCount);
    int bins[8] = {};
    glm::dvec3 sum(0.0);
    for (const auto& p : ps->particles()) {
      const glm::vec3 d = p.velocity;
      ASSERT_NEAR(glm::length(d), 1.0f, 1e-5f);
      int bin;
      if (sphere) {
        bin = (d.x < 0 ? 1 : 0) | (d.y < 0 ? 2 : 0) | (d.z < 0 ? 4 : 0);
      } else {
        ASSERT_EQ(d.y, 0.0f);
        const double turn = std::atan2(static_cast<double>(d.x), static_cast<double>(d.z)) / (2 * M_PI);
        bin = static_cast<int>(std::floor((turn < 0 ? turn + 1 : turn) * 8)) & 7;
      }
      ++bins[bin];
      sum += glm::dvec3(d);
    }
    const double share = kCount / 8.0, sigma = std::sqrt(kCount * (1.0 / 8) * (7.0 / 8));
    for (int b = 0; b < 8; ++b) EXPECT_NEAR(bins[b], share, 5 * sigma) << "eighth " << b;
    // Each component's mean has a standard deviation under 1/sqrt(count) = 0.005.
    EXPECT_LT(glm::length(sum / static_cast<double>(kCount)), 0.025);
    ps->node()->Destroy();
    world_.FlushDestroyed();
  }
}

TEST_F(ParticleTest, TriggerVolumeTakesParticlesThatReachIt) {
  auto* ps = Ring();
  // A physics sphere volume at +x 3 (radius 1), and a plain sphere of our own at -x 3.
  Node* target = world_.CreateNode("target");
  target->SetLocalPosition({3, 0, 0});
  auto* col = target->AddComponent<physics::SphereCollider>(1.0f);
  Node* other = world_.CreateNode("other");
  other->SetLocalPosition({-3, 0, 0});
  ps->trigger.enabled = true;
  ps->trigger.colliders.push_back(col);
  ps->trigger.spheres.push_back({other, 1.0f});
  int reported = 0;
  ps->trigger.onTaken = [&](int n) { reported += n; };
  ps->Emit(360);
  for (int i = 0; i < 300; ++i) ps->Simulate(0.01f);  // out to radius 3
  // Particles heading within asin(1/3) of +x or -x met a volume; the others fly on.
  EXPECT_EQ(ps->takenCount(), reported);
  EXPECT_GT(reported, 60);
  EXPECT_LT(reported, 200);
  EXPECT_EQ(ps->particleCount() + reported, 360);
  for (const auto& p : ps->particles()) {
    EXPECT_GT(glm::distance(p.position, glm::vec3(3, 0, 0)), 1.0f);
    EXPECT_GT(glm::distance(p.position, glm::vec3(-3, 0, 0)), 1.0f);
  }
  // A volume switched off takes nothing.
  col->SetEnabled(false);
  other->SetActive(false);
  int before = ps->takenCount();
  ps->Emit(50);
  for (int i = 0; i < 300; ++i) ps->Simulate(0.01f);
  EXPECT_EQ(ps->takenCount(), before);
}

// Particles kept in the node's space meet a volume where the node's matrix puts them: the ring
// lies in the node's x-z plane, turned up into world x-y, and the lone sphere waits at world +y.
TEST_F(ParticleTest, LocalParticlesMeetAVolumeInTheWorld) {
  auto* ps = Ring();
  ps->main.simulationSpace = ParticleSystem::Space::Local;
  ps->node()->SetLocalPosition({5, 0, 0});
  ps->node()->SetLocalEulerAngles({90, 0, 0});
  Node* target = world_.CreateNode("target");
  target->SetLocalPosition(ps->node()->TransformPoint({0, 0, 3}));
  ps->trigger.enabled = true;
  ps->trigger.spheres.push_back({target, 1.0f});
  ps->Emit(360);
  for (int i = 0; i < 300; ++i) ps->Simulate(0.01f);
  EXPECT_GT(ps->takenCount(), 20);
  EXPECT_LT(ps->takenCount(), 100);
  EXPECT_EQ(ps->particleCount() + ps->takenCount(), 360);
  for (const auto& p : ps->particles())
    EXPECT_GT(glm::distance(ps->node()->TransformPoint(p.position), target->Position()), 1.0f);
}

// Volumes are where they stand at each step: a box takes what flies into it, and a volume that
// moves onto the particles' path between steps takes them there.
TEST_F(ParticleTest, TriggerVolumesAreTakenWhereTheyStandAtEachStep) {
  auto* ps = Ring();
  Node* box = world_.CreateNode("box");
  box->SetLocalPosition({0, 0, 50});  // far away at first
  auto* col = box->AddComponent<physics::BoxCollider>(glm::vec3(1.0f));
  ps->trigger.enabled = true;
  ps->trigger.colliders.push_back(col);
  ps->Emit(100);
  for (int i = 0; i < 100; ++i) ps->Simulate(0.01f);  // out to radius 1
  EXPECT_EQ(ps->takenCount(), 0);
  // The unit box now sits across the ring at radius 2 on +z: the particles heading for it stop
  // inside it, the others fly on.
  box->SetLocalPosition({0, 0, 2});
  for (int i = 0; i < 150; ++i) ps->Simulate(0.01f);
  EXPECT_GT(ps->takenCount(), 0);
  EXPECT_LT(ps->takenCount(), 50);
  EXPECT_EQ(ps->particleCount() + ps->takenCount(), 100);
  for (const auto& p : ps->particles())
    EXPECT_FALSE(std::abs(p.position.x) <= 0.5f && std::abs(p.position.y) <= 0.5f && std::abs(p.position.z - 2) <= 0.5f);
}

// Force, spin and a trigger volume each change the step; every mix must move, turn and take the
// particles as each setting alone would. One particle leaves the node straight up (no shape), at
// unit speed or from rest under a force; a volume waits on its way at y 1..2.
// Plain particles are not moved step by step: whether or not they are read between steps, each
// keeps its own age, dies on the step its lifetime runs out, and stands where it flew to.
TEST_F(ParticleTest, PlainParticlesAgeAndMoveAsIfStepped) {
  for (bool readEachStep : {false, true}) {
    SCOPED_TRACE(readEachStep ? "read each step" : "read at the end");
    auto* ps = Make();
    ps->main.simulationSpace = ParticleSystem::Space::World;
    ps->main.startSpeed = MinMaxCurve(1.0f);
    ps->shape.enabled = false;  // straight up
    struct Step {
      float emitLifetime;  // 0: no emission before the step
      bool force;
      int count;           // alive after the step
    };
    const Step steps[] = {
        {0.25f, false, 1}, {0, false, 1}, {0.45f, false, 1},  // the first dies on its third step
        {10.0f, false, 2}, {0, false, 2}, {0, false, 2},      // the second on its fifth
        {0, false, 1},     {0, true, 1},  {0, true, 1},
    };
    for (const Step& s : steps) {
      if (s.emitLifetime > 0) {
        ps->main.startLifetime = MinMaxCurve(s.emitLifetime);
        ps->Emit(1);
      }
      ps->forceOverLifetime.enabled = s.force;
      ps->forceOverLifetime.y = MinMaxCurve(-10.0f);
      ps->Simulate(0.1f);
      EXPECT_EQ(ps->particleCount(), s.count);
      if (readEachStep) {
        EXPECT_FALSE(ps->particles().empty());
      }
    }
    // The last one: four plain steps at unit speed to 0.4, then speed 0 and -1 under the force.
    ASSERT_EQ(ps->particleCount(), 1);
    const auto& p = ps->particles()[0];
    EXPECT_NEAR(p.age, 0.6f, 1e-5);
    EXPECT_NEAR(p.velocity.y, -1.0f, 1e-5);
    EXPECT_NEAR(p.position.y, 0.3f, 1e-5);
    EXPECT_FLOAT_EQ(p.position.x, 0.0f);
    ps->node()->Destroy();
    world_.FlushDestroyed();
  }
}

TEST_F(ParticleTest, ForceSpinAndTriggerTogetherAndApart) {
  for (bool force : {false, true})
    for (bool spin : {false, true})
      for (bool trigger : {false, true})
        for (bool local : {false, true}) {
          SCOPED_TRACE(testing::Message() << "force " << force << " spin " << spin << " trigger " << trigger
                                          << " local " << local);
          auto* ps = Make({5, 0, 0});  // local particles meet the volume where they stand in the world
          ps->main.simulationSpace = local ? ParticleSystem::Space::Local : ParticleSystem::Space::World;
          ps->main.startLifetime = MinMaxCurve(100.0f);
          ps->main.startSpeed = MinMaxCurve(force ? 0.0f : 1.0f);
          ps->main.startRotation = MinMaxCurve(10.0f);
          ps->shape.enabled = false;
          ps->forceOverLifetime.enabled = force;
          ps->forceOverLifetime.y = MinMaxCurve(2.0f);
          ps->forceOverLifetime.space = ps->main.simulationSpace;
          ps->rotationOverLifetime.enabled = spin;
          ps->rotationOverLifetime.angularVelocity = 90.0f;
          Node* volume = world_.CreateNode("volume");
          volume->SetLocalPosition({5, 1.5f, 0});
          ps->trigger.enabled = trigger;
          ps->trigger.spheres.push_back({volume, 0.5f});
          ps->Emit(1);
          for (int i = 0; i < 50; ++i) ps->Simulate(0.01f);
          ASSERT_EQ(ps->particleCount(), 1) << "short of the volume";
          const auto& p = ps->particles()[0];
          EXPECT_NEAR(p.age, 0.5f, 1e-4);
          EXPECT_NEAR(p.velocity.y, 1.0f, 1e-4);  // 2/s^2 for 0.5 s, or unit speed all along
          EXPECT_NEAR(p.rotation, spin ? 55.0f : 10.0f, 1e-3);
          EXPECT_NEAR(p.position.y, force ? 0.255f : 0.5f, 1e-3);
          EXPECT_NEAR(p.position.x, local ? 0.0f : 5.0f, 1e-4);
          for (int i = 0; i < 150; ++i) ps->Simulate(0.01f);  // by now past y 2 either way
          EXPECT_EQ(ps->takenCount(), trigger ? 1 : 0);
          EXPECT_EQ(ps->particleCount(), trigger ? 0 : 1);
          ps->node()->Destroy();
          volume->Destroy();
          world_.FlushDestroyed();
        }
}


// A burst with lifetimes spread over the steps loses its particles one or a few at a time, from
// anywhere in the store: each step, the survivors must be exactly those whose life is not yet
// over, and every one of them (those moved into a freed place too) aged and moved by every step.
// Plain steps, steps under a force, with a trigger volume out of reach, and plain steps with
// one in three against a volume on the way, that takes some from the middle of the store (each
// kind of step keeps the store in its own way).
TEST_F(ParticleTest, DyingParticlesLeaveTheOthersSteppedAndWhole) {
  enum class Kind { Plain, Forced, Trigger, Mixed };
  for (Kind kind : {Kind::Plain, Kind::Forced, Kind::Trigger, Kind::Mixed}) {
    SCOPED_TRACE(static_cast<int>(kind));
    auto* ps = Ring();
    ps->main.startLifetime = MinMaxCurve(0.05f, 1.0f);
    ps->shape.radiusThickness = 0;  // all start on the ring
    ps->forceOverLifetime.enabled = kind == Kind::Forced;
    ps->forceOverLifetime.y = MinMaxCurve(1.0f);
    ps->forceOverLifetime.space = ParticleSystem::Space::World;
    Node* far = world_.CreateNode("far");
    far->SetLocalPosition(kind == Kind::Mixed ? glm::vec3(0.4f, 0, 0) : glm::vec3(0, 100, 0));
    ps->trigger.enabled = kind == Kind::Trigger;
    ps->trigger.spheres.push_back({far, kind == Kind::Mixed ? 0.15f : 1.0f});
    ps->Emit(200);
    std::vector<float> lives;
    for (const auto& p : ps->particles()) lives.push_back(p.lifetime);
    const float dt = 0.02f;
    float age = 0;  // summed as the particles' own ages are
    for (int step = 1; step <= 60; ++step) {
      if (kind == Kind::Mixed) ps->trigger.enabled = step % 3 == 0;
      ps->Simulate(dt);
      age += dt;
      std::vector<float> want, got;
      for (float l : lives)
        if (l > age) want.push_back(l);
      for (const auto& p : ps->particles()) {
        got.push_back(p.lifetime);
        ASSERT_NEAR(p.age, age, 1e-4f) << "step " << step;
        // Out from the centre at unit speed; a force of 1 upwards adds its own climb.
        const float out = glm::length(glm::vec2(p.position.x, p.position.z));
        ASSERT_NEAR(out, 0.01f + age, 1e-3f) << "step " << step;
        ASSERT_NEAR(p.position.y, kind == Kind::Forced ? 0.5f * age * (age + dt) : 0.0f, 1e-3f) << "step " << step;
      }
      std::sort(want.begin(), want.end());
      std::sort(got.begin(), got.end());
      if (kind == Kind::Mixed) {  // less those taken
        ASSERT_TRUE(std::includes(want.begin(), want.end(), got.begin(), got.end())) << "step " << step;
      } else {
        ASSERT_EQ(got, want) << "step " << step;
      }
    }
    EXPECT_EQ(ps->particleCount(), 0);
    if (kind == Kind::Mixed) {
      EXPECT_GT(ps->takenCount(), 5);
    } else {
      EXPECT_EQ(ps->takenCount(), 0);
    }
    ps->node()->Destroy();
    far->Destroy();
    world_.FlushDestroyed();
  }
}

// World-space particles start where the emitter stands: a moved emitter's are shifted by exactly
// its position, a turned one's positions and velocities are turned with it; the same seed gives
// the same particles, and a burst larger than the room left is cut to it.
TEST_F(ParticleTest, WorldSpaceBurstsFollowTheEmittersMatrix) {
  auto burst = [&](glm::vec3 at, glm::vec3 euler) {
    auto* ps = Make(at);
    ps->node()->SetLocalEulerAngles(euler);
    ps->main.simulationSpace = ParticleSystem::Space::World;
    ps->main.startLifetime = MinMaxCurve(5.0f);
    ps->main.startSpeed = MinMaxCurve(1.0f, 2.0f);
    ps->main.maxParticles = 30;
    ps->shape.type = ParticleSystem::ShapeType::Sphere;
    ps->shape.radius = 0.5f;
    ps->SetRandomSeed(99);
    ps->Emit(20);
    ps->Emit(20);
    return ps->particles();
  };
  const auto home = burst({0, 0, 0}, {0, 0, 0});
  ASSERT_EQ(home.size(), 30u);
  const glm::vec3 at(3.5f, -2.0f, 7.25f);
  const auto moved = burst(at, {0, 0, 0});
  const auto turned = burst(at, {0, 90, 0});
  ASSERT_EQ(moved.size(), 30u);
  ASSERT_EQ(turned.size(), 30u);
  for (std::size_t i = 0; i < home.size(); ++i) {
    EXPECT_EQ(moved[i].position, home[i].position + at) << i;
    EXPECT_EQ(moved[i].velocity, home[i].velocity) << i;
    EXPECT_EQ(moved[i].lifetime, home[i].lifetime) << i;
    const glm::vec3 p = home[i].position, v = home[i].velocity;
    // A quarter turn about y takes x to -z and z to x.
    EXPECT_NEAR(glm::distance(turned[i].position, at + glm::vec3(p.z, p.y, -p.x)), 0.0f, 1e-5f) << i;
    EXPECT_NEAR(glm::distance(turned[i].velocity, glm::vec3(v.z, v.y, -v.x)), 0.0f, 1e-5f) << i;
  }
}

}  // namespace
