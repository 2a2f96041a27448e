// Systems with many orbits: building the live system of a slot, and the editor's refit when one
// orbit changes. Outer orbits are long, so a revolution stepped at 30 steps per second costs in
// proportion to the orbit's period.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/Time.h"
#include "engine/World.h"
#include "engine/os/TestOs.h"
#include "engine/physics/PhysicsWorld.h"
#include "SlotRecords.h"
#include "model/Records.h"
#include "simulation/CircleOrbit.h"
#include "simulation/OrbitControl.h"
#include "simulation/PlanetSystem.h"
#include "simulation/PlanetBuilder.h"
#include "simulation/SimulationTemplates.h"
#include "simulation/SolarSlots.h"
#include "simulation/SolarSystem.h"

using namespace GameDefine;

namespace {

using bench_slots::SlotRecord;

struct Fixture {
  Fixture() {
    world.MakeCurrent();
    engine::Time::Reset();
    SimulationTemplates::BuildFactories();
  }
  engine::TestOs os{5};
  engine::World world;
  engine::physics::PhysicsWorld physics{world};
};

// Every revolution of a live system settled, as saving or the orbit editor would ask for them.
void Settle(const SolarSystem& s) { benchmark::DoNotOptimize(SolarSlots::CollectParameter(s)); }

// Building the live system of a slot of N orbits. "perOrbit" should not grow with N. The
// revolutions the build hands to the helpers are settled (outside the timing unless `settled`)
// before the system goes, so none is dropped half way.
void BuildSlotOrbits(benchmark::State& state, bool settled) {
  Fixture f;
  const int orbits = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto record = SlotRecord(orbits);
    state.ResumeTiming();
    SolarSystem* s = SolarSlots::LoadSolarSystem(record);
    benchmark::DoNotOptimize(s);
    if (settled) Settle(*s);
    state.PauseTiming();
    if (!settled) Settle(*s);
    s->node()->Destroy();
    f.world.FlushDestroyed();
    state.ResumeTiming();
  }
  state.counters["orbits"] = orbits;
  // Seconds per orbit (printed with an SI prefix: "m" is milliseconds).
  state.counters["perOrbit"] =
      benchmark::Counter(orbits, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
void BM_BuildSlotOrbits(benchmark::State& state) { BuildSlotOrbits(state, false); }
void BM_BuildSlotOrbitsSettled(benchmark::State& state) { BuildSlotOrbits(state, true); }
// 20, 40 and 80 orbits: "perOrbit" shows whether the build is linear. CPU is the main thread's.
BENCHMARK(BM_BuildSlotOrbits)->Arg(20)->Arg(40)->Arg(80)->Unit(benchmark::kMillisecond);
// The build and then every revolution, with CPU summed over every thread, helpers included.
BENCHMARK(BM_BuildSlotOrbitsSettled)->Name("BM_BuildSlotOrbitsAllThreads")->Arg(20)->Arg(40)->Arg(80)
    ->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// The editor refits the whole system after a change to the central ring (a body's colour, a
// ring turn): the orbits' sizes and speeds stay what they were.
void BM_RefitUnchangedOrbits(benchmark::State& state) {
  Fixture f;
  SolarSystem* s = SolarSlots::LoadSolarSystem(SlotRecord(static_cast<int>(state.range(0))));
  Settle(*s);
  for (auto _ : state) {
    s->MainOrbitChangeRadius();
    Settle(*s);
  }
  state.counters["orbits"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_RefitUnchangedOrbits)->Arg(80)->Unit(benchmark::kMillisecond);

// The central body grows (a new ring or belt about the sun): every orbit moves out, so every
// revolution is stepped again (and waited for, so none is dropped by the next change).
void BM_RefitGrownCentre(benchmark::State& state) {
  Fixture f;
  SolarSystem* s = SolarSlots::LoadSolarSystem(SlotRecord(static_cast<int>(state.range(0))));
  Settle(*s);
  PlanetSystem* sun = s->mainOrbit->planets.front();
  int n = 0;
  for (auto _ : state) {
    sun->detail()->radius = ++n % 2 ? 2.05f : 2.0f;
    sun->CalculateAllocateRadius();
    s->MainOrbitChangeRadius();
    Settle(*s);
  }
  state.counters["orbits"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_RefitGrownCentre)->Arg(80)->Unit(benchmark::kMillisecond);

// One orbit's speed changes (the editor's speed slider): only that orbit's revolution differs.
void BM_ChangeOneOrbitSpeed(benchmark::State& state) {
  Fixture f;
  SolarSystem* s = SolarSlots::LoadSolarSystem(SlotRecord(static_cast<int>(state.range(0))));
  Settle(*s);
  OrbitControl* outer = s->orbits.back();
  int n = 0;
  for (auto _ : state) {
    outer->parameter->speed = 1200 + (++n % 50);
    outer->UpdateOrbitParameter();
  }
  state.counters["orbits"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_ChangeOneOrbitSpeed)->Arg(80)->Unit(benchmark::kMillisecond);

// Ninety frames of the live 80-orbit system (no drawing): every ring travels.
void BM_OrbitSystemFrame(benchmark::State& state) {
  Fixture f;
  SolarSystem* s = SolarSlots::LoadSolarSystem(SlotRecord(static_cast<int>(state.range(0))));
  Settle(*s);
  benchmark::DoNotOptimize(s);
  f.world.RunFrames(3, engine::Time::fixedDeltaTime);
  for (auto _ : state) f.world.Step(engine::Time::fixedDeltaTime);
  state.counters["orbits"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_OrbitSystemFrame)->Arg(80)->Unit(benchmark::kMillisecond);

}  // namespace
