#include <gtest/gtest.h>

#include <vector>

#include "GfxTestUtil.h"
#include "engine/gfx/DriverAllocations.h"
#include "engine/gfx/GL.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/SmallRandom.h"
#include "engine/gfx/Texture.h"

namespace {

using engine::gfx::Image;
using engine::gfx::Texture;

Image Noisy(int w, int h, uint32_t seed) {
  Image img(w, h);
  engine::gfx::SmallRandom rnd(seed);
  for (auto& p : img.pixels()) p = static_cast<uint8_t>(rnd.Next() & 255);
  return img;
}

// One mipmap level of the texture bound to unit 0, read through a frame buffer.
std::vector<uint8_t> ReadLevel(unsigned texture, int level, int w, int h) {
  unsigned fbo = 0;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, level);
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  glDeleteFramebuffers(1, &fbo);
  return px;
}

class TextureMipmapTest : public gfxtest::GLTest {};

// The levels are made on the CPU; they must be the driver's own, or every far planet would
// look a little different from before.
TEST_F(TextureMipmapTest, LevelsMadeHereMatchTheDriversOwn) {
  struct Size {
    int w, h;
  };
  for (const Size s : {Size{256, 128}, Size{64, 64}, Size{8, 32}, Size{16, 1}, Size{1, 4}}) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    const Image img = Noisy(s.w, s.h, static_cast<uint32_t>(s.w * 131 + s.h));
    auto ours = Texture::Create("Ours", img);
    ours->Bind(0);
    ASSERT_NE(ours->boundId(), 0u);

    // The same rows as the texture uploads them, bottom row first, levels from the driver.
    Image flipped = img;
    flipped.FlipVertically();
    unsigned theirs = 0;
    glGenTextures(1, &theirs);
    glBindTexture(GL_TEXTURE_2D, theirs);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, s.w, s.h, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.pixels().data());
    {
      engine::gfx::DriverAllocations driverAllocations;
      glGenerateMipmap(GL_TEXTURE_2D);
    }
    int level = 0;
    for (int w = s.w, h = s.h; w > 1 || h > 1;) {
      w = std::max(1, w / 2);
      h = std::max(1, h / 2);
      ++level;
      EXPECT_EQ(ReadLevel(ours->boundId(), level, w, h), ReadLevel(theirs, level, w, h)) << "level " << level;
    }
    glDeleteTextures(1, &theirs);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
}

}  // namespace

TEST(ImageHalfSize, PairsRowsThenColumnsAndHandlesThinPictures) {
  Image img(2, 2);
  const uint8_t values[4] = {0, 1, 2, 1};  // top row 0 1, bottom row 2 1: rounding order shows
  for (int i = 0; i < 4; ++i) img.at(i % 2, i / 2)[0] = values[i];
  // Each row's pair first: ceil(0.5) = 1 and ceil(1.5) = 2, then ceil(1.5) = 2. Columns first
  // would give 1.
  EXPECT_EQ(img.HalfSize().at(0, 0)[0], 2);

  Image thin(5, 1);
  for (int x = 0; x < 5; ++x) thin.at(x, 0)[1] = static_cast<uint8_t>(x * 50);
  const Image half = thin.HalfSize();
  ASSERT_EQ(half.width(), 2);
  ASSERT_EQ(half.height(), 1);
  EXPECT_EQ(half.at(0, 0)[1], 25);   // 0 and 50
  EXPECT_EQ(half.at(1, 0)[1], 125);  // 100 and 150; the fifth column is left out
  EXPECT_TRUE(Image().HalfSize().empty());
}
