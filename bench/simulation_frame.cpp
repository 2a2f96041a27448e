// One frame of the live simulation for many solar systems, and building a system from a file.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/Time.h"
#include "engine/World.h"
#include "engine/os/TestOs.h"
#include "engine/physics/PhysicsWorld.h"
#include "model/RecordReader.h"
#include "model/Records.h"
#include "simulation/AsteroidBelt.h"
#include "simulation/AsteroidBody.h"
#include "simulation/Creator.h"
#include "simulation/PlanetBuilder.h"
#include "simulation/SimulationTemplates.h"
#include "simulation/SolarSlots.h"
#include "simulation/SolarSystem.h"

using namespace GameDefine;

namespace {

constexpr float kSpacing = 400.0f;
constexpr int kAsteroidsPerSystem = 25;  // 500 free asteroids for 20 systems

template <class D>
std::shared_ptr<D> WithMass(std::shared_ptr<D> d, std::uint64_t mass) {
  d->mass = mass;
  d->HP = mass;
  return d;
}

// A star, seven orbits of two bodies (one with a satellite and a ring) and five 400-rock belts:
// 15 bodies.
std::shared_ptr<SolarParameter> SystemRecord(bool withBelts) {
  auto s = std::make_shared<SolarParameter>();
  s->mainOrbit->planets.push_back(WithMass(PlanetBuilder::CreateSunDetail(2.0f), 500000));
  for (int k = 0; k < 7; ++k) {
    auto o = std::make_shared<OrbitParamenter>();
    o->subOrbit = std::make_shared<CircleOrbitDetail>();
    o->radius = 6 + 6 * k;
    o->distortion = 10 * (k % 4);
    o->speed = 1500 + 200 * k;
    o->isComplexSpeed(k % 2 == 0);
    o->direction = k % 3 == 0 ? Direction::CLOCK_WISE : Direction::ANTI_CLOCK_WISE;
    o->inclination = 5 * k;
    auto gas = WithMass(PlanetBuilder::CreateGasPlanetDetail(0.8f), 20000);
    gas->subPlanet.push_back(PlanetBuilder::CreateSubPlanetDetail());
    gas->rings.push_back(PlanetBuilder::CreateRingDetail());
    o->subOrbit->planets.push_back(gas);
    o->subOrbit->planets.push_back(WithMass(PlanetBuilder::CreateRockPlanetDetail(0.6f), 8000));
    s->otherOrbits.push_back(o);
  }
  if (withBelts)
    for (int k = 0; k < 5; ++k) s->asteroids.push_back(PlanetBuilder::CreateSolarAsteroidBeltDetail(400, 3.0f + 9.0f * k));
  return s;
}

struct Scene {
  explicit Scene(int systems, bool withBelts = true) {
    world.MakeCurrent();
    engine::Time::Reset();
    SimulationTemplates::BuildFactories();
    Creator& c = *Creator::share;
    for (int i = 0; i < systems; ++i) {
      SolarSystem* s = SolarSlots::LoadSolarSystem(SystemRecord(withBelts));
      s->node()->SetPosition({kSpacing * static_cast<float>(i), 0, 0});
      s->MainOrbitChangeRadius();  // re-place everything at the new position
      s->SolarCollisionEnable(true);
      solars.push_back(s);
      // Free asteroids between the systems, flying but not inside any volume.
      c.ConfigAsteroidZoneDetail({kSpacing * (static_cast<float>(i) + 0.5f), 0, 150}, 1.0f);
      c.CreateAsteroidZoneItem(kAsteroidsPerSystem, 100000, 40.0f, false);
    }
    // Warm up: the first frames start every component and settle the physics pairs.
    world.RunFrames(5, engine::Time::fixedDeltaTime);
  }
  // Keeps every free asteroid flying however long the benchmark runs.
  void RefreshAsteroids() {
    for (AsteroidBody* a : world.FindAll<AsteroidBody>()) a->lifeTime = AsteroidBody::kLifeTime;
  }

  engine::TestOs os{42};
  engine::World world;
  engine::physics::PhysicsWorld physics{world};
  std::vector<SolarSystem*> solars;
};

// One frame with one physics step (0.02 s): orbits, ring turns, spins, satellites, belts, free
// asteroids, volumes, fields and effects.
void BM_SimulationFrame(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  int n = 0;
  for (auto _ : state) {
    scene.world.Step(engine::Time::fixedDeltaTime);
    if (++n % 1000 == 0) {
      state.PauseTiming();
      scene.RefreshAsteroids();
      state.ResumeTiming();
    }
  }
  state.counters["asteroids"] = static_cast<double>(scene.world.FindAll<AsteroidBody>().size());
  state.counters["systems"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_SimulationFrame)->Arg(5)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

std::vector<std::uint8_t> Fixture(const char* name) {
  std::ifstream in(std::string(KORVALE_TEST_DATA_DIR) + "/nrbf/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Strips every belt from a system record (to tell the belts' share of a build).
void StripBelts(SolarParameter& s) {
  s.asteroids.clear();
  auto strip = [](CircleOrbitDetail& ring) {
    for (auto& p : ring.planets) p->asteroids.clear();
  };
  strip(*s.mainOrbit);
  for (auto& o : s.otherOrbits) strip(*o->subOrbit);
}

// Building the live system of a slot file (the record already read). Arg 1: the same file with
// its belts taken out.
void BM_BuildLiveSystem(benchmark::State& state) {
  engine::TestOs os{7};
  engine::World world;
  engine::physics::PhysicsWorld physics{world};
  world.MakeCurrent();
  SimulationTemplates::BuildFactories();
  const auto bytes = Fixture("random-solar-1.bytes");
  for (auto _ : state) {
    state.PauseTiming();
    auto record = RecordReader::Read(bytes).As<SolarParameter>();
    if (state.range(0) == 1) StripBelts(*record);
    state.ResumeTiming();
    SolarSystem* s = SolarSlots::LoadSolarSystem(record);
    benchmark::DoNotOptimize(s);
    state.PauseTiming();
    // The revolutions the build left to the helpers are finished, not dropped with the system.
    benchmark::DoNotOptimize(SolarSlots::CollectParameter(*s));
    s->node()->Destroy();
    world.FlushDestroyed();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildLiveSystem)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
