// Generating and building one galaxy system of each kind, headless, and removing it again.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/os/TestOs.h"
#include "engine/physics/PhysicsWorld.h"
#include "galaxy/GalaxyRandomSolar.h"
#include "simulation/SimulationTemplates.h"
#include "simulation/SolarSystem.h"

namespace {

// The factories are built before the generator exists, so they are ready for the first system.
// Members are destroyed in reverse order, so physics goes before the world it was built on.
struct Scene {
  Scene() {
    world.MakeCurrent();
    engine::Time::Reset();
    SimulationTemplates::BuildFactories();
    generator = world.CreateNode("Galaxy")->AddComponent<GalaxyRandomSolar>();
    generator->ConfigPlayerState(120, 5000000);
  }
  engine::TestOs os{99};
  engine::World world;
  engine::physics::PhysicsWorld physics{world};
  GalaxyRandomSolar* generator = nullptr;
};

using Build = SolarSystem* (*)(GalaxyRandomSolar&, int);
// The lambda captures nothing, so it converts to the plain function pointer Build and one
// benchmark body can serve every builder method.
#define BUILDER(method) [](GalaxyRandomSolar& g, int arg) { return g.method(arg); }

// arg: the level (normal shapes) or monster level (monster shapes) passed to the builder.
void Generate(benchmark::State& state, Build build) {
  // The library may call this function several times while it settles the iteration count; each
  // call gets a fresh scene, built outside the timed loop.
  Scene scene;
  GalaxyRandomSolar& gen = *scene.generator;
  gen.GetLevel(gen.playerLevel);
  const int arg = static_cast<int>(state.range(0));
  int bodies = 0;
  for (auto _ : state) {
    SolarSystem* s = build(gen, arg);
    // Overwritten on each pass, so the counter shows the last system built, not an average.
    bodies = s->TotalPlanet();
    benchmark::DoNotOptimize(s);
    state.PauseTiming();
    s->node()->Destroy();
    scene.world.RunFrames(1, 1.0f / 60.0f);  // the deferred destruction
    state.ResumeTiming();
  }
  state.counters["bodies"] = bodies;
}

// The entry points take no level, so the benchmark argument reaches them through the player state,
// replacing the 120 set by the scene. In Generate the argument goes straight to the builder
// instead.
void Entry(benchmark::State& state, bool monster) {
  Scene scene;
  GalaxyRandomSolar& gen = *scene.generator;
  gen.ConfigPlayerState(static_cast<int>(state.range(0)), 5000000);
  for (auto _ : state) {
    SolarSystem* s = monster ? gen.GetMonsterSolar() : gen.GetSolar();
    benchmark::DoNotOptimize(s);
    state.PauseTiming();
    s->node()->Destroy();
    // As in Generate, this frame carries out the destruction untimed, so systems don't pile up
    // from one pass to the next.
    scene.world.RunFrames(1, 1.0f / 60.0f);
    state.ResumeTiming();
  }
}

void BM_GetSolar(benchmark::State& state) { Entry(state, false); }
void BM_GetMonsterSolar(benchmark::State& state) { Entry(state, true); }

}  // namespace

// Each Arg registers a separate run, so this line gives two, with 0 and with 1000 passed to the
// builder.
BENCHMARK_CAPTURE(Generate, GetSoloPlanet, BUILDER(GetSoloPlanet))->Arg(0)->Arg(1000);
BENCHMARK_CAPTURE(Generate, GetSoloSolar, BUILDER(GetSoloSolar))->Arg(0)->Arg(1000);
BENCHMARK_CAPTURE(Generate, GetSoloNeutronStar, BUILDER(GetSoloNeutronStar))->Arg(1000);
BENCHMARK_CAPTURE(Generate, GetSoloBlackHole, BUILDER(GetSoloBlackHole))->Arg(1000);
BENCHMARK_CAPTURE(Generate, SimpleSolar, BUILDER(SimpleSolar))->Arg(0)->Arg(1000);
BENCHMARK_CAPTURE(Generate, TwinSolar, BUILDER(TwinSolar))->Arg(0)->Arg(1000);
BENCHMARK_CAPTURE(Generate, MultiSolar, BUILDER(MultiSolar))->Arg(45)->Arg(1000);
BENCHMARK_CAPTURE(Generate, RedGiant, BUILDER(RedGiant))->Arg(2);
BENCHMARK_CAPTURE(Generate, BigBlackHole, BUILDER(BigBlackHole))->Arg(2);
BENCHMARK_CAPTURE(Generate, BigNeutronStar, BUILDER(BigNeutronStar))->Arg(2);
BENCHMARK_CAPTURE(Generate, SolarRing, BUILDER(SolarRing))->Arg(2);
BENCHMARK_CAPTURE(Generate, BlackHoleSolar, BUILDER(BlackHoleSolar))->Arg(2);
BENCHMARK_CAPTURE(Generate, BigGravitySolar, BUILDER(BigGravitySolar))->Arg(2);
BENCHMARK(BM_GetSolar)->Arg(10)->Arg(500);
BENCHMARK(BM_GetMonsterSolar)->Arg(10)->Arg(500);
