// ui-shot: renders the "UiCheck" screen offscreen and writes it as a PNG, for looking at the
// widgets in each language without a display.
//   ui-shot [--language 0|1|2] [--width W] [--height H] [--frames N] [--tap X,Y@FRAME] OUT.png
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/checks/UiCheck.h"
#include "engine/World.h"
#include "engine/gfx/Graphics.h"
#include "engine/input/CurrentInput.h"
#include "engine/input/Input.h"
#include "engine/os/Log.h"
#include "engine/ui/Localization.h"
#include "engine/ui/UiSystem.h"

int main(int argc, char** argv) {
  int language = 0, width = 720, height = 1280, frames = 10;
  int tapX = -1, tapY = -1, tapFrame = -1;
  std::string out;
  bool noGl = false;  // time the UI pass alone (no pixels, no picture written)
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--language") language = std::atoi(next().c_str());
    else if (a == "--width") width = std::atoi(next().c_str());
    else if (a == "--height") height = std::atoi(next().c_str());
    else if (a == "--frames") frames = std::atoi(next().c_str());
    else if (a == "--no-gl") noGl = true;
    else if (a == "--tap") std::sscanf(next().c_str(), "%d,%d@%d", &tapX, &tapY, &tapFrame);
    else out = a;
  }
  if (out.empty() || language < 0 || language > 2 || width <= 0 || height <= 0 || frames <= 0) {
    std::fprintf(stderr, "usage: ui-shot [--language 0|1|2] [--width W] [--height H] [--frames N] [--tap X,Y@FRAME] [--no-gl] OUT.png\n");
    return 2;
  }
  SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
  engine::ui::SetLanguageForRun(language);

  auto& gfx = engine::gfx::Graphics::Get();
  engine::gfx::GraphicsOptions go;
  go.width = width;
  go.height = height;
  go.hidden = true;
  if (!gfx.Init(go)) return 1;

  {
    engine::World world;
    RegisterUiCheckScreen();
    engine::input::Input input;
    input.SetScreenSize({gfx.Width(), gfx.Height()});
    engine::input::SetCurrentInput(&input);
    auto uiOwner = std::make_unique<engine::ui::UiSystem>();
    engine::ui::UiSystem& ui = *uiOwner;
    ui.Attach(world, &input, noGl ? nullptr : &gfx);
    if (noGl) ui.SetScreenSize({width, height});
    world.LoadScreenNow("UiCheck");
    int hook = world.AddRenderHook([&] { gfx.Render(world); });
    double stepMs = 0;
    for (int f = 0; f < frames; ++f) {
      input.BeginFrame();
      // Taps are in window pixels from the top-left; the input layer counts y from the bottom.
      if (f == tapFrame) input.PressFinger(0, {float(tapX), float(gfx.Height() - tapY)});
      if (f == tapFrame + 1) input.ReleaseFinger(0);
      input.EndFrame();
      auto t0 = SDL_GetPerformanceCounter();
      world.Step(1.0f / 60);
      if (f > 0) stepMs += (SDL_GetPerformanceCounter() - t0) * 1000.0 / SDL_GetPerformanceFrequency();
    }
    if (frames > 1) engine::LogInfo(std::string(noGl ? "frame with the UI pass, no GL: " : "frame with UI pass and GL: ") + std::to_string(stepMs / (frames - 1)) + " ms");
    world.RemoveHook(hook);
    bool ok = noGl || gfx.SaveScreenshotPng(out);
    engine::LogInfo(std::string(ok ? "wrote " : "could not write ") + out + " (glyphs " + std::to_string(ui.glyphCount()) +
                    ", font atlas " + std::to_string(ui.fontAtlasSize().x) + "x" + std::to_string(ui.fontAtlasSize().y) + ")");
    uiOwner.reset();  // its GL objects go before the context
    world.DestroyAllNow(false);
    engine::input::SetCurrentInput(nullptr);
    gfx.Shutdown();
    return ok ? 0 : 1;
  }
}
