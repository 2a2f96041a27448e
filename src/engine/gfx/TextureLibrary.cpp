/*
 * Computes the game's pictures from seeds, noise and distance formulas, and hands them out as
 * textures by index or name. Each Make function fills an Image from its arguments alone. The
 * constructor lists those calls as Picture entries, wraps each in a PictureJob shared by its
 * Texture and a task posted to the helper threads, and routes the costly ones through a
 * PictureCache. The textures therefore exist as soon as the constructor returns, while their
 * pixels may come later. MakeAhead has to run before the first Get, because the shared set reads
 * its cache path only once.
 */
#include "engine/gfx/TextureLibrary.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <future>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "engine/gfx/Noise.h"
#include "engine/gfx/PictureCache.h"
#include "engine/gfx/PictureJobs.h"
#include "engine/gfx/SmallRandom.h"

// Set by the build to a hash of the picture code and the build's settings.
#ifndef KORVALE_PICTURE_CODE
#define KORVALE_PICTURE_CODE ""
#endif

namespace engine::gfx {

namespace {
// The browser build has no threads: there the same jobs run one after another.
#ifdef __EMSCRIPTEN__
constexpr std::launch kJobs = std::launch::deferred;
#else
constexpr std::launch kJobs = std::launch::async;
#endif
constexpr float kPi = glm::pi<float>();
constexpr float kTwoPi = glm::two_pi<float>();

inline uint8_t B(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
inline void Put(Image& img, int x, int y, float r, float g, float b, float a) {
  uint8_t* p = img.at(x, y);
  p[0] = B(r); p[1] = B(g); p[2] = B(b); p[3] = B(a);
}
// The edges may come in either order but must differ. With a > b the curve falls: Smoothstep(1.0,
// 0.9, r) is 1 up to r = 0.9, 0.5 at 0.95 and 0 from 1.0 on. Many fades below rely on this.
inline float Smoothstep(float a, float b, float x) {
  float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}
const char* kIcons[] = {"Circle", "Ring", "Star", "Plus", "Minus", "Cross", "Check", "ArrowLeft", "ArrowRight"};

// Stretches the values of one channel to use the full 0..1 range (noise sums bunch up in the middle).
void Normalize(std::vector<float>& v) {
  // The vector must not be empty, as both iterators are dereferenced next.
  auto [lo, hi] = std::minmax_element(v.begin(), v.end());
  // The floor on the span keeps a flat input from dividing by zero; its values all become 0.
  float a = *lo, span = std::max(*hi - *lo, 1e-6f);
  for (float& x : v) x = (x - a) / span;
}
}  // namespace

// Works in two passes, since Normalize needs the lowest and highest band value of the whole
// picture before a pixel can be written. Red and blue carry the bands, green the fine detail.
Image TextureLibrary::MakeGas(uint32_t seed, int style, int w, int h) {
  Noise n(seed * 31 + style);
  Image img(w, h);
  // Bands run along u (longitude); v is latitude. Warp them with noise for turbulence.
  const float bandFreq[] = {11.0f, 6.0f, 8.0f, 4.5f};
  const float warpAmp[] = {0.035f, 0.05f, 0.12f, 0.03f};
  const int P = 8;  // lattice cells around the planet; keeps the seam invisible
  // Only the low two bits of style pick the table entries, so style 5 uses entry 1, yet the full
  // style still goes into the noise seed above.
  float f = bandFreq[style & 3], wa = warpAmp[style & 3];
  std::vector<float> bands(static_cast<size_t>(w) * h), fine(bands.size());
  // A storm spot for style 1.
  float spotU = 0.3f + 0.4f * Noise::Hash01(seed, 7), spotV = 0.35f + 0.1f * Noise::Hash01(seed, 8);
  for (int y = 0; y < h; ++y) {
    // Row 0 is the top, so v is flipped: with h = 128 it runs from about 0.996 down to 0.004.
    float v = 1.0f - (y + 0.5f) / h;
    for (int x = 0; x < w; ++x) {
      float u = (x + 0.5f) / w;
      float X = u * P, Y = v * P * 0.5f;
      float warp = (n.Fbm(X, Y * 2, 0.5f, 4, P, 0) - 0.5f) * wa * 2;
      float lat = v + warp;
      float b = 0.5f + 0.5f * std::sin(lat * f * kTwoPi * 0.5f + 3 * n.Value(lat * 9, 0.3f, 1.7f));
      b = 0.65f * b + 0.35f * n.Value(0.5f, lat * f * 2.3f, 4.2f);
      if ((style & 3) == 1) {
        float du = std::fabs(u - spotU);
        // Takes the shorter way round the planet, so a spot near the seam continues on the other
        // side: a difference of 0.9 becomes 0.1, then 0.2 after doubling.
        du = std::min(du, 1 - du) * 2.0f;
        float dv = (v - spotV) * 3.2f;
        float d = std::sqrt(du * du * 4 + dv * dv * 4);
        // 1 at the spot's centre, falling to 0 at d = 0.35, so the blend below leaves the bands
        // outside the spot unchanged.
        float swirl = Smoothstep(0.35f, 0.0f, d);
        b = b * (1 - swirl) + swirl * (0.9f - 0.4f * d);
      }
      size_t i = static_cast<size_t>(y) * w + x;
      bands[i] = b;
      // X * 4 runs over 0..32 around the planet, so the period passed grows with it to P * 4.
      fine[i] = n.Fbm(X * 4, Y * 8, 2.5f, 3, P * 4, 0);
    }
  }
  Normalize(bands);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      size_t i = static_cast<size_t>(y) * w + x;
      Put(img, x, y, bands[i], fine[i], bands[i], 1);
    }
  return img;
}

// Mixes smooth and ridged noise by style, then stretches the result, so every style reaches from
// black to white whatever its weights. All three colour channels get the same value.
Image TextureLibrary::MakeRock(uint32_t seed, int style, int w, int h) {
  Noise n(seed * 53 + style + 100);
  Image img(w, h);
  const int P = 8;
  std::vector<float> val(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    float v = (y + 0.5f) / h;
    for (int x = 0; x < w; ++x) {
      float u = (x + 0.5f) / w;
      float X = u * P, Y = v * P * 0.5f;
      float base = n.Fbm(X, Y, 0.3f, 5, P, 0);
      float ridge = n.Ridged(X * 1.5f, Y * 1.5f, 3.1f, 3, 0, 0);
      float t;
      switch (style & 3) {
        case 0: t = 0.6f * base + 0.4f * ridge; break;                          // mountains
        case 1: t = 0.85f * base + 0.15f * n.Value(X * 8, Y * 8, 9.0f, P * 8); break;  // plains
        case 2: t = 0.4f * base + 0.6f * ridge * ridge; break;                  // cracked
        default: t = 0.5f * base + 0.5f * n.Fbm(X * 3, Y * 3, 6.0f, 2, P * 3, 0); break;  // mottled
      }
      val[static_cast<size_t>(y) * w + x] = t;
    }
  }
  Normalize(val);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float t = val[static_cast<size_t>(y) * w + x];
      Put(img, x, y, t, t, t, 1);
    }
  return img;
}

