// The first frames after the 40 presses of the galaxy arrivals benchmark, alone: the systems
// that arrived inside one another burst at once, frames 0 and 1 build the debris and frame 2
// (the worst of the whole run) sparks where it meets the bodies. A fresh scene per iteration;
// frame_N_ms is frame N's mean CPU. To count their instructions:
//   valgrind --tool=callgrind --collect-atstart=no '--toggle-collect=*RunFirstFrames*'
//            bin/bench_galaxy_first_frame
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <memory>
#include <string>

#include "ArrivalsScene.h"

namespace {

using bench_arrivals::kDt;
using bench_arrivals::Scene;
using bench_arrivals::ThreadCpuMs;

constexpr int kFrames = 4;

long MinorFaults() {
  rusage u{};
  getrusage(RUSAGE_THREAD, &u);
  return u.ru_minflt;
}

// Page faults are counted too: fresh memory first touched costs the kernel's time, which the
// thread's CPU time includes and instruction counts leave out.
[[gnu::noinline]] void RunFirstFrames(Scene& scene, double (&spent)[kFrames], long (&faults)[kFrames]) {
  for (int i = 0; i < kFrames; ++i) {
    const long f0 = MinorFaults();
    const double t0 = ThreadCpuMs();
    scene.world->RunFrames(1, kDt);
    spent[i] = ThreadCpuMs() - t0;
    faults[i] = MinorFaults() - f0;
  }
}

void BM_FirstArrivalFrames(benchmark::State& state) {
  double total[kFrames] = {};
  double faultTotal[kFrames] = {};
  double worst = 0;
  int runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<Scene>();
    state.ResumeTiming();
    double spent[kFrames];
    long faults[kFrames];
    RunFirstFrames(*scene, spent, faults);
    state.PauseTiming();
    for (int i = 0; i < kFrames; ++i) {
      total[i] += spent[i];
      faultTotal[i] += static_cast<double>(faults[i]);
      worst = std::max(worst, spent[i]);
    }
    ++runs;
    scene.reset();
    state.ResumeTiming();
  }
  for (int i = 0; i < kFrames; ++i) {
    state.counters["frame_" + std::to_string(i) + "_ms"] = runs ? total[i] / runs : 0;
    state.counters["frame_" + std::to_string(i) + "_faults"] = runs ? faultTotal[i] / runs : 0;
  }
  state.counters["worst_cpu_ms"] = worst;
}

}  // namespace

BENCHMARK(BM_FirstArrivalFrames)->Iterations(5)->Unit(benchmark::kMillisecond);
