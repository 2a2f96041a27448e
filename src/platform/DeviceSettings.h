#pragma once
#include <functional>

// The device settings the bridge makes at start (touch, vertical sync, frame rate, screen
// sleep) and on pause, resume and quit. Each goes through a hook, so that tests see the calls;
// the defaults act on the engine's window (vertical sync, frame-rate cap, screen saver).
class DeviceSettings {
 public:
  struct Hooks {
    std::function<bool()> supportsTouch;
    // Touches are delivered as fingers only, not also as mouse events.
    std::function<void()> enableMultiTouch;
    std::function<void(bool on)> setVSync;
    std::function<void(int fps)> setTargetFrameRate;
    std::function<void(bool neverSleep)> setScreenNeverSleeps;
  };

  // The wiring to SDL and the engine's graphics.
  static Hooks DefaultHooks();
  // Replaces the hooks; returns the previous ones.
  static Hooks SetHooks(Hooks hooks);

  // At start: multi-touch without mouse events where there is touch, no vertical sync, 60 frames
  // per second, the screen never sleeps.
  static void ApplyAtStart();
  // Pause gives the screen back to the system's sleep setting; resume keeps it awake again.
  static void OnPause(bool paused);
  // Quit gives the screen back to the system's sleep setting.
  static void OnQuit();

  // The frame rate last asked for (0: none yet).
  static int TargetFrameRate();
};
