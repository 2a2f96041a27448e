/*
 * Assembles the galaxy screen without graphics and leaves callers only to step frames and read
 * counters. The constructor works in a fixed order: static state is reset, world, physics and UI
 * are joined, a saved system is put in the data folder, and only then is the layout built and
 * filled. The thread CPU clock at the end is read before and after a stepped frame.
 */
#pragma once
// The galaxy screen headless, right after the random-system button was pressed 40 times at level
// 1000: shared by the benchmarks of the frames that follow the presses.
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

namespace bench_arrivals {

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
  // The UI is attached to the world and physics was built on it, so both let go before the world
  // is destroyed. The os member is declared first and therefore outlives them all.
  ~Scene() {
    ui.Detach();
    physics.reset();
    world.reset();
    SolarManager::ResetRun();
  }
  // Counts only asteroids active in the hierarchy, walking all that the world finds.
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

// Only the difference between two readings on the same thread is meaningful. A reading of 2 s and
// 500,000 ns gives 2000.5.
inline double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
}

}  // namespace bench_arrivals
