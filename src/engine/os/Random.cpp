#include "engine/os/Random.h"

#include <random>

namespace engine {
namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

Random::Random() {
  std::random_device rd;
  for (auto& s : s_) s = (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;  // the all-zero state never leaves zero
}

Random::Random(std::uint64_t seed) { Seed(seed); }

void Random::Seed(std::uint64_t seed) {
  for (auto& s : s_) s = SplitMix(seed);
}

std::uint64_t Random::NextU64() {
  const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

std::uint64_t Random::Below(std::uint64_t n) {
  if (n <= 1) return 0;
  // Rejection of the short top band keeps every value equally likely.
  const std::uint64_t limit = (~std::uint64_t{0} / n) * n;
  std::uint64_t x;
  do x = NextU64();
  while (x >= limit);
  return x % n;
}

float Random::Value() {
  // 2^24 + 1 equally likely steps, so that 0 and 1 both occur.
  constexpr std::uint64_t kSteps = 1ULL << 24;
  return static_cast<float>(Below(kSteps + 1)) / static_cast<float>(kSteps);
}

float Random::Range(float min, float max) {
  const float u = Value();
  if (u >= 1.0f) return max;  // exact end, whatever the rounding of min + (max - min)
  const float r = min + (max - min) * u;
  // Guard against rounding just past the far end.
  if (min <= max) return r < min ? min : (r > max ? max : r);
  return r > min ? min : (r < max ? max : r);
}

int Random::Range(int min, int max) {
  const std::int64_t span = static_cast<std::int64_t>(max) - min;
  if (span == 0) return min;
  if (span > 0) return static_cast<int>(min + static_cast<std::int64_t>(Below(static_cast<std::uint64_t>(span))));
  return static_cast<int>(min - static_cast<std::int64_t>(Below(static_cast<std::uint64_t>(-span))));
}

}  // namespace engine
