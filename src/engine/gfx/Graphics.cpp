/*
 * Runs the window, the GL context and the offscreen framebuffer between them. Init brings these up
 * in that order; a frame is then Render followed by Present, and ReadPixels can fetch the picture
 * before or after Present. width_ and height_ hold the wanted size, fboW_ and fboH_ the size last
 * allocated: a resize changes only the first pair, and the next Render rebuilds the framebuffer
 * when the two differ. A null context_ marks the absence of GL and makes the drawing and reading
 * methods return early.
 */
#include "engine/gfx/Graphics.h"

#include <algorithm>

#include "engine/World.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/GL.h"
#include "engine/gfx/Shader.h"
#include "engine/gfx/Texture.h"
#include "engine/os/Log.h"

#include "engine/gfx/DriverAllocations.h"

namespace engine::gfx {

// The class declares no destructor, so the window and context are released through Shutdown, not
// when this static goes away at exit.
Graphics& Graphics::Get() {
  static Graphics g;
  return g;
}

bool Graphics::Init(const GraphicsOptions& options) {
  // A second Init starts over. Shutdown also drops the overlays, so they have to be added again
  // afterwards.
  if (initialized_) Shutdown();
  options_ = options;
  width_ = std::max(1, options.width);
  height_ = std::max(1, options.height);
  // SDL is not touched on this path: window_ and context_ stay null, and the size is simply the
  // one from the options.
  if (options.nullRenderer) {
    initialized_ = true;
    return true;
  }
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    DriverAllocations driverAllocations;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      LogError(std::string("Cannot start the video system: ") + SDL_GetError());
      return false;
    }
    // Remembered so that Shutdown stops the video system only if it was started here, not when the
    // host program had it running already.
    ownsVideo_ = true;
  }
  if (!CreateContext()) {
    // Clears up whatever CreateContext left behind, such as a window without a context, and the
    // video system if it was started above.
    Shutdown();
    return false;
  }
  initialized_ = true;
  // Must come before the first GPU upload, so that objects stamped with an older generation count
  // as stale in this context.
  ++GlContext::generation;
  GlContext::alive = true;
  // On a high-DPI display the drawable can be larger than the window size asked for, so the real
  // size is read before the framebuffer is allocated.
  RefreshSize();
  SetVSync(false);
  LogInfo(std::string("Graphics: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
          reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", " + std::to_string(width_) + "x" +
          std::to_string(height_));
  return EnsureFramebuffer();
}

bool Graphics::CreateContext() {
  // Mesa's EGL driver keeps one-time allocations for the life of the process.
  DriverAllocations driverAllocations;
  // ES 3.0 everywhere: the same shaders on desktop, Android and the web.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  // SDL reads these attributes when it creates the window and the context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options_.hidden) flags |= SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_, height_, flags);
  if (!window_) {
    LogError(std::string("Cannot open the window: ") + SDL_GetError());
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    // Some drivers only give ES through EGL.
    SDL_DestroyWindow(window_);
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_, height_, flags);
    if (window_) context_ = SDL_GL_CreateContext(window_);
  }
  // Covers both ways the second try can fail: without a window, context_ is still null from the
  // first try.
  if (!context_) {
    LogError(std::string("Cannot make a GL ES 3.0 context: ") + SDL_GetError());
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  return true;
}

void Graphics::Prepare(Texture& texture) {
  if (!context_) return;
  DriverAllocations driverAllocations;
  texture.Bind(0);
}

void Graphics::Prepare(Shader& shader) {
  if (!context_) return;
  DriverAllocations driverAllocations;
  shader.Use();
}

// Each step checks what exists, so this also works after a half-finished Init or when called
// twice. The order matters: the framebuffer needs the live context, the context goes before its
// window, and the window before the video system. The generation changes before the context is
// deleted, so surviving GPU objects know their handles are dead.
void Graphics::Shutdown() {
  DriverAllocations driverAllocations;
  if (context_) {
    DestroyFramebuffer();
    GlContext::alive = false;
    ++GlContext::generation;
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
  }
  if (window_) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (ownsVideo_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ownsVideo_ = false;
  }
  overlays_.clear();
  initialized_ = false;
  fullscreen_ = false;
}

void Graphics::RefreshSize() {
  if (!window_) return;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  // Falls back to the window size when no drawable size is reported; if that is zero too, the last
  // good size stays.
  if (w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
  if (w > 0 && h > 0) {
    width_ = w;
    height_ = h;
  }
}

// Leaves the framebuffer bound on success. With an unchanged size the old picture is kept; going
// from 540x960 to 1080x1920, fboW_ no longer matches width_, so everything is deleted and
// allocated anew.
bool Graphics::EnsureFramebuffer() {
  if (!context_) return false;
  if (fbo_ && fboW_ == width_ && fboH_ == height_) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return true;
  }
  DestroyFramebuffer();
  glGenFramebuffers(1, &fbo_);
  glGenRenderbuffers(1, &color_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    LogError("The frame buffer is incomplete");
    DestroyFramebuffer();
    return false;
  }
  // Recorded only once the framebuffer is complete; a failed build leaves zeros, and the next call
  // tries again.
  fboW_ = width_;
  fboH_ = height_;
  // New renderbuffer storage has undefined contents, so a frame shown or read before anything is
  // drawn would be noise without this clear.
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  return true;
}

void Graphics::DestroyFramebuffer() {
  if (!context_) return;
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  // Zeroed names tell EnsureFramebuffer to build again and make Present and ReadPixels refuse
  // until it has.
  fbo_ = color_ = depth_ = 0;
  fboW_ = fboH_ = 0;
}