// Like MakeRock in its two passes, but the values are replaced by their ranks instead of being
// stretched, which fixes their distribution and not just their range.
Image TextureLibrary::MakeRockMask(uint32_t seed, int style, int w, int h) {
  Noise n(seed * 71 + style + 200);
  Image img(w, h);
  const int periods[] = {3, 6, 4};
  // The style must not be negative: % keeps the sign, and the index would fall before the table.
  int P = periods[style % 3];
  std::vector<float> val(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    float v = (y + 0.5f) / h;
    for (int x = 0; x < w; ++x) {
      float u = (x + 0.5f) / w;
      float X = u * P, Y = v * P * 0.5f;
      val[static_cast<size_t>(y) * w + x] = n.Fbm(X, Y, 0.7f, 6, P, 0, 0.55f);
    }
  }
  // Equalise: a mask value is the share of the surface below it, so a threshold of 0.5 means
  // half land, half basin, whatever the noise did.
  std::vector<uint32_t> order(val.size());
  // Pixel indices are sorted rather than the values, so each rank can be written back to the pixel
  // it belongs to.
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return val[a] < val[b]; });
  // Runs only after the sort, whose comparison reads val. Four pixels 0.2, 0.9, 0.5, 0.4 have
  // ranks 0, 3, 2, 1 and become 0, 1, 0.67, 0.33. The divisor needs a picture of at least two
  // pixels.
  for (size_t r = 0; r < order.size(); ++r) val[order[r]] = static_cast<float>(r) / static_cast<float>(order.size() - 1);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float t = val[static_cast<size_t>(y) * w + x];
      Put(img, x, y, t, t, t, 1);
    }
  return img;
}

