#include "platform/DeviceSettings.h"

#include <SDL.h>

namespace {
int g_targetFrameRate = 0;

DeviceSettings::Hooks& Current() {
  static DeviceSettings::Hooks hooks = DeviceSettings::SdlHooks();
  return hooks;
}
}  // namespace

DeviceSettings::Hooks DeviceSettings::SdlHooks() {
  Hooks h;
  h.supportsTouch = [] { return SDL_GetNumTouchDevices() > 0; };
  h.enableMultiTouch = [] {
    // SDL reports every finger already; what is left is to stop the mouse copies of touches.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  };
  h.setVSync = [](bool on) {
    if (SDL_GL_GetCurrentContext()) SDL_GL_SetSwapInterval(on ? 1 : 0);
  };
  h.setTargetFrameRate = [](int fps) { g_targetFrameRate = fps; };
  h.setScreenNeverSleeps = [](bool neverSleep) {
    if (neverSleep) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
  };
  return h;
}

DeviceSettings::Hooks DeviceSettings::SetHooks(Hooks hooks) {
  Hooks old = std::move(Current());
  Current() = std::move(hooks);
  return old;
}

void DeviceSettings::ApplyAtStart() {
  const Hooks& h = Current();
  if (h.supportsTouch && h.supportsTouch() && h.enableMultiTouch) h.enableMultiTouch();
  if (h.setVSync) h.setVSync(false);
  if (h.setTargetFrameRate) h.setTargetFrameRate(60);
  if (h.setScreenNeverSleeps) h.setScreenNeverSleeps(true);
}

void DeviceSettings::OnPause(bool paused) {
  if (Current().setScreenNeverSleeps) Current().setScreenNeverSleeps(!paused);
}

void DeviceSettings::OnQuit() {
  if (Current().setScreenNeverSleeps) Current().setScreenNeverSleeps(false);
}

int DeviceSettings::TargetFrameRate() { return g_targetFrameRate; }
