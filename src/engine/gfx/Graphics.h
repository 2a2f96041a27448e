#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/gfx/FrameLimiter.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Renderer.h"

namespace engine {
class World;
}

namespace engine::gfx {

class Shader;
class Texture;

class Camera;

struct GraphicsOptions {
  int width = 540, height = 960;
  bool nullRenderer = false;  // no window, no GL: the game logic runs, Render draws nothing
  bool resizable = true;
  bool hidden = false;  // no visible window (headless runs with a real display)
  std::string title = "Korvale";
};

// The window, the GL ES 3.0 context and the frame. Each frame is drawn into an offscreen
// framebuffer of the drawable size: Render draws the world's cameras, the overlays (the UI)
// draw after it into the same framebuffer, ReadPixels reads it back, Present shows it.
class Graphics {
 public:
  static Graphics& Get();

  bool Init(const GraphicsOptions& options);
  void Shutdown();
  bool initialized() const { return initialized_; }
  bool hasGL() const { return context_ != nullptr; }
  bool nullRenderer() const { return options_.nullRenderer; }

  // Window size changes (resizes the frame).
  void HandleEvent(const SDL_Event& e);
  // Draws every enabled camera of the world in depth order, then the overlay callbacks.
  void Render(World& world);
  // Uploads a texture / builds a shader now, ahead of the first frame that draws with it (the
  // driver's own allocations are not ours to free). Nothing without a GL context.
  void Prepare(Texture& texture);
  void Prepare(Shader& shader);
  // Shows the frame (copies it to the window and swaps).
  void Present();
  // The last rendered frame as RGBA rows, top row first. False without GL.
  bool ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h);
  bool ReadImage(Image& out);
  bool SaveScreenshotPng(const std::string& path);
  // Draws one camera into a picture of its own size (photo capture, previews), without
  // touching the frame on screen. False without GL.
  bool RenderCameraToImage(World& world, Camera& camera, int width, int height, Image& out);

  // Drawable size in pixels (the options' size with the null renderer).
  int Width() const { return width_; }
  int Height() const { return height_; }
  SDL_Window* Window() const { return window_; }

  // --- device settings
  void SetVSync(bool on);
  void SetFrameRateCap(int fps) { limiter_.SetCap(fps); }
  int frameRateCap() const { return limiter_.cap(); }
  // Sleeps until the next frame is due under the cap.
  void WaitForNextFrame() { limiter_.Wait(); }
  void SetScreenSaver(bool allowed);
  void SetWindowSize(int w, int h);
  void SetFullscreen(bool fullscreen);
  bool fullscreen() const { return fullscreen_; }

  // --- overlays: called after the 3D pass with the frame bound (the UI draws its lists here).
  using Overlay = std::function<void(int width, int height)>;
  int AddOverlay(Overlay fn, int order = 0);
  void RemoveOverlay(int id);

  Renderer& renderer() { return renderer_; }
  // Frame time of the last Render in milliseconds (CPU side, until the GL calls are issued).
  double lastRenderMs() const { return lastRenderMs_; }

 private:
  Graphics() = default;
  bool CreateContext();
  bool EnsureFramebuffer();
  void DestroyFramebuffer();
  void RefreshSize();

  GraphicsOptions options_;
  bool initialized_ = false;
  bool fullscreen_ = false;
  bool ownsVideo_ = false;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  int width_ = 540, height_ = 960;
  unsigned fbo_ = 0, color_ = 0, depth_ = 0;
  int fboW_ = 0, fboH_ = 0;
  Renderer renderer_;
  FrameLimiter limiter_{60};
  struct OverlayEntry {
    int id;
    int order;
    Overlay fn;
  };
  std::vector<OverlayEntry> overlays_;
  int nextOverlay_ = 1;
  double lastRenderMs_ = 0;
};

}  // namespace engine::gfx