Image TextureLibrary::MakeStarSheet(uint32_t seed, int fs) { return StarSheet(seed, fs, true); }

// The parallel flag changes only which threads compute the rows, not the pixels: each row depends
// on the seed and its own frame numbers.
Image TextureLibrary::StarSheet(uint32_t seed, int fs, bool parallel) {
  Noise n(seed * 13 + 300);
  const int cols = kStarSheetColumns, rows = kStarSheetRows, frames = cols * rows;
  Image img(fs * cols, fs * rows);
  const int P = 6;
  // One job per row of frames; the rows write disjoint pixels.
  auto row = [&](int cy) {
    for (int cx = 0; cx < cols; ++cx) {
      const int f = cy * cols + cx;  // frame 0 is the top-left cell
      // The frame's phase goes once round a circle, so frame 63 flows back into frame 0.
      float phi = kTwoPi * f / frames;
      // The coarse layer moves on a circle of radius 0.6, the fine one on a circle of 0.9 a
      // quarter turn ahead, so they slide across each other. Frame 16 has phi = pi/2, giving
      // offsets (0, 0.6) and (-0.9, 0).
      float ox1 = std::cos(phi) * 0.6f, oy1 = std::sin(phi) * 0.6f;
      float ox2 = -std::sin(phi) * 0.9f, oy2 = std::cos(phi) * 0.9f;
      for (int y = 0; y < fs; ++y) {
        for (int x = 0; x < fs; ++x) {
          float u = (x + 0.5f) / fs, v = (y + 0.5f) / fs;
          float X = u * P, Y = v * P;
          // The period is given for both axes here, as a frame spans P cells each way; the finer
          // layer doubles both its coordinates and its periods.
          float a = n.Fbm(X + ox1, Y + oy1, 0.0f, 3, P, P);
          float b = n.Fbm(X * 2 + ox2, Y * 2 + oy2, 5.0f, 2, P * 2, P * 2);
          float s = Smoothstep(0.25f, 0.8f, 0.55f * a + 0.45f * b);
          Put(img, cx * fs + x, cy * fs + y, s, s, s, 1);
        }
      }
    }
  };
  std::vector<std::future<void>> jobs;
  // Starts at row 1 because the calling thread makes row 0 itself. Deferred jobs do not start
  // here; they run inside get below, one after another.
  for (int cy = 1; cy < rows; ++cy) jobs.push_back(std::async(parallel ? kJobs : std::launch::deferred, row, cy));
  row(0);
  // The jobs use img, n and the other locals by reference, so all must have ended before the
  // return. get also passes on an exception thrown in a row.
  for (auto& j : jobs) j.get();
  return img;
}

