// The solar editor's frame under llvmpipe at 540x960 with a slot of 80 orbits: the real screen
// (layout, menus, live system, orbit lines) drawn into the offscreen GL frame and finished.
// KORVALE_BENCH_SLOT_DIR, when set, also gets a copy of the slot's files (to open it in the game).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "ProcessCpu.h"
#include "SlotRecords.h"
#include "app/Screens.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/gfx/GL.h"
#include "engine/gfx/Graphics.h"
#include "engine/input/CurrentInput.h"
#include "engine/input/Input.h"
#include "engine/os/TestOs.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Localization.h"
#include "engine/ui/UiSystem.h"
#include "model/SolarManager.h"
#include "platform/StateManager.h"

namespace {

namespace fs = std::filesystem;
constexpr int kOrbits = 80;
constexpr float kDt = 1.0f / 60.0f;

bool InitGL() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  engine::gfx::GraphicsOptions o;
  o.width = 540;
  o.height = 960;
  o.hidden = true;
  return engine::gfx::Graphics::Get().initialized() || engine::gfx::Graphics::Get().Init(o);
}

void CopySlot(const engine::TestOs& os) {
  const char* dir = std::getenv("KORVALE_BENCH_SLOT_DIR");
  if (!dir) return;
  fs::create_directories(dir);
  for (const std::string& name : {SolarManager::Filename(1) + ".bytes", SolarManager::orderFileName + ".bytes"})
    fs::copy_file(fs::path(os.dir()) / name, fs::path(dir) / name, fs::copy_options::overwrite_existing);
}

// The editor as the hub opens it on slot 1, which holds the 80 orbits.
struct EditorScene {
  EditorScene() {
    static const bool registered = (RegisterScreens(), true);
    (void)registered;
    engine::Time::Reset();
    SolarManager::ResetRun();
    engine::ui::Localization::Instance().EnsureLoaded();
    saved = SolarManager::SaveSolarParameter(bench_slots::SlotRecord(kOrbits), 1);
    os.preferences().SetInt("CurrentSolarIndex", 1);
    os.preferences().Flush();
    CopySlot(os);
    auto& gfx = engine::gfx::Graphics::Get();
    input.SetScreenSize({gfx.Width(), gfx.Height()});
    engine::input::SetCurrentInput(&input);
    ui.SetScreenSize({gfx.Width(), gfx.Height()});
    ui.InitGraphics();
    ui.Attach(world, &input, &gfx);
    world.MakeCurrent();
    StateManager::share();
    world.LoadScreenNow("SolarEditor");
    renderHook = world.AddRenderHook([&gfx, this] { gfx.Render(world); });
  }
  ~EditorScene() {
    world.RemoveHook(renderHook);
    ui.Detach();
    engine::input::SetCurrentInput(nullptr);
    SolarManager::ResetRun();
  }
  // One frame: input, step, draw, and the rasteriser's share (glFinish); in milliseconds.
  double Frame() {
    const auto t0 = std::chrono::steady_clock::now();
    input.BeginFrame();
    input.EndFrame();
    world.Step(kDt);
    glFinish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
  engine::TestOs os{16};
  engine::World world;
  engine::physics::PhysicsWorld physics{world};
  engine::input::Input input;
  engine::ui::UiSystem ui;
  int renderHook = -1;
  bool saved = false;
};

void BM_EditorFrame80Orbits(benchmark::State& state) {
  if (!InitGL()) {
    state.SkipWithError("no GL context");
    return;
  }
  EditorScene scene;
  if (!scene.saved || scene.world.currentScreen() != "SolarEditor") {
    state.SkipWithError("the editor did not open on the 80-orbit slot");
    return;
  }
  // The first frames build the screen, compile shaders and upload; they are not the steady frame.
  for (int i = 0; i < 30; ++i) scene.Frame();
  std::vector<double> ms;
  const double cpu0 = bench_cpu::ProcessCpuMs();
  for (auto _ : state) ms.push_back(scene.Frame());
  const double cpu = bench_cpu::ProcessCpuMs() - cpu0;
  const auto& stats = engine::gfx::Graphics::Get().renderer().stats();
  double sum = 0;
  for (double m : ms) sum += m;
  state.counters["meanMs"] = ms.empty() ? 0 : sum / static_cast<double>(ms.size());
  state.counters["worstMs"] = ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end());
  // Every thread's CPU per frame, the rasteriser's included.
  state.counters["cpuMs"] = ms.empty() ? 0 : cpu / static_cast<double>(ms.size());
  state.counters["draws"] = stats.drawCalls;
  state.counters["triangles"] = static_cast<double>(stats.triangles);
}
BENCHMARK(BM_EditorFrame80Orbits)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
