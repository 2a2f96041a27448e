/*
 * Measures what the engine spends on ten thousand small components when it broadcasts a message,
 * resumes sequences or calls updates. Each benchmark fills its own world before the timed loop, so
 * setup is not counted. The components do next to nothing themselves, which leaves mostly the
 * engine's overhead in the figures.
 */
#include <benchmark/benchmark.h>

#include "engine/World.h"

using namespace engine;

namespace {

struct Listener : Component {
  int heard = 0;
  void Awake() override { OnMessage("Tick", &Listener::Tick); }
  void Tick() { ++heard; }
};

struct Spinner : Component {
  float angle = 0;
  void Update() override { angle += 90.0f * Time::deltaTime; }
};

struct Waiter : Component {
  int ticks = 0;
  // Never finishes: each resume adds one tick and suspends again, so all the sequences stay alive
  // for every measured step.
  Sequence Loop() {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  }
};

// A tree ten wide at each level, 10,000 nodes, one listener each.
void BuildTree(World& w, Node* parent, int& budget) {
  // Fills breadth first until the budget runs out. With 10,000 the levels hold 10, 100, 1,000 and
  // the remaining 8,890 nodes.
  std::vector<Node*> level{parent};
  while (budget > 0) {
    std::vector<Node*> next;
    for (Node* p : level)
      for (int i = 0; i < 10 && budget > 0; ++i, --budget) {
        Node* n = w.CreateNode("n", p);
        n->AddComponent<Listener>();
        next.push_back(n);
      }
    level = std::move(next);
  }
}

void BM_Broadcast10k(benchmark::State& state) {
  World w;
  Node* root = w.CreateNode("root");
  int budget = 10000;
  BuildTree(w, root, budget);
  for (auto _ : state) root->BroadcastMessage("Tick");
  benchmark::DoNotOptimize(root->child(0)->GetComponent<Listener>()->heard);
}
BENCHMARK(BM_Broadcast10k)->Unit(benchmark::kMicrosecond);

void BM_Frame10kSequences(benchmark::State& state) {
  World w;
  for (int i = 0; i < 10000; ++i) {
    auto* c = w.CreateNode("w")->AddComponent<Waiter>();
    c->StartSequence(c->Loop());
  }
  for (auto _ : state) w.Step(1.0f / 60);
}
BENCHMARK(BM_Frame10kSequences)->Unit(benchmark::kMicrosecond);

void BM_Frame10kUpdates(benchmark::State& state) {
  World w;
  for (int i = 0; i < 10000; ++i) w.CreateNode("s")->AddComponent<Spinner>();
  for (auto _ : state) w.Step(1.0f / 60);
}
BENCHMARK(BM_Frame10kUpdates)->Unit(benchmark::kMicrosecond);

}  // namespace