// White everywhere, with the shape in alpha alone: a tight Gaussian core plus a wider halo.
Image TextureLibrary::MakeGlow(int size) {
  Image img(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Maps pixel centres to -1..1, so r is 0 in the middle, 1 at the middle of each side and
      // about 1.41 in the corners.
      float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
      float r = std::sqrt(dx * dx + dy * dy);
      float core = std::exp(-r * r * 9.0f);
      // The max keeps the base from going negative in the corners, where pow with a fractional
      // exponent would give NaN.
      float halo = std::pow(std::max(0.0f, 1.0f - r), 2.2f) * 0.55f;
      // The last factor brings alpha to 0 by r = 1, so no square outline shows at the picture's
      // border.
      float a = std::clamp(core + halo, 0.0f, 1.0f) * Smoothstep(1.0f, 0.9f, r);
      Put(img, x, y, 1, 1, 1, a);
    }
  return img;
}

Image TextureLibrary::MakeFlare(uint32_t seed, int size) {
  Image img(size, size);
  SmallRandom rnd(seed + 400);
  // Gives 4, 5 or 6 rays. The draws from rnd must keep their order, or the same seed makes another
  // flare.
  int spikes = 4 + static_cast<int>(rnd.Next() % 3);
  float rot = rnd.Range(0, kPi);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
      float r = std::sqrt(dx * dx + dy * dy);
      float ang = std::atan2(dy, dx) + rot;
      // The absolute cosine peaks once per ray: with 5 spikes it repeats every 2 pi / 5. Where
      // atan2 jumps by 2 pi the cosine's argument jumps by spikes * pi, which leaves its absolute
      // value unchanged, so no seam appears. The power of 40 narrows the rays.
      float ray = std::pow(std::fabs(std::cos(ang * spikes * 0.5f)), 40.0f) * std::max(0.0f, 1 - r);
      float core = std::exp(-r * r * 30.0f);
      float soft = std::exp(-r * r * 5.0f) * 0.3f;
      float a = std::clamp(core + ray * 0.9f + soft, 0.0f, 1.0f) * Smoothstep(1.0f, 0.85f, r);
      Put(img, x, y, 1, 1, 1, a);
    }
  return img;
}

Image TextureLibrary::MakeStarDot(int size) {
  Image img(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
      float r2 = dx * dx + dy * dy;
      float a = std::clamp(std::exp(-r2 * 14.0f) + 0.25f * std::exp(-r2 * 3.0f), 0.0f, 1.0f);
      // Fades out between r = 0.8 and 1, since the wider Gaussian is still about 0.012 at the rim.
      a *= Smoothstep(1.0f, 0.8f, std::sqrt(r2));
      Put(img, x, y, 1, 1, 1, a);
    }
  return img;
}

Image TextureLibrary::MakeStarField(uint32_t seed, int size) {
  Image img(size, size, Color(0, 0, 0, 0));
  SmallRandom rnd(seed + 500);
  // One star per 320 pixels: a size of 512 gives 819.
  int count = size * size / 320;
  for (int i = 0; i < count; ++i) {
    float cx = rnd.Range(0, static_cast<float>(size)), cy = rnd.Range(0, static_cast<float>(size));
    // The power makes faint stars common and bright ones rare: a draw of 0.5 becomes about 0.18.
    // Brighter stars also get a larger radius, up to 2.2 pixels.
    float bright = std::pow(rnd.Range(0.05f, 1.0f), 2.5f);
    float rad = 0.6f + 1.6f * bright;
    float tint = rnd.Range(0, 1);
    // The lowest 30 percent of tints lose some red and look bluish, the highest 30 percent lose
    // some blue and look warm.
    float cr = tint < 0.3f ? 0.75f : 1.0f, cb = tint > 0.7f ? 0.8f : 1.0f;
    // Covers two radii, where the falloff has dropped to exp(-4), about 0.02 of the peak.
    int r = static_cast<int>(std::ceil(rad * 2));
    for (int y = -r; y <= r; ++y)
      for (int x = -r; x <= r; ++x) {
        int px = ((static_cast<int>(cx) + x) % size + size) % size;  // tiles seamlessly
        int py = ((static_cast<int>(cy) + y) % size + size) % size;
        // Squared distance from the pixel's centre to the star's place within its own pixel,
        // measured before wrapping. For cx = 10.3 and x = 0 the horizontal part is 0.5 - 0.3 =
        // 0.2.
        float d2 = (x + 0.5f - (cx - std::floor(cx))) * (x + 0.5f - (cx - std::floor(cx))) +
                   (y + 0.5f - (cy - std::floor(cy))) * (y + 0.5f - (cy - std::floor(cy)));
        float a = bright * std::exp(-d2 / (rad * rad));
        uint8_t* p = img.at(px, py);
        float old = p[3] / 255.0f;
        // Where stars overlap, the stronger one sets both colour and alpha; they are not summed.
        if (a > old) Put(img, px, py, cr, 0.92f, cb, a);
      }
  }
  return img;
}

