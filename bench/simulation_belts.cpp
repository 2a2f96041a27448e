// The belts, free asteroids, fields and effects of the live simulation under load.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/Time.h"
#include "engine/World.h"
#include "engine/os/TestOs.h"
#include "engine/physics/PhysicsWorld.h"
#include "simulation/InitialPlanetControl.h"
#include "model/Records.h"
#include "simulation/AsteroidBelt.h"
#include "simulation/AsteroidBody.h"
#include "simulation/AsteroidTemplates.h"
#include "simulation/Creator.h"
#include "simulation/DamageField.h"
#include "simulation/PlanetSystem.h"
#include "simulation/SimulationTemplates.h"

using namespace GameDefine;

namespace {

// A belt Rebuild: 400 rocks merged into one mesh from scratch.
void BM_BeltRebuild(benchmark::State& state) {
  engine::TestOs os{1};
  engine::World world;
  world.MakeCurrent();
  engine::Node* n = engine::Instantiate(SimulationTemplates::SolarAsteroidBeltModel().build, nullptr);
  auto* belt = n->GetComponent<AsteroidBelt>();
  auto d = std::make_shared<AsteroidBeltDetail>();
  d->amount = static_cast<int>(state.range(0));
  d->radius = 12;
  belt->ConfigBelt(d);
  belt->basicRadius = 4;
  for (auto _ : state) {
    belt->Rebuild();
    benchmark::DoNotOptimize(belt->imageMesh);
  }
  state.counters["rocks"] = belt->numberOfAsteroid;
}
BENCHMARK(BM_BeltRebuild)->Arg(400)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A growing seed rebuilt from a record at the last stage (390 pieces in five merged meshes).
void BM_SeedCreatePlanet(benchmark::State& state) {
  engine::TestOs os{2};
  engine::World world;
  world.MakeCurrent();
  engine::Node* n = engine::Instantiate(SimulationTemplates::InitialPlanetModel().build, nullptr);
  auto* seed = n->GetComponent<InitialPlanetControl>();
  auto d = std::make_shared<InitialPlanetDetail>();
  d->targetMass = 33500;
  seed->detail = d;
  for (auto _ : state) {
    d->displayMass = 33500;
    seed->CreatePlanet();
  }
}
BENCHMARK(BM_SeedCreatePlanet)->Unit(benchmark::kMicrosecond);

template <class D>
std::shared_ptr<D> Body(PlanetType type, float radius, std::uint64_t mass) {
  auto d = std::make_shared<D>();
  d->type = type;
  d->radius = radius;
  d->mass = d->HP = mass;
  return d;
}

// Encounters in the thick of it: per group a star draining a star (absorb stream) and a planet,
// a spinning neutron star whose beams sweep through a cloud of asteroids, a black hole, and 500
// free asteroids in all, many inside gravity volumes being captured. One frame, one physics step.
struct Battle {
  explicit Battle(int groups) {
    world.MakeCurrent();
    engine::Time::Reset();
    SimulationTemplates::BuildFactories();
    Creator& c = *Creator::share;
    auto place = [&](const std::shared_ptr<PlanetDetail>& d, glm::vec3 at) {
      PlanetSystem* p = c.CreatePlanet(d);
      p->node()->SetPosition(at);
      p->PlanetCollisionEnable(true);
      bodies.push_back(p);
      return p;
    };
    // Hit points large enough that nothing is destroyed while the benchmark runs: the drains,
    // streams, beams and captures go on at a steady rate.
    for (int g = 0; g < groups; ++g) {
      const glm::vec3 o(60.0f * static_cast<float>(g), 0, 0);
      auto big = Body<SunDetail>(PlanetType::sun, 2, 1000000000000000ULL);
      big->color = g % 35;
      place(big, o);
      auto small = Body<SunDetail>(PlanetType::sun, 0.8f, 900000000000000ULL);
      small->color = (g + 7) % 35;
      place(small, o + glm::vec3(0, 0, 5.5f));
      place(Body<RockPlanetDetail>(PlanetType::rock, 0.5f, 900000000000000ULL), o + glm::vec3(4.5f, 0, -2));
      auto neutron = Body<NeutronDetail>(PlanetType::neutron, 0.2f, 1000000000000ULL);
      neutron->beamLength = 1.5f;
      neutron->selfRotateSpeed = 0.5f;
      neutron->beamColor = {0.9f, 0.9f, 1, 0.3f};
      place(neutron, o + glm::vec3(20, 0, 0));
      place(Body<BlackHoleDetail>(PlanetType::blackhole, 0.4f, 10000000000000ULL), o + glm::vec3(-20, 0, 0));
    }
    Refill();
    world.RunFrames(5, engine::Time::fixedDeltaTime);
  }
  // Keeps 500 asteroids around the bodies, drifting slowly.
  void Refill() {
    Creator& c = *Creator::share;
    const int missing = 500 - static_cast<int>(world.FindAll<AsteroidBody>().size());
    const int groups = static_cast<int>(bodies.size() / 5);
    for (int k = 0; k < missing; ++k) {
      const int g = k % groups;
      const float x = 60.0f * static_cast<float>(g) + (k % 2 == 0 ? 14.0f : -14.0f);
      c.ConfigAsteroidZoneDetail({x, 0, 0}, 0.3f);
      c.CreateAsteroidZoneItem(1, 4000, 8.0f, false);
    }
  }

  engine::TestOs os{9};
  engine::World world;
  engine::physics::PhysicsWorld physics{world};
  std::vector<PlanetSystem*> bodies;
};

void BM_EncounterFrame(benchmark::State& state) {
  Battle b(static_cast<int>(state.range(0)));
  int n = 0;
  for (auto _ : state) {
    b.world.Step(engine::Time::fixedDeltaTime);
    if (++n % 10 == 0) {
      state.PauseTiming();
      b.Refill();
      state.ResumeTiming();
    }
  }
  std::size_t drains = 0;
  for (auto* f : b.world.FindAll<DamageField>()) drains += f->Effects.size();
  state.counters["asteroids"] = static_cast<double>(b.world.FindAll<AsteroidBody>().size());
  state.counters["drains"] = static_cast<double>(drains);
}
BENCHMARK(BM_EncounterFrame)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);

// The frames right after a heavy body explodes: 350 debris asteroids start at one point, so every
// pair of them overlaps at first (the physics reports asteroid-asteroid pairs too).
void BM_ExplosionDebrisFrame(benchmark::State& state) {
  engine::TestOs os{11};
  engine::World world;
  engine::physics::PhysicsWorld physics{world};
  world.MakeCurrent();
  SimulationTemplates::BuildFactories();
  Creator& c = *Creator::share;
  int n = 0;
  for (auto _ : state) {
    if (n++ % 25 == 0) {
      state.PauseTiming();
      for (AsteroidBody* a : world.FindAll<AsteroidBody>()) a->ForceDisable();
      world.Step(engine::Time::fixedDeltaTime);
      c.CreateAsteroidExplosion({0, 0, 0}, 3, 1000000000000ULL);
      state.ResumeTiming();
    }
    world.Step(engine::Time::fixedDeltaTime);
  }
  state.counters["pairs"] = static_cast<double>(physics.pairCount());
}
BENCHMARK(BM_ExplosionDebrisFrame)->Unit(benchmark::kMillisecond);

}  // namespace
