#include "app/App.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

#include "app/GameScriptHost.h"
#include "app/BrowserLoop.h"
#include "app/Screens.h"
#include "app/ViewerScreen.h"
#include "engine/World.h"
#include "engine/audio/AudioDevice.h"
#include "engine/gfx/GL.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/TextureLibrary.h"
#include "engine/input/CurrentInput.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/os/Log.h"
#include "engine/os/Os.h"
#include "engine/os/ScriptClock.h"
#include "engine/os/SystemClock.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Localization.h"
#include "engine/ui/UiSystem.h"
#include "platform/StateManager.h"

using engine::LogError;
using engine::LogInfo;

namespace {

// Taken while the program's statics are set up, before main: the first frame's time counts the
// whole start, the window, the driver and the pictures included.
const auto kProgramStart = std::chrono::steady_clock::now();

// The costly pictures, kept from one start to the next.
constexpr const char* kTextureCacheFile = "textures.cache";

// Pause and resume follow the window: minimised or sent to the background pauses the game.
std::optional<bool> PauseChange(const SDL_Event& e) {
  switch (e.type) {
    case SDL_APP_WILLENTERBACKGROUND: return true;
    case SDL_APP_DIDENTERFOREGROUND: return false;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) return true;
      if (e.window.event == SDL_WINDOWEVENT_RESTORED) return false;
      return std::nullopt;
    default: return std::nullopt;
  }
}

// Per-run settings from the command line that are not stored.
void ConfigureSession(const CommandLine& cl) {
  if (cl.language >= 0) engine::ui::SetLanguageForRun(cl.language);
}

// The language (this run's or the stored one) is chosen when the game state first loads. The
// hub loads it on its way in; a screen started directly would otherwise build its texts in the
// default language.
void LoadGameState(engine::World& world) {
  world.MakeCurrent();
  StateManager::share();
}


}  // namespace

