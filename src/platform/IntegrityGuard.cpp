#include "platform/IntegrityGuard.h"

#include <cstdio>
#include <map>

#include "engine/os/Log.h"
#include "engine/os/Os.h"
#include "engine/os/Sha256.h"

namespace {
constexpr std::size_t kSeedBytes = 32;

std::int32_t First32(const engine::Sha256::Digest& d) {
  const std::uint32_t u = (std::uint32_t{d[0]} << 24) | (std::uint32_t{d[1]} << 16) |
                          (std::uint32_t{d[2]} << 8) | std::uint32_t{d[3]};
  return static_cast<std::int32_t>(u);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The seed bytes from their text form: exactly 64 lower-case hex digits, an optional newline.
bool DecodeSeed(std::string text, std::string& out) {
  if (!text.empty() && text.back() == '\n') text.pop_back();
  if (text.size() != kSeedBytes * 2) return false;
  out.clear();
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
  }
  return true;
}
}  // namespace

std::string IntegrityGuard::LoadOrCreateInstallSeed(bool* stored) {
  auto& os = engine::Os::Get();
  if (stored) *stored = true;
  std::string seed;
  const engine::FileRead read = os.dataFolder().ReadChecked(kSeedFileName, 4096);
  if (read.ok()) {
    if (DecodeSeed(read.data, seed)) return seed;
    engine::LogWarning(std::string("The install seed \"") + kSeedFileName +
                       "\" is damaged; making a new one (guarded values read 0)");
  }
  // A seed that is there but unreadable is not replaced: the values it guards stay on disk for a
  // later run that can read it, and this run neither reads nor stores them.
  const bool keepOnDisk = read.present() && !read.ok();
  if (keepOnDisk && stored) *stored = false;
  // A seed that could not be stored is kept for the rest of the run, so that at least the
  // values of this run agree with each other.
  static std::map<std::string, std::string> unstored;
  if (const auto it = unstored.find(os.dataFolder().Path()); it != unstored.end()) return it->second;
  std::string hex;
  seed.clear();
  for (std::size_t i = 0; i < kSeedBytes / 8; ++i) {
    std::uint64_t r = os.random().NextU64();
    for (int b = 0; b < 8; ++b, r >>= 8) seed += static_cast<char>(r & 0xff);
  }
  char buf[3];
  for (unsigned char c : seed) {
    std::snprintf(buf, sizeof buf, "%02x", c);
    hex += buf;
  }
  if (keepOnDisk) {
    engine::LogError("The install seed cannot be read; guarded values are neither read nor stored this run");
    unstored[os.dataFolder().Path()] = seed;
  } else if (!os.dataFolder().Write(kSeedFileName, hex + "\n")) {
    engine::LogError("Cannot store the install seed; guarded values will not read back next run");
    unstored[os.dataFolder().Path()] = seed;
  }
  return seed;
}

IntegrityGuard::IntegrityGuard(std::string_view purpose) {
  const std::string seed = LoadOrCreateInstallSeed(&storable_);
  // The model, not the name: players rename devices, and that should not wipe their points.
  const std::string identity = "korvale integrity\n" + std::string(purpose) + "\n" +
                               engine::Os::Get().device().DeviceModel();
  const auto d = engine::Sha256::Hmac(seed, identity);
  key_.assign(reinterpret_cast<const char*>(d.data()), d.size());
  hashcode_ = First32(d);
}

std::int32_t IntegrityGuard::Check(std::string_view valueName, std::int32_t number) const {
  // Name and number are separated by a byte that no key contains, so ("a1", 2) and ("a", 12) differ.
  std::string message(valueName);
  message += '\0';
  message += std::to_string(number);
  return First32(engine::Sha256::Hmac(key_, message));
}

void IntegrityGuard::SaveValue(std::string_view valueName, std::int32_t number, bool isImmediatelyWrite) const {
  // Under a seed of this run only, a stored value would fail its check in every later run: the
  // value on disk, guarded by the seed that could not be read or kept, is worth more.
  if (!storable_) return;
  auto& prefs = engine::Os::Get().preferences();
  prefs.SetInt(valueName, number);
  prefs.SetInt(std::string(valueName) + "-check", Check(valueName, number));
  if (isImmediatelyWrite) prefs.Flush();
}

std::int32_t IntegrityGuard::LoadValue(std::string_view valueName) const {
  if (!storable_) return 0;
  auto& prefs = engine::Os::Get().preferences();
  const std::string checkName = std::string(valueName) + "-check";
  const auto value = prefs.TryGetInt(valueName);
  const auto check = prefs.TryGetInt(checkName);
  if (!value && !check) return 0;  // never stored
  if (!value || !check || *check != Check(valueName, *value)) {
    engine::LogWarning("Stored value \"" + std::string(valueName) + "\" fails its integrity check; reading 0");
    return 0;
  }
  return *value;
}