Image TextureLibrary::MakeBlackHole(int size) {
  Image img(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
      float r = std::sqrt(dx * dx + dy * dy);
      // An opaque black shadow, a thin hot photon ring at its edge and a faint lensing halo.
      const float hole = 0.42f;
      float ringD = (r - hole - 0.025f) / 0.02f;
      float ring = std::exp(-ringD * ringD);
      // The exponential grows towards the centre, so the last factor cuts it off inside the hole;
      // just outside it starts at 0.35.
      float halo = std::exp(-(r - hole) * 6.0f) * 0.35f * (r > hole ? 1.0f : 0.0f);
      float inside = Smoothstep(hole + 0.01f, hole - 0.01f, r);
      float glowA = std::clamp(ring + halo, 0.0f, 1.0f) * Smoothstep(1.0f, 0.85f, r);
      float a = std::max(inside, glowA);
      float cr = (1.0f * ring + 1.0f * halo) * (1 - inside);
      float cg = (0.85f * ring + 0.55f * halo) * (1 - inside);
      float cb = (0.6f * ring + 0.3f * halo) * (1 - inside);
      // Colour is stored un-premultiplied: where only the glow is, scale it to full.
      float k = a > 1e-3f ? 1.0f / std::max(a, 1e-3f) : 0.0f;
      Put(img, x, y, cr * k, cg * k, cb * k, a);
    }
  return img;
}

Image TextureLibrary::MakeAccretion(uint32_t seed, int size) {
  Noise n(seed * 17 + 600);
  Image img(size, size);
  const int P = 12;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
      float r = std::sqrt(dx * dx + dy * dy);
      float ang = std::atan2(dy, dx) / kTwoPi + 0.5f;  // 0..1
      // Spiral streaks: noise in (angle + log radius) so the streaks wind inwards.
      float s = ang * P + std::log(std::max(r, 0.01f)) * 5.0f;
      float streak = n.Fbm(s, r * 10.0f, 0.0f, 3, P, 0);
      // Empty inside r = 0.40, full from 0.5 to 0.62, then fading to nothing at 1.
      float band = Smoothstep(0.40f, 0.5f, r) * Smoothstep(1.0f, 0.62f, r);
      float hot = Smoothstep(0.8f, 0.45f, r);  // hotter towards the inner edge
      float a = std::clamp(band * (0.35f + 0.9f * streak * streak), 0.0f, 1.0f);
      Put(img, x, y, 1.0f, 0.55f + 0.4f * hot, 0.25f + 0.6f * hot * hot, a);
    }
  return img;
}

// The picture varies only along u, so its 4 rows are identical. Brightness goes into the colour
// and density into alpha, which stays within 0.25..1 outside the gap.
Image TextureLibrary::MakeRingBands(uint32_t seed, int w) {
  Noise n(seed * 7 + 700);
  Image img(w, 4);
  for (int x = 0; x < w; ++x) {
    float u = (x + 0.5f) / w;
    float b = n.Fbm(u * 24.0f, 0.5f, 0.0f, 4);
    float density = Smoothstep(0.3f, 0.55f, n.Fbm(u * 10.0f, 2.5f, 1.0f, 3)) * 0.75f + 0.25f;
    // A clear gap, like a moon's clearing.
    density *= 1.0f - 0.85f * Smoothstep(0.03f, 0.0f, std::fabs(u - 0.62f));
    for (int y = 0; y < 4; ++y) Put(img, x, y, b, b, b, density);
  }
  return img;
}

