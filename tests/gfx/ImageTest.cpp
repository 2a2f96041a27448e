#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "GfxTestUtil.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/TextureLibrary.h"

using engine::Color;
using engine::gfx::Image;

namespace {

Image Gradient(int w, int h) {
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.Set(x, y, Color(x / float(w - 1), y / float(h - 1), 0.5f, 1));
  return img;
}

TEST(ImageJpeg, RoundTripKeepsSizeAndColoursAtQuality75) {
  Image src = Gradient(96, 64);
  std::vector<uint8_t> jpg = src.EncodeJpeg();  // quality 75 by default
  ASSERT_GT(jpg.size(), 100u);
  EXPECT_EQ(jpg[0], 0xFF);
  EXPECT_EQ(jpg[1], 0xD8);
  Image back;
  std::string err;
  ASSERT_TRUE(Image::DecodeJpeg(jpg, back, &err)) << err;
  ASSERT_EQ(back.width(), 96);
  ASSERT_EQ(back.height(), 64);
  // Lossy, but a smooth gradient stays within a few levels everywhere.
  int worst = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 96; ++x)
      for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(src.at(x, y)[c] - back.at(x, y)[c]));
  EXPECT_LT(worst, 24);
  EXPECT_EQ(back.at(10, 10)[3], 255);
  // Quality matters: 75 is smaller than 100.
  EXPECT_LT(jpg.size(), src.EncodeJpeg(100).size());
}

TEST(ImageJpeg, DamagedDataGivesAnErrorNotACrash) {
  std::vector<uint8_t> good = Gradient(64, 64).EncodeJpeg();
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  std::vector<uint8_t> headerOnly(good.begin(), good.begin() + 20);
  std::vector<uint8_t> garbage(500);
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(i * 37 + 11);
  std::vector<uint8_t> scrambled = good;
  for (size_t i = 200; i < scrambled.size() - 2; i += 7) scrambled[i] = 0xFF;  // markers everywhere
  std::vector<uint8_t> hugeSize = good;
  // SOF0 height/width bytes set to 65535 x 65535.
  for (size_t i = 0; i + 8 < hugeSize.size(); ++i)
    if (hugeSize[i] == 0xFF && hugeSize[i + 1] == 0xC0) {
      hugeSize[i + 5] = hugeSize[i + 6] = hugeSize[i + 7] = hugeSize[i + 8] = 0xFF;
      break;
    }
  // 4000 x 4000 claimed by a file of a few hundred bytes: within the size cap, beyond what the
  // data could code; refused before anything is allocated for it.
  std::vector<uint8_t> bigClaim = good;
  for (size_t i = 0; i + 8 < bigClaim.size(); ++i)
    if (bigClaim[i] == 0xFF && bigClaim[i + 1] == 0xC0) {
      bigClaim[i + 5] = bigClaim[i + 7] = 0x0F;
      bigClaim[i + 6] = bigClaim[i + 8] = 0xA0;
      break;
    }
  const Case cases[] = {{"empty", {}},
                        {"claims more than its data", bigClaim},
                        {"truncated", truncated},
                        {"header only", headerOnly},
                        {"not a jpeg", garbage},
                        {"scrambled", scrambled},
                        {"absurd size", hugeSize}};
  for (const auto& c : cases) {
    Image out(3, 3, Color(1, 0, 0, 1));
    std::string err;
    EXPECT_FALSE(Image::DecodeJpeg(c.bytes, out, &err)) << c.name;
    EXPECT_FALSE(err.empty()) << c.name;
    EXPECT_EQ(out.width(), 3) << c.name << ": a failed decode leaves the target alone";
  }
  std::string err;
  Image out;
  Image::DecodeJpeg(bigClaim, out, &err);
  EXPECT_NE(err.find("size out of range"), std::string::npos) << "refused from the header alone: " << err;
}

TEST(ImagePng, WritesAFileThatDecodesToTheSamePixels) {
  Image src = Gradient(17, 9);  // odd width: no row padding assumptions
  std::string path = gfxtest::OutputPath("image_test.png");
  ASSERT_TRUE(src.WritePng(path));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(Image::ReadFile(path, bytes));
  Image back;
  ASSERT_TRUE(Image::DecodePng(bytes, back));
  EXPECT_EQ(back.pixels(), src.pixels());
  std::remove(path.c_str());
  EXPECT_FALSE(src.WritePng("/nonexistent-dir/x.png"));
  std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + 30);
  EXPECT_FALSE(Image::DecodePng(cut, back));
}

