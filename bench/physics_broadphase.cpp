// One physics step over many moving trigger volumes: the goal is 2,000 moving spheres in at most
// 1 ms per step.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/Node.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

namespace {

// Counts notifications so the delivery is part of what is measured.
class Counter : public engine::Component {
 public:
  void OnTriggerEnter(engine::physics::Collider*) override { ++count; }
  void OnTriggerStay(engine::physics::Collider*) override { ++count; }
  void OnTriggerExit(engine::physics::Collider*) override { ++count; }
  long count = 0;
};

struct Scene {
  engine::World world;
  engine::physics::PhysicsWorld physics{world};
  std::vector<engine::Node*> nodes;
  std::vector<glm::vec3> velocity;

  // Volumes on a flat disc of the given half width, like systems in the galaxy plane; a tenth
  // of them are large fields around bodies.
  Scene(int count, float halfWidth_, int boxEvery) : halfWidth(halfWidth_) {
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> pos(-halfWidth, halfWidth), flat(-2, 2), small(0.2f, 1.5f), speed(-0.1f, 0.1f);
    for (int i = 0; i < count; ++i) {
      engine::Node* n = world.CreateNode("v");
      n->SetPosition({pos(rng), flat(rng), pos(rng)});
      if (boxEvery && i % boxEvery == 0) {
        n->SetEulerAngles({pos(rng), pos(rng), pos(rng)});
        n->AddComponent<engine::physics::BoxCollider>(glm::vec3(small(rng), small(rng), small(rng)) * 2.0f);
      } else {
        n->AddComponent<engine::physics::SphereCollider>(i % 10 == 0 ? small(rng) * 4 : small(rng));
      }
      n->AddComponent<Counter>();
      nodes.push_back(n);
      velocity.push_back({speed(rng), 0, speed(rng)});
    }
  }
  // Every volume moves each step and turns back at the edge, so the crowd stays as dense.
  void Move() {
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      glm::vec3 p = nodes[i]->Position() + velocity[i];
      for (int a : {0, 2})
        if (std::abs(p[a]) > halfWidth) velocity[i][a] = -velocity[i][a];
      nodes[i]->SetPosition(p);
    }
  }
  float halfWidth;
};

// Moving the nodes and stepping, as a frame does.
void BM_MovingSpheres(benchmark::State& state) {
  Scene scene(int(state.range(0)), float(state.range(1)), 0);
  for (auto _ : state) {
    scene.Move();
    scene.physics.Step();
  }
  state.counters["pairs"] = double(scene.physics.pairCount());
}
BENCHMARK(BM_MovingSpheres)->Args({2000, 150})->Args({2000, 60})->Unit(benchmark::kMicrosecond);

// The physics step alone (the nodes move outside the timing).
void BM_StepOnly(benchmark::State& state) {
  Scene scene(int(state.range(0)), float(state.range(1)), int(state.range(2)));
  for (auto _ : state) {
    state.PauseTiming();
    scene.Move();
    state.ResumeTiming();
    scene.physics.Step();
  }
  state.counters["pairs"] = double(scene.physics.pairCount());
}
BENCHMARK(BM_StepOnly)
    ->Args({2000, 150, 0})
    ->Args({2000, 60, 0})
    ->Args({2000, 150, 5})
    ->Args({10000, 300, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