// Each shape gives a distance d that the last step turns into alpha. An unknown name leaves d at
// 1e9, so the icon comes out fully transparent.
Image TextureLibrary::MakeIcon(std::string_view name, int size) {
  Image img(size, size, Color(1, 1, 1, 0));
  auto segDist = [](glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    glm::vec2 pa = p - a, ba = b - a;
    // The clamp holds the nearest point between the two ends, which gives strokes round caps once
    // th is subtracted. The ends must differ, or this divides by zero.
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h);
  };
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      glm::vec2 p((x + 0.5f) / size * 2 - 1, 1 - (y + 0.5f) / size * 2);  // y up
      float d = 1e9f;  // signed distance, negative inside
      float r = glm::length(p);
      const float th = 0.14f;
      if (name == "Circle") d = r - 0.8f;
      else if (name == "Ring") d = std::fabs(r - 0.7f) - th;
      else if (name == "Plus") d = std::min(segDist(p, {-0.7f, 0}, {0.7f, 0}), segDist(p, {0, -0.7f}, {0, 0.7f})) - th;
      else if (name == "Minus") d = segDist(p, {-0.7f, 0}, {0.7f, 0}) - th;
      else if (name == "Cross") d = std::min(segDist(p, {-0.6f, -0.6f}, {0.6f, 0.6f}), segDist(p, {-0.6f, 0.6f}, {0.6f, -0.6f})) - th;
      else if (name == "Check") d = std::min(segDist(p, {-0.65f, 0.0f}, {-0.2f, -0.5f}), segDist(p, {-0.2f, -0.5f}, {0.7f, 0.55f})) - th;
      else if (name == "ArrowLeft" || name == "ArrowRight") {
        // Only the right arrow is described; the left one is the same shape sampled at mirrored x.
        glm::vec2 q = name == "ArrowLeft" ? glm::vec2(-p.x, p.y) : p;
        d = std::min({segDist(q, {-0.7f, 0}, {0.6f, 0}), segDist(q, {0.65f, 0}, {0.1f, 0.5f}),
                      segDist(q, {0.65f, 0}, {0.1f, -0.5f})}) - th;
      } else if (name == "Star") {
        // Five-pointed star polygon: distance to its edges, negative inside (crossing test).
        glm::vec2 pts[10];
        for (int k = 0; k < 10; ++k) {
          // Starts at the top and steps 36 degrees, alternating tips and notches. The first tip
          // lands at y = 0.9 - 0.05 = 0.85.
          float ang = kPi / 2 + k * kPi / 5;
          float rad = (k % 2 == 0) ? 0.9f : 0.38f;
          pts[k] = {std::cos(ang) * rad, std::sin(ang) * rad - 0.05f};
        }
        bool inside = false;
        d = 1e9f;
        // j trails k by one and starts at 9, so the edge closing the outline is included.
        for (int k = 0, j = 9; k < 10; j = k++) {
          d = std::min(d, segDist(p, pts[j], pts[k]));
          // The first test passes only for edges whose ends lie on different sides of p.y, so the
          // division never meets equal heights.
          if ((pts[k].y > p.y) != (pts[j].y > p.y) &&
              p.x < (pts[j].x - pts[k].x) * (p.y - pts[k].y) / (pts[j].y - pts[k].y) + pts[k].x)
            inside = !inside;
        }
        if (inside) d = -d;
      }
      // A pixel is 2 / size wide, so the edge blends over 1.5 pixels in all, with alpha 0.5 where
      // d is 0.
      float a = Smoothstep(1.5f / size, -1.5f / size, d);
      Put(img, x, y, 1, 1, 1, a);
    }
  return img;
}