int RunApp(const CommandLine& cl) noexcept {
  // Headless with a screenshot still draws real pixels: offscreen GL, no display needed.
  const bool wantPixels = !cl.headless || !cl.screenshot.empty();
  if (cl.headless && wantPixels) SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);

  std::optional<engine::input::InputScript> script;
  if (!cl.script.empty()) {
    auto parsed = engine::input::InputScript::Load(cl.script);
    if (!parsed.ok) {
      std::fprintf(stderr, "korvale: script %s: %s\n", cl.script.c_str(), parsed.error.c_str());
      return 2;
    }
    script = std::move(parsed.script);
  }

  // A file the viewer cannot show ends the run with its one line, before anything else is said.
  if (!cl.viewFile.empty())
    if (int rc = PrepareSaveViewer(cl.viewFile)) return rc;
  // Only a scripted run may move the wall clock, and only through its script.
  engine::ScriptClock* scriptClock = nullptr;
  if (script) {
    auto clock = std::make_unique<engine::ScriptClock>(std::make_unique<engine::SystemClock>());
    scriptClock = clock.get();
    engine::Os::InstallSystem(cl.dataDir, std::move(clock));
  } else {
    engine::Os::InstallSystem(cl.dataDir);
  }
  // The pictures need nothing but their seed: make them while the window opens, the fonts are
  // rastered and the first screen is built, not when that screen first asks for one.
  engine::gfx::TextureLibrary::MakeAhead(engine::Os::Get().dataFolder().FullPath(kTextureCacheFile));
  engine::World world;
  engine::physics::PhysicsWorld physics(world);
  // Headless runs are silent; a machine without sound plays silently too.
  engine::audio::AudioDevice audio;
  if (!cl.headless) audio.Open();
  engine::audio::AudioDevice::SetCurrent(&audio);
  RegisterScreens();
  ConfigureSession(cl);
  // The fonts are rastered on a helper thread while the window and the driver start.
  engine::ui::UiSystem ui;
  ui.SetScreenSize({cl.width, cl.height});
  ui.StartFonts();

  auto& gfx = engine::gfx::Graphics::Get();
  engine::gfx::GraphicsOptions go;
  go.width = cl.width;
  go.height = cl.height;
  go.nullRenderer = !wantPixels;
  if (!gfx.Init(go)) {
    LogError("could not open the window; see the lines above");
    return 1;
  }

  engine::input::Input input;
  auto screenSizes = [&] {
    glm::ivec2 window{gfx.Width(), gfx.Height()};
    if (gfx.Window()) SDL_GetWindowSize(gfx.Window(), &window.x, &window.y);
    input.SetScreenSize(window, {gfx.Width(), gfx.Height()});
  };
  screenSizes();
  engine::input::SetCurrentInput(&input);
  // Headless with a script and no frame count: the run lasts until the script's last line.
  int frames = cl.frames;
  if (script && cl.headless && frames < 0) frames = script->endFrame() + 1;
  engine::input::InputScriptPlayer player(script ? std::move(*script) : engine::input::InputScript{});

  ui.SetScreenSize({gfx.Width(), gfx.Height()});
  if (gfx.hasGL()) ui.InitGraphics();
  ui.Attach(world, &input, &gfx);
  // Uploaded before the first screen is built, not in its first frame.
  ui.PrepareFonts();
  GameScriptHost host(world, ui, scriptClock);
  player.SetHost(&host);

  const std::string first = !cl.viewFile.empty() ? std::string("SaveViewer") : (!cl.screen.empty() ? cl.screen : DefaultScreen());
  if (first.empty() || !engine::World::HasScreen(first)) {
    LogError("no screen named '" + first + "'");
    gfx.Shutdown();
    return 1;
  }
  // Frame times for speed checks; the first frame counts from the program's start.
  std::FILE* frameTimes = nullptr;
  if (!cl.frameTimes.empty() && !(frameTimes = std::fopen(cl.frameTimes.c_str(), "w")))
    LogError("could not write frame times to " + cl.frameTimes + "; running without");
  auto frameStart = kProgramStart;
  if (cl.viewFile.empty()) LoadGameState(world);  // the viewer reads a file, it plays no game
  world.LoadScreenNow(first);

  const int renderHook = world.AddRenderHook([&] { gfx.Render(world); });
  auto last = std::chrono::steady_clock::now();
  int frame = 0;
  int exitCode = 0;
  // One frame: events, script, step, present. False once the run is over.
  auto frameStep = [&]() -> bool {
    if (world.quitRequested()) return false;
    input.BeginFrame();
    if (!gfx.nullRenderer()) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) world.Quit();
        if (auto p = PauseChange(e)) {
          world.Pause(*p);
          audio.SetPaused(*p);
        }
        gfx.HandleEvent(e);
        input.HandleEvent(e);
      }
      screenSizes();
      ui.SetScreenSize({gfx.Width(), gfx.Height()});
    }
    if (!player.PlayFrame(input)) {
      // One line that says which script line found what missing; the rest of the run is skipped.
      std::fprintf(stderr, "%s\n", player.error().c_str());
      input.EndFrame();
      exitCode = 3;
      return false;
    }
    input.EndFrame();
    if (world.quitRequested()) return false;

    float dt = cl.dt;
    auto now = std::chrono::steady_clock::now();
    if (dt < 0) dt = std::chrono::duration<float>(now - last).count();
    last = now;
    world.Step(dt);
    if (frameTimes) {
      if (gfx.hasGL()) glFinish();  // the rasteriser's share of the frame too
      const auto end = std::chrono::steady_clock::now();
      const auto& stats = gfx.renderer().stats();
      std::fprintf(frameTimes, "%d %s %.3f %d %ld\n", frame, world.currentScreen().c_str(),
                   std::chrono::duration<double, std::milli>(end - frameStart).count(), stats.drawCalls, stats.triangles);
      frameStart = end;
    }
    ++frame;

    if (frames >= 0 && frame >= frames) return false;
    if (!gfx.nullRenderer()) {
      gfx.Present();
#ifndef __EMSCRIPTEN__
      if (!cl.headless) gfx.WaitForNextFrame();  // the browser's animation callback paces its own
#endif
    }
    if (input.WasBackPressed() && BackKeyQuits(world.currentScreen())) world.Quit();
    return true;
  };
  // After the last frame: the screenshot and widget list, then quitting saves.
  auto finish = [&]() -> int {
    world.RemoveHook(renderHook);
    if (frameTimes) std::fclose(frameTimes);
    if (!cl.screenshot.empty()) {
      if (gfx.SaveScreenshotPng(cl.screenshot)) {
        LogInfo("screenshot written: " + cl.screenshot);
      } else {
        LogError("could not write the screenshot " + cl.screenshot);
        if (!exitCode) exitCode = 1;
      }
    }
    if (!cl.uiDump.empty()) {
      std::ofstream out(cl.uiDump, std::ios::binary | std::ios::trunc);
      out << host.DumpJson() << "\n";
      out.close();
      if (out) {
        LogInfo("widgets written: " + cl.uiDump);
      } else {
        LogError("could not write the widget list " + cl.uiDump);
        if (!exitCode) exitCode = 1;
      }
    }
    if (!world.quitRequested()) world.Quit();  // quitting saves, like closing the window
    engine::Os::Get().preferences().Flush();
    world.DestroyAllNow(false);
    ui.Detach();
    engine::audio::AudioDevice::SetCurrent(nullptr);
    engine::input::SetCurrentInput(nullptr);
    gfx.Shutdown();
    // A short run ends only once the pictures are made and kept, not while a helper writes them.
    engine::gfx::TextureLibrary::Get().FinishMaking();
    return exitCode;
  };
#ifdef __EMSCRIPTEN__
  // The browser owns the loop; this call does not return, and RunApp's locals stay alive for it.
  RunBrowserFrameLoop(frameStep, finish);
  return 0;
#else
  while (frameStep()) {
  }
  return finish();
#endif
}
