#pragma once
#include <functional>
#include <optional>

struct SDL_Window;

// Keeps a desktop window in the game's portrait shape: a window of another aspect, or one on a
// display taller than the allowed height, is set to 9:16 at a height that fits the display.
// The window is reached through hooks; the app wires them to its SDL window.
class WindowShape {
 public:
  struct Environment {
    std::function<bool()> hasMouse;
    std::function<bool()> isFullScreen;
    // The main camera's aspect (width / height); nothing when there is no main camera.
    std::function<std::optional<float>()> mainCameraAspect;
    std::function<int()> displayHeight;
    std::function<int()> windowHeight;
    // Makes the window windowed and of this size.
    std::function<void(int width, int height)> setWindowed;
    bool wired() const {
      return hasMouse && isFullScreen && mainCameraAspect && displayHeight && windowHeight && setWindowed;
    }
  };

  struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
  };

  static constexpr float kMinAspect = 0.5525f;
  static constexpr float kMaxAspect = 0.5725f;
  static constexpr int kTallestWindow = 1366;

  // The shape needs correcting: a mouse, not full screen, a main camera, and an aspect outside
  // 0.5525..0.5725 or a display taller than maxHeight.
  static bool IsUnsupported(bool hasMouse, bool fullScreen, std::optional<float> cameraAspect,
                            int displayHeight, int maxHeight);
  // The allowed height for a display: its height less 200, at most 1366.
  static int MaxHeightFor(int displayHeight);
  // The corrected window: 9:16 at the allowed height, or at the current height (at least 400)
  // when that already fits.
  static Size CorrectedSize(int maxHeight, int windowHeight);

  // The environment of an SDL window: a mouse on every platform but Android; the camera's
  // aspect is the window's own (the main camera fills it).
  static Environment SdlEnvironment(SDL_Window* window);
  // The engine's window, when there is a real one; unwired with no window or on the offscreen
  // and dummy video drivers (headless runs and screenshots keep the size they were given).
  static Environment GraphicsEnvironment();
};