TextureLibrary::TextureLibrary(uint32_t seed, std::string cacheFile)
    : helpers_(std::make_unique<HelperThreads>(HelperThreads::DefaultCount())) {
  // The pictures are pure functions of the seed. Each is made on a helper thread in its turn,
  // or by the first draw that needs it sooner; the costly ones are kept in the cache file.
  struct Picture {
    // The library member that receives the texture, filled by the last loop of the constructor.
    std::shared_ptr<Texture>* slot;
    std::string name;
    std::function<Image()> make;
    Texture::Wrap wrap = Texture::Wrap::Repeat;
    Texture::Filter filter = Texture::Filter::Mipmap;
    // False for pictures that are made afresh on each run and bypass the cache.
    bool cached = true;
  };
  using W = Texture::Wrap;
  // The order here is the order in which the jobs are posted.
  std::vector<Picture> pictures;
  // The hub's first frame first: its sky, a glow, its planet (gas or rock); then the rest.
  pictures.push_back({&starField_, "StarField", [=] { return MakeStarField(seed); }, W::Repeat, Texture::Filter::Mipmap, false});
  pictures.push_back({&glow_, "Glow", [] { return MakeGlow(); }, W::Clamp, Texture::Filter::Mipmap, false});
  for (int i = 0; i < kGasCount; ++i)
    pictures.push_back({&gas_[i], "Gas" + std::to_string(i), [=] { return MakeGas(seed, i); }});
  for (int i = 0; i < kRockCount; ++i)
    pictures.push_back({&rock_[i], "Rock" + std::to_string(i), [=] { return MakeRock(seed, i); }});
  for (int i = 0; i < kRockMaskCount; ++i)
    pictures.push_back({&rockMask_[i], "RockMask" + std::to_string(i), [=] { return MakeRockMask(seed, i); }});
  pictures.push_back({&flare_, "Flare", [=] { return MakeFlare(seed); }, W::Clamp, Texture::Filter::Mipmap, false});
  pictures.push_back({&starDot_, "StarDot", [] { return MakeStarDot(); }, W::Clamp, Texture::Filter::Mipmap, false});
  pictures.push_back({&ringBands_, "RingBands", [=] { return MakeRingBands(seed); }, W::Clamp, Texture::Filter::Mipmap, false});
  // icons_[name] creates the map entry now; its address stays valid as more are added, because
  // std::map does not move its elements.
  for (const char* name : kIcons)
    pictures.push_back({&icons_[name], name, [name] { return MakeIcon(name); }, W::Clamp, Texture::Filter::Mipmap, false});
  pictures.push_back({&accretion_, "Accretion", [=] { return MakeAccretion(seed); }, W::Clamp});
  pictures.push_back({&blackHole_, "BlackHole", [] { return MakeBlackHole(); }, W::Clamp});
  // A helper makes the sheet's rows one after another, leaving the other cores to the game; a
  // draw that needs it first makes them side by side.
  pictures.push_back({&starSheet_, "StarSheet", [=] { return StarSheet(seed, 64, !HelperThreads::OnHelperThread()); },
                      W::Repeat, Texture::Filter::Linear});

  std::vector<std::string> cachedNames;
  for (const auto& p : pictures)
    if (p.cached) cachedNames.push_back(p.name);
  // Without helper threads (the browser) nothing is written: the set is made a picture at a time.
  // A build that cannot name its picture code keeps no file either.
  if (helpers_->count() == 0 || std::string_view(KORVALE_PICTURE_CODE).empty()) cacheFile.clear();
  auto cache = std::make_shared<PictureCache>(std::move(cacheFile), CacheKey(seed), std::move(cachedNames));
  // Weak: the cache must not keep itself alive through its own callback.
  cache->OnReadyToSave([weak = std::weak_ptr(cache), helpers = helpers_.get()] {
    if (auto c = weak.lock()) helpers->Post([c] { c->Save(); });
  });
  for (auto& p : pictures) {
    // The function holds its own copies of the name and maker, since pictures ends with the
    // constructor while the job may run later.
    auto make = p.cached ? std::function<Image()>([cache, name = p.name, make = p.make] { return cache->Get(name, make); })
                         : p.make;
    // Shared by the texture and the posted task, so it lives as long as either needs it.
    auto job = std::make_shared<PictureJob>(std::move(make));
    *p.slot = Texture::Create(p.name, job, p.wrap, p.filter);
    helpers_->Post([job] { job->RunIfQueued(); });
  }
}

