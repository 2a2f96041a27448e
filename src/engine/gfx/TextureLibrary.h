#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include <string_view>

#include "engine/gfx/Texture.h"

namespace engine::gfx {

class HelperThreads;

// Every texture of the game, made by our own seeded code (no art files): gas-band, rock and
// rock-mask sets indexed by the records' texture numbers, the 8x8 star surface sheet, glow and
// flare sprites, star-field dots, the black hole and its accretion disc, ring bands and icons.
class TextureLibrary {
 public:
  static constexpr int kGasCount = 4;
  static constexpr int kRockCount = 4;
  static constexpr int kRockMaskCount = 3;
  static constexpr int kStarSheetColumns = 8;
  static constexpr int kStarSheetRows = 8;

  // Starts making the set on helper threads; each picture is there when first used (made then
  // if no helper has begun it). The costly pictures are read from cacheFile when it holds this
  // set, else made and written there once all are; empty: no file.
  explicit TextureLibrary(uint32_t seed, std::string cacheFile = {});
  ~TextureLibrary();
  TextureLibrary(const TextureLibrary&) = delete;
  TextureLibrary& operator=(const TextureLibrary&) = delete;
  // The shared set, started on first use with the default seed.
  static TextureLibrary& Get();
  // Starts the shared set at the program's start, so that it is made while the window opens,
  // the fonts are rastered and the first screen is built; cacheFile as above.
  static void MakeAhead(const std::string& cacheFile = {});
  // Returns once every picture is made and the cache file written, if it had to be.
  void FinishMaking();
  // What the cache file must be made for: the seed, the code that makes the pictures, the build.
  static std::string CacheKey(uint32_t seed);
  // A 1x1 white texture (the default "_MainTex").
  static std::shared_ptr<Texture> White();

  // Out-of-range indices wrap into the set (a damaged record still gets a texture).
  std::shared_ptr<Texture> gas(int i) const { return gas_[Wrap(i, kGasCount)]; }
  std::shared_ptr<Texture> rock(int i) const { return rock_[Wrap(i, kRockCount)]; }
  std::shared_ptr<Texture> rockMask(int i) const { return rockMask_[Wrap(i, kRockMaskCount)]; }
  std::shared_ptr<Texture> starSheet() const { return starSheet_; }
  std::shared_ptr<Texture> glow() const { return glow_; }
  std::shared_ptr<Texture> flare() const { return flare_; }
  std::shared_ptr<Texture> starDot() const { return starDot_; }
  std::shared_ptr<Texture> starField() const { return starField_; }
  std::shared_ptr<Texture> blackHole() const { return blackHole_; }
  std::shared_ptr<Texture> accretion() const { return accretion_; }
  std::shared_ptr<Texture> ringBands() const { return ringBands_; }
  // Every texture above and every icon (to upload them ahead of the screens that use them).
  std::vector<std::shared_ptr<Texture>> All() const;
  // "Circle", "Ring", "Star", "Plus", "Minus", "Cross", "Check", "ArrowLeft", "ArrowRight";
  // nullptr for other names.
  std::shared_ptr<Texture> icon(std::string_view name) const;
  // Any of the above by name: "Gas0".."Gas3", "Rock0".., "RockMask0".., "StarSheet", "Glow",
  // "Flare", "StarDot", "StarField", "BlackHole", "Accretion", "RingBands", or an icon name.
  std::shared_ptr<Texture> Find(std::string_view name) const;

  // Single pictures, exposed for tests and tools.
  static Image MakeGas(uint32_t seed, int style, int w = 256, int h = 128);
  static Image MakeRock(uint32_t seed, int style, int w = 256, int h = 128);
  static Image MakeRockMask(uint32_t seed, int style, int w = 256, int h = 128);
  static Image MakeStarSheet(uint32_t seed, int frameSize = 64);
  static Image MakeGlow(int size = 128);
  static Image MakeFlare(uint32_t seed, int size = 128);
  static Image MakeStarDot(int size = 32);
  static Image MakeStarField(uint32_t seed, int size = 512);
  static Image MakeBlackHole(int size = 256);
  static Image MakeAccretion(uint32_t seed, int size = 256);
  static Image MakeRingBands(uint32_t seed, int w = 256);
  static Image MakeIcon(std::string_view name, int size = 64);

 private:
  static Image StarSheet(uint32_t seed, int frameSize, bool parallel);
  static int Wrap(int i, int n) { return ((i % n) + n) % n; }
  std::array<std::shared_ptr<Texture>, kGasCount> gas_;
  std::array<std::shared_ptr<Texture>, kRockCount> rock_;
  std::array<std::shared_ptr<Texture>, kRockMaskCount> rockMask_;
  std::shared_ptr<Texture> starSheet_, glow_, flare_, starDot_, starField_, blackHole_, accretion_, ringBands_;
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> icons_;
  // Last: its threads end, the work posted done, before the textures go.
  std::unique_ptr<HelperThreads> helpers_;
};

}  // namespace engine::gfx