void Graphics::HandleEvent(const SDL_Event& e) {
  if (!context_ || e.type != SDL_WINDOWEVENT) return;
  // SDL may send both events for one resize; reading the size twice does no harm.
  if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) RefreshSize();
}

void Graphics::Render(World& world) {
  if (!context_) return;
  Uint64 t0 = SDL_GetPerformanceCounter();
  if (!EnsureFramebuffer()) return;
  renderer_.Render(world, width_, height_, true);
  // Stable, so overlays of equal order run as they were added: orders 10, 0, 0 run as second,
  // third, first.
  std::stable_sort(overlays_.begin(), overlays_.end(), [](const OverlayEntry& a, const OverlayEntry& b) { return a.order < b.order; });
  // Copy: an overlay may remove itself while running.
  auto overlays = overlays_;
  for (auto& o : overlays) {
    // Bound again for each overlay, since the one before may have left another target or viewport
    // set.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width_, height_);
    o.fn(width_, height_);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  lastRenderMs_ = static_cast<double>(SDL_GetPerformanceCounter() - t0) * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
}

// Copies pixel for pixel at the framebuffer's own size, even if the window changed since Render.
// The offscreen frame survives the swap, which the window's back buffer need not, and is bound
// again at the end so that later GL calls do not land in the window.
void Graphics::Present() {
  if (!context_ || !fbo_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, fboW_, fboH_, 0, 0, fboW_, fboH_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  SDL_GL_SwapWindow(window_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

bool Graphics::ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) {
  if (!context_ || !fbo_) return false;
  w = fboW_;
  h = fboH_;
  rgba.resize(static_cast<size_t>(w) * h * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL gives the bottom row first; callers get the top row first.
  const size_t row = static_cast<size_t>(w) * 4;
  std::vector<uint8_t> tmp(row);
  // Swaps rows from both ends inwards; with 5 rows, 0 trades with 4 and 1 with 3, while row 2
  // stays.
  for (int y = 0; y < h / 2; ++y) {
    std::copy_n(&rgba[y * row], row, tmp.data());
    std::copy_n(&rgba[(h - 1 - y) * row], row, &rgba[y * row]);
    std::copy_n(tmp.data(), row, &rgba[(h - 1 - y) * row]);
  }
  return true;
}

bool Graphics::ReadImage(Image& out) {
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  if (!ReadPixels(px, w, h)) return false;
  out = Image(w, h);
  out.pixels() = std::move(px);
  return true;
}

bool Graphics::SaveScreenshotPng(const std::string& path) {
  Image img;
  if (!ReadImage(img)) {
    LogError("No frame to save as " + path);
    return false;
  }
  return img.WritePng(path);
}

// Uses a temporary framebuffer, deleted on success and failure alike, then binds the frame and its
// viewport again. If the framebuffer is incomplete, out is left as it was.
bool Graphics::RenderCameraToImage(World& world, Camera& camera, int w, int h, Image& out) {
  if (!context_ || w <= 0 || h <= 0 || w > 8192 || h > 8192) return false;
  unsigned fbo = 0, col = 0, dep = 0;
  glGenFramebuffers(1, &fbo);
  glGenRenderbuffers(1, &col);
  glGenRenderbuffers(1, &dep);
  glBindRenderbuffer(GL_RENDERBUFFER, col);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, dep);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, col);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, dep);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (ok) {
    glViewport(0, 0, w, h);
    renderer_.RenderCamera(world, camera, w, h, true);
    out = Image(w, h);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels().data());
    out.FlipVertically();
  }
  glDeleteFramebuffers(1, &fbo);
  glDeleteRenderbuffers(1, &col);
  glDeleteRenderbuffers(1, &dep);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, width_, height_);
  return ok;
}

void Graphics::SetVSync(bool on) {
#ifdef __EMSCRIPTEN__
  // The browser's animation callback paces the frames; an interval of 0 there would move the
  // loop onto timers instead.
  (void)on;
#else
  if (context_) SDL_GL_SetSwapInterval(on ? 1 : 0);
#endif
}

void Graphics::SetScreenSaver(bool allowed) {
  // The null renderer never starts SDL's video system, which these calls belong to.
  if (options_.nullRenderer) return;
  if (allowed) SDL_EnableScreenSaver();
  else SDL_DisableScreenSaver();
}

void Graphics::SetWindowSize(int w, int h) {
  if (w <= 0 || h <= 0) return;
  if (!window_) {
    width_ = w;
    height_ = h;
    return;
  }
  SDL_SetWindowSize(window_, w, h);
  RefreshSize();
  // Offscreen drivers may not report a new drawable size; trust the request then.
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  if (dw <= 0 || dh <= 0) {
    width_ = w;
    height_ = h;
  }
}

void Graphics::SetFullscreen(bool fs) {
  // Kept even without a window, so fullscreen() reports the last request.
  fullscreen_ = fs;
  if (!window_) return;
  SDL_SetWindowFullscreen(window_, fs ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  RefreshSize();
}

int Graphics::AddOverlay(Overlay fn, int order) {
  // Ids start at 1 and are not reused, not even after Shutdown, so a stale id cannot remove a
  // newer overlay.
  int id = nextOverlay_++;
  overlays_.push_back({id, order, std::move(fn)});
  return id;
}

// An unknown id removes nothing. During Render the removal takes effect from the next frame,
// because the loop walks a copy.
void Graphics::RemoveOverlay(int id) {
  overlays_.erase(std::remove_if(overlays_.begin(), overlays_.end(), [&](const OverlayEntry& o) { return o.id == id; }),
                  overlays_.end());
}

}  // namespace engine::gfx
