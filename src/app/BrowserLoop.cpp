/*
 * Runs the game from the browser's animation callback: each call does one step and reports its
 * duration to the page, and the first false cancels the loop before finish yields the exit code.
 * Without Emscripten the function does nothing.
 */
#include "app/BrowserLoop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <string>

#include "engine/os/Log.h"

namespace {
struct Loop {
  std::function<bool()> step;
  std::function<int()> finish;
};

void RunOne(void* arg) {
  auto* loop = static_cast<Loop*>(arg);
  const double t0 = emscripten_get_now();
  const bool more = loop->step();
  EM_ASM({ if (Module.korvaleFrame) Module.korvaleFrame($0); }, emscripten_get_now() - t0);
  if (more) return;
  emscripten_cancel_main_loop();
  const int rc = loop->finish();
  engine::LogInfo("the game ended with code " + std::to_string(rc));
  EM_ASM({ if (Module.korvaleExited) Module.korvaleExited($0); }, rc);
}
}  // namespace

void RunBrowserFrameLoop(std::function<bool()> step, std::function<int()> finish) noexcept {
  // Static, because RunOne keeps receiving this address after the function has been left.
  static Loop loop;
  loop = {std::move(step), std::move(finish)};
  // 0 fps: the browser's animation callback paces the frames.
  emscripten_set_main_loop_arg(RunOne, &loop, 0, 1);
}
#else
void RunBrowserFrameLoop(std::function<bool()>, std::function<int()>) noexcept {}
#endif