// Chunks whose lengths do not fit the data never reach the decoder: a header that claims a
// gigabyte of image data in a few bytes, or an empty data chunk, is refused with its reason.
TEST(ImagePng, ChunksAreCheckedAgainstTheDataFirst) {
  const std::vector<uint8_t> good = Gradient(8, 8).EncodePng();
  auto chunk = [](const char* type, uint32_t length, std::size_t bodyBytes) {
    std::vector<uint8_t> c = {uint8_t(length >> 24), uint8_t(length >> 16), uint8_t(length >> 8), uint8_t(length)};
    c.insert(c.end(), type, type + 4);
    c.resize(c.size() + bodyBytes + 4, 0);  // body and CRC
    return c;
  };
  const std::vector<uint8_t> signature(good.begin(), good.begin() + 8);
  const std::vector<uint8_t> header(good.begin() + 8, good.begin() + 8 + 25);  // IHDR with its CRC
  auto join = [](std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  const std::vector<uint8_t> rest(good.begin() + 33, good.end());
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {"a gigabyte claimed in 45 bytes", join({signature, header, chunk("IDAT", 1u << 30, 0)}), "beyond the data"},
      {"an empty data chunk", join({signature, header, chunk("IDAT", 0, 0), rest}), "empty PNG data chunk"},
      {"no end chunk", std::vector<uint8_t>(good.begin(), good.end() - 12), "ends inside a chunk header"},
      {"no header first", join({signature, chunk("IDAT", 4, 4), header, rest}), "header chunk"},
      {"no image data", join({signature, header, chunk("IEND", 0, 0)}), "no image data"},
      {"a length beyond 31 bits", join({signature, header, chunk("tEXt", 0xffffffffu, 0), rest}), "beyond the data"},
  };
  for (const auto& c : cases) {
    Image out;
    std::string why;
    EXPECT_FALSE(Image::DecodePng(c.bytes, out, &why)) << c.what;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
  }
  Image back;
  EXPECT_TRUE(Image::DecodePng(good, back)) << "the checks pass a real picture";
}

TEST(ImageSample, BilinearWithVUpAndWrapping) {
  Image img(2, 2);
  img.Set(0, 0, Color(1, 0, 0, 1));  // top-left
  img.Set(1, 0, Color(0, 1, 0, 1));  // top-right
  img.Set(0, 1, Color(0, 0, 1, 1));  // bottom-left
  img.Set(1, 1, Color(1, 1, 1, 1));  // bottom-right
  Color bl = img.Sample(0.25f, 0.25f), tr = img.Sample(0.75f, 0.75f);
  EXPECT_NEAR(bl.b, 1, 1e-3);
  EXPECT_NEAR(bl.r, 0, 1e-3);
  EXPECT_NEAR(tr.g, 1, 1e-3);
  EXPECT_NEAR(tr.r, 0, 1e-3);
  Color mid = img.Sample(0.5f, 0.5f);
  EXPECT_NEAR(mid.r, 0.5f, 0.01);
  EXPECT_NEAR(mid.g, 0.5f, 0.01);
  // u = 1.25 wraps to 0.25.
  EXPECT_NEAR(img.Sample(1.25f, 0.25f).b, 1, 1e-3);
}

