#pragma once
#include <cstdint>
#include <functional>

struct ImDrawData;

namespace engine::ui {

// Draws Dear ImGui's draw lists with OpenGL ES 3.0 (the packaged GL backend targets desktop GL).
// Texture ids carry GL texture names. A font texture uploaded by UploadAlpha8 is a one-channel
// texture swizzled to white with alpha, a quarter of the RGBA size (in the browser, which has no
// swizzle, a luminance-alpha one of half the size).
class UiRenderer {
 public:
  UiRenderer() = default;
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Needs a current GL ES 3.0 context; false (and a log line) when the shaders fail.
  bool Init();
  void Shutdown();
  // Drops the GL names without deleting them (their context is gone).
  void Forget() { program_ = vao_ = vbo_ = ebo_ = 0; }
  bool ready() const { return program_ != 0; }

  // framebuffer: the pixel size of the target; draw data positions are in its display units.
  void Render(const ImDrawData* data, int framebufferWidth, int framebufferHeight);

  // Called for every texture id before it is bound; true when it bound the texture itself
  // (textures of the graphics layer that upload on first use).
  std::function<bool(void* id)> bindTexture;

  static std::uint32_t UploadAlpha8(const unsigned char* pixels, int width, int height);
  static std::uint32_t UploadRgba(const unsigned char* pixels, int width, int height, bool linear = true);
  static void DeleteTexture(std::uint32_t texture);

 private:
  std::uint32_t program_ = 0, vao_ = 0, vbo_ = 0, ebo_ = 0;
  int locProj_ = -1, locTex_ = -1;
};

}  // namespace engine::ui
