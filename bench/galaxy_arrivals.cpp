// The galaxy screen's game CPU per frame while 40 high-level systems arrive at once: the real
// layout (controller, menu with HP labels and radar) headless, after the random-system button
// was pressed 40 times. The CPU figures are the bench thread's own CPU time, yet on a busy machine
// they still swing twofold; to compare two builds count instructions, which the load leaves alone:
//   valgrind --tool=callgrind --collect-atstart=no
//            '--toggle-collect=engine::World::RunFrames*' bin/bench_galaxy_arrivals
#include <benchmark/benchmark.h>

#include <algorithm>

#include "ArrivalsScene.h"

namespace {

using bench_arrivals::Scene;
using bench_arrivals::kDt;
using bench_arrivals::ThreadCpuMs;

// One iteration is one frame, from the frame after the presses on, two seconds: the arrivals
// overlap one another, their bodies collide and burst into bunched debris clouds (up to some
// 3,000 free asteroids at once) that the bodies around them then capture.
void BM_FortyArrivals(benchmark::State& state) {
  Scene scene;
  int asteroids = 0;
  double worst = 0, total = 0;
  int frames = 0;
  for (auto _ : state) {
    const double t0 = ThreadCpuMs();
    scene.world->RunFrames(1, kDt);
    const double spent = ThreadCpuMs() - t0;
    worst = std::max(worst, spent);
    total += spent;
    ++frames;
    state.PauseTiming();
    asteroids = std::max(asteroids, scene.Asteroids());
    state.ResumeTiming();
  }
  state.counters["systems"] = static_cast<double>(scene.control->enemys.size());
  state.counters["asteroids_max"] = asteroids;
  state.counters["worst_cpu_ms"] = worst;
  // The bench thread's own CPU: unlike the wall-clock column, other work on the machine leaves it be.
  state.counters["mean_cpu_ms"] = frames ? total / frames : 0;
  state.counters["colliders"] = static_cast<double>(scene.physics->colliderCount());
  state.counters["pairs"] = static_cast<double>(scene.physics->pairCount());
}

}  // namespace

BENCHMARK(BM_FortyArrivals)->Iterations(120)->Unit(benchmark::kMillisecond);
