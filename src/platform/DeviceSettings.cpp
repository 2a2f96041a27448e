/*
 * Applies the device settings through a replaceable set of hooks, which starts out as the SDL and
 * graphics defaults on first use.
 */
#include "platform/DeviceSettings.h"

#include <SDL.h>

#include "engine/gfx/Graphics.h"

namespace {
int g_targetFrameRate = 0;

DeviceSettings::Hooks& Current() {
  static DeviceSettings::Hooks hooks = DeviceSettings::DefaultHooks();
  return hooks;
}
}  // namespace

DeviceSettings::Hooks DeviceSettings::DefaultHooks() {
  Hooks h;
  h.supportsTouch = [] { return SDL_GetNumTouchDevices() > 0; };
  h.enableMultiTouch = [] {
    // SDL reports every finger already; what is left is to stop the mouse copies of touches.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  };
  h.setVSync = [](bool on) { engine::gfx::Graphics::Get().SetVSync(on); };
  h.setTargetFrameRate = [](int fps) { engine::gfx::Graphics::Get().SetFrameRateCap(fps); };
  // The meaning is inverted: never sleeping means the screen saver is off.
  h.setScreenNeverSleeps = [](bool neverSleep) { engine::gfx::Graphics::Get().SetScreenSaver(!neverSleep); };
  return h;
}

DeviceSettings::Hooks DeviceSettings::SetHooks(Hooks hooks) {
  // Moved out first, so a caller can hand the old hooks back later to restore them.
  Hooks old = std::move(Current());
  Current() = std::move(hooks);
  return old;
}

void DeviceSettings::ApplyAtStart() {
  const Hooks& h = Current();
  // An unset hook is skipped here and below, so a partial set of hooks works.
  if (h.supportsTouch && h.supportsTouch() && h.enableMultiTouch) h.enableMultiTouch();
  if (h.setVSync) h.setVSync(false);
  // Recorded even when no frame-rate hook is set, so TargetFrameRate then reports 60.
  g_targetFrameRate = 60;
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
