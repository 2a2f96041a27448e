/*
 * Decides whether a window's shape needs correcting and to what size, and supplies the hooks
 * through which a window is read and resized. The three calculations touch no window: MaxHeightFor
 * gives the ceiling that IsUnsupported and CorrectedSize take as maxHeight. GraphicsEnvironment
 * starts from SdlEnvironment and replaces two hooks, so that full screen and size go through the
 * engine's graphics object.
 */
#include "platform/WindowShape.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/gfx/Graphics.h"

bool WindowShape::IsUnsupported(bool hasMouse, bool fullScreen, std::optional<float> cameraAspect,
                                int displayHeight, int maxHeight) {
  if (!hasMouse || fullScreen || !cameraAspect) return false;
  return *cameraAspect < kMinAspect || *cameraAspect > kMaxAspect || displayHeight > maxHeight;
}

int WindowShape::MaxHeightFor(int displayHeight) { return std::min(displayHeight - 200, kTallestWindow); }

WindowShape::Size WindowShape::CorrectedSize(int maxHeight, int windowHeight) {
  int target = maxHeight;
  if (maxHeight >= windowHeight) target = windowHeight <= 400 ? 400 : windowHeight;
  // Dividing first drops the remainder and keeps the width a multiple of 9. A display 1080 tall
  // allows 880, so a window 1000 tall becomes 495 x 880; the tallest window, 1366, gives 85 * 9 =
  // 765.
  return {target / 16 * 9, target};
}

WindowShape::Environment WindowShape::SdlEnvironment(SDL_Window* window) {
  Environment e;
  e.hasMouse = [] {
#ifdef __ANDROID__
    return false;
#else
    return true;
#endif
  };
  e.isFullScreen = [window] {
    return (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
  };
  e.mainCameraAspect = [window]() -> std::optional<float> {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (w <= 0 || h <= 0) return std::nullopt;
    return static_cast<float>(w) / static_cast<float>(h);
  };
  e.displayHeight = [window] {
    SDL_DisplayMode mode{};
    const int index = SDL_GetWindowDisplayIndex(window);
    if (index < 0 || SDL_GetCurrentDisplayMode(index, &mode) != 0) return 0;
    return mode.h;
  };
  e.windowHeight = [window] {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return h;
  };
  e.setWindowed = [window](int width, int height) {
    // Full screen is left first, so that the new size applies to an ordinary window.
    SDL_SetWindowFullscreen(window, 0);
    SDL_SetWindowSize(window, width, height);
  };
  return e;
}

WindowShape::Environment WindowShape::GraphicsEnvironment() {
  auto& gfx = engine::gfx::Graphics::Get();
  SDL_Window* window = gfx.Window();
  const char* driver = SDL_GetCurrentVideoDriver();
  // SDL gives a null driver name until its video is initialised, so that is tested before strcmp
  // reads it.
  if (!window || !driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) return {};
  Environment e = SdlEnvironment(window);
  e.isFullScreen = [&gfx] { return gfx.fullscreen(); };
  e.setWindowed = [&gfx](int width, int height) {
    gfx.SetFullscreen(false);
    gfx.SetWindowSize(width, height);
  };
  return e;
}
