#pragma once
#include <algorithm>
#include <cstdlib>
#include <vector>
#include <string>

#include <gtest/gtest.h>

#include "engine/gfx/Graphics.h"

namespace gfxtest {

// A real GL ES context through SDL's offscreen driver (Mesa llvmpipe), for pixel tests.
class GLTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::gfx::GraphicsOptions o;
    o.hidden = true;
    ok_ = engine::gfx::Graphics::Get().Init(o);
  }
  static void TearDownTestSuite() { engine::gfx::Graphics::Get().Shutdown(); }
  void SetUp() override { ASSERT_TRUE(ok_) << "no GL ES context under the offscreen video driver"; }
  static inline bool ok_ = false;
};

struct Rgba {
  int r, g, b, a;
};

inline Rgba PixelAt(const engine::gfx::Image& img, int x, int yFromBottom) {
  const uint8_t* p = img.at(x, img.height() - 1 - yFromBottom);
  return {p[0], p[1], p[2], p[3]};
}

// The median brightness pixel of a (2r+1)^2 patch: the sky colour even where a star dot sits.
inline Rgba MedianPatch(const engine::gfx::Image& img, int cx, int cy, int r = 4) {
  std::vector<Rgba> px;
  for (int y = cy - r; y <= cy + r; ++y)
    for (int x = cx - r; x <= cx + r; ++x)
      if (x >= 0 && y >= 0 && x < img.width() && y < img.height()) px.push_back(PixelAt(img, x, y));
  std::sort(px.begin(), px.end(), [](Rgba a, Rgba b) { return a.r + a.g + a.b < b.r + b.g + b.b; });
  return px.empty() ? Rgba{0, 0, 0, 0} : px[px.size() / 2];
}

inline int Difference(Rgba a, Rgba b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

inline std::string OutputPath(const std::string& file) {
  return std::string(KORVALE_BIN_DIR) + "/" + file;
}

}  // namespace gfxtest