// Defined here because the header only forward-declares HelperThreads, and unique_ptr needs the
// complete type to delete it.
TextureLibrary::~TextureLibrary() = default;

std::string TextureLibrary::CacheKey(uint32_t seed) {
  // The code that makes the pictures and the build it was compiled in: floating point may round
  // differently in another.
  return "seed " + std::to_string(seed) + ", code " KORVALE_PICTURE_CODE;
}

void TextureLibrary::FinishMaking() { helpers_->Drain(); }

// White is not in the list, as it does not belong to the set.
std::vector<std::shared_ptr<Texture>> TextureLibrary::All() const {
  std::vector<std::shared_ptr<Texture>> all(gas_.begin(), gas_.end());
  all.insert(all.end(), rock_.begin(), rock_.end());
  all.insert(all.end(), rockMask_.begin(), rockMask_.end());
  for (const auto& t : {starSheet_, glow_, flare_, starDot_, starField_, blackHole_, accretion_, ringBands_}) all.push_back(t);
  for (const auto& [name, t] : icons_) all.push_back(t);
  return all;
}

namespace {
// A function-local static exists from its first call on, so it is ready however early MakeAhead
// runs.
std::string& SharedCacheFile() {
  static std::string path;
  return path;
}
}  // namespace

TextureLibrary& TextureLibrary::Get() {
  // The path is read when this line first runs; later changes to it have no effect.
  static TextureLibrary lib(20241, SharedCacheFile());
  return lib;
}

void TextureLibrary::MakeAhead(const std::string& cacheFile) {
  // Has to come before Get, which copies the path on its first call.
  SharedCacheFile() = cacheFile;
  Get();
}

std::shared_ptr<Texture> TextureLibrary::White() {
  // Made on the first call, apart from the library, so asking for it does not start the whole set.
  static auto white = Texture::Create("White", Image(1, 1, Color(1, 1, 1, 1)), Texture::Wrap::Clamp,
                                      Texture::Filter::Nearest);
  return white;
}

std::shared_ptr<Texture> TextureLibrary::icon(std::string_view name) const {
  // The map's transparent comparison (std::less<>) lets find take the view without building a
  // string.
  auto it = icons_.find(name);
  return it == icons_.end() ? nullptr : it->second;
}

// Unlike gas, rock and rockMask, an index out of range does not wrap: gas(7) returns Gas3, while
// "Gas7" finds nothing and gives nullptr.
std::shared_ptr<Texture> TextureLibrary::Find(std::string_view name) const {
  auto indexed = [&](std::string_view prefix, auto getter, int count) -> std::shared_ptr<Texture> {
    // Exactly one character may follow the prefix, so "RockMask0" cannot match "Rock". A character
    // that is not a digit fails the range test below.
    if (name.size() == prefix.size() + 1 && name.substr(0, prefix.size()) == prefix) {
      int i = name.back() - '0';
      if (i >= 0 && i < count) return getter(i);
    }
    return nullptr;
  };
  if (auto t = indexed("RockMask", [&](int i) { return rockMask(i); }, kRockMaskCount)) return t;
  if (auto t = indexed("Rock", [&](int i) { return rock(i); }, kRockCount)) return t;
  if (auto t = indexed("Gas", [&](int i) { return gas(i); }, kGasCount)) return t;
  if (name == "StarSheet") return starSheet_;
  if (name == "Glow") return glow_;
  if (name == "Flare") return flare_;
  if (name == "StarDot") return starDot_;
  if (name == "StarField") return starField_;
  if (name == "BlackHole") return blackHole_;
  if (name == "Accretion") return accretion_;
  if (name == "RingBands") return ringBands_;
  if (name == "White") return White();
  return icon(name);
}

}  // namespace engine::gfx