TEST(TextureLibraryTest, SetsAreSeededAndDistinct) {
  using engine::gfx::TextureLibrary;
  // Same seed, same picture; another seed, another picture.
  EXPECT_EQ(TextureLibrary::MakeGas(5, 1, 64, 32).pixels(), TextureLibrary::MakeGas(5, 1, 64, 32).pixels());
  EXPECT_NE(TextureLibrary::MakeGas(5, 1, 64, 32).pixels(), TextureLibrary::MakeGas(6, 1, 64, 32).pixels());
  const auto& lib = TextureLibrary::Get();
  for (int i = 0; i < TextureLibrary::kGasCount; ++i)
    for (int j = i + 1; j < TextureLibrary::kGasCount; ++j)
      EXPECT_NE(lib.gas(i)->image().pixels(), lib.gas(j)->image().pixels()) << i << " vs " << j;
  for (int i = 0; i < TextureLibrary::kRockMaskCount; ++i) {
    // A land mask has both land and sea: its values spread over the range.
    const auto& img = lib.rockMask(i)->image();
    int lo = 255, hi = 0;
    for (size_t k = 0; k < img.pixels().size(); k += 4) {
      lo = std::min<int>(lo, img.pixels()[k]);
      hi = std::max<int>(hi, img.pixels()[k]);
    }
    EXPECT_LT(lo, 30) << i;
    EXPECT_GT(hi, 225) << i;
  }
  // Damaged record numbers still find a texture.
  EXPECT_EQ(lib.gas(-1), lib.gas(3));
  EXPECT_EQ(lib.rockMask(7), lib.rockMask(1));
  EXPECT_EQ(lib.starSheet()->width(), 8 * 64);
  EXPECT_NE(lib.Find("Accretion"), nullptr);
  EXPECT_NE(lib.Find("RockMask2"), nullptr);
  EXPECT_EQ(lib.Find("RockMask3"), nullptr);
  EXPECT_EQ(lib.Find("NoSuchTexture"), nullptr);
}

TEST(TextureLibraryTest, SetMadeOnHelperThreadsMatchesPicturesMadeOneByOne) {
  using engine::gfx::TextureLibrary;
  // The shared set is made ahead on a helper thread, its pictures side by side; a race or a
  // generator with hidden state would show as a picture unlike the one made here alone.
  TextureLibrary::MakeAhead();
  const auto& lib = TextureLibrary::Get();
  const uint32_t seed = 20241;
  struct Case {
    std::string name;
    std::function<Image()> make;
  };
  std::vector<Case> cases = {
      {"StarSheet", [=] { return TextureLibrary::MakeStarSheet(seed); }},
      {"Glow", [] { return TextureLibrary::MakeGlow(); }},
      {"Flare", [=] { return TextureLibrary::MakeFlare(seed); }},
      {"StarDot", [] { return TextureLibrary::MakeStarDot(); }},
      {"StarField", [=] { return TextureLibrary::MakeStarField(seed); }},
      {"BlackHole", [] { return TextureLibrary::MakeBlackHole(); }},
      {"Accretion", [=] { return TextureLibrary::MakeAccretion(seed); }},
      {"RingBands", [=] { return TextureLibrary::MakeRingBands(seed); }},
      {"Star", [] { return TextureLibrary::MakeIcon("Star"); }},
  };
  for (int i = 0; i < TextureLibrary::kGasCount; ++i)
    cases.push_back({"Gas" + std::to_string(i), [=] { return TextureLibrary::MakeGas(seed, i); }});
  for (int i = 0; i < TextureLibrary::kRockCount; ++i)
    cases.push_back({"Rock" + std::to_string(i), [=] { return TextureLibrary::MakeRock(seed, i); }});
  for (int i = 0; i < TextureLibrary::kRockMaskCount; ++i)
    cases.push_back({"RockMask" + std::to_string(i), [=] { return TextureLibrary::MakeRockMask(seed, i); }});
  for (const auto& c : cases) {
    auto tex = lib.Find(c.name);
    ASSERT_NE(tex, nullptr) << c.name;
    const Image alone = c.make();
    EXPECT_EQ(tex->width(), alone.width()) << c.name;
    EXPECT_TRUE(tex->image().pixels() == alone.pixels()) << c.name;
  }
}

TEST(TextureLibraryTest, GasTextureHasNoSeamAroundThePlanet) {
  auto img = engine::gfx::TextureLibrary::MakeGas(3, 2, 128, 64);
  // The first and last columns meet on the sphere; they must be as close as neighbours are.
  int seam = 0, inner = 0;
  for (int y = 0; y < 64; ++y) {
    seam += std::abs(img.at(0, y)[0] - img.at(127, y)[0]);
    inner += std::abs(img.at(63, y)[0] - img.at(64, y)[0]);
  }
  EXPECT_LT(seam, inner * 3 + 64 * 4);
}

}  // namespace
