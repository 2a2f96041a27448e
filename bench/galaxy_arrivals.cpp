// The galaxy screen's game CPU per frame while 40 high-level systems arrive at once: the real
// layout (controller, menu with HP labels and radar) headless, after the random-system button
// was pressed 40 times. The CPU figures are the bench thread's own CPU time, yet on a busy machine
// they still swing twofold; to compare two builds count instructions, which the load leaves alone:
//   valgrind --tool=callgrind --collect-atstart=no
//            '--toggle-collect=engine::World::RunFrames*' bin/bench_galaxy_arrivals
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/Time.h"
#include "engine/World.h"
#include "engine/os/TestOs.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Localization.h"
#include "engine/ui/UiSystem.h"
#include "galaxy/GalaxyControl.h"
#include "galaxy/GalaxyLayout.h"
#include "galaxy/GalaxyRandomSolar.h"
#include "model/SolarManager.h"
#include "simulation/AsteroidBody.h"
#include "simulation/SolarSystem.h"

namespace {

constexpr int kSystems = 40;
constexpr float kDt = 1.0f / 60.0f;

struct Scene {
  Scene() : os(2026) {
    engine::Time::Reset();
    SolarManager::ResetRun();
    engine::ui::Localization::Instance().EnsureLoaded();
    world = std::make_unique<engine::World>();
    world->MakeCurrent();
    physics = std::make_unique<engine::physics::PhysicsWorld>(*world);
    ui.SetFontPaths({});
    ui.SetScreenSize({540, 960});
    ui.Attach(*world, nullptr);
    std::ifstream in(std::string(KORVALE_TEST_DATA_DIR) + "/nrbf/solar-system.bytes", std::ios::binary);
    os.dataFolder().Write(SolarManager::Filename(SolarManager::currentIndex()) + ".bytes",
                          std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    GalaxyLayout::BuildGalaxy(*world);
    world->RunFrames(2, kDt);
    control = world->FindFirst<GalaxyControl>();
    // A high-level player meets high-level systems (no monster: they are the still ones).
    control->currentLevel = 1000;
    control->hasMonster = true;
    control->generator->ConfigPlayerState(1000, control->currentMass);
    for (int i = 0; i < kSystems; ++i) control->CreateRandomSolar();
  }
  ~Scene() {
    ui.Detach();
    physics.reset();
    world.reset();
    SolarManager::ResetRun();
  }
  int Asteroids() const {
    int n = 0;
    for (const AsteroidBody* a : world->FindAll<AsteroidBody>()) n += a->node()->activeInHierarchy() ? 1 : 0;
    return n;
  }

  engine::TestOs os;
  std::unique_ptr<engine::World> world;
  std::unique_ptr<engine::physics::PhysicsWorld> physics;
  engine::ui::UiSystem ui;
  GalaxyControl* control = nullptr;
};

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
}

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
