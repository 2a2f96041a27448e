#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Guarded integers in the preferences: each value is stored with a 32-bit check under
// valueName + "-check", an HMAC-SHA-256 of the key and the number under a secret that no one
// editing the file can know: it comes from a random seed made once per install (a file in the
// data folder) and the device's model. A value whose check does not match reads as 0.
class IntegrityGuard {
 public:
  static constexpr const char* kSeedFileName = "install-seed";

  // `purpose` separates the keys of different owners (each has a check function of its own).
  explicit IntegrityGuard(std::string_view purpose);

  // 32 bits of the derived key: the per-device seed in its short form.
  std::int32_t hashcode() const { return hashcode_; }

  std::int32_t Check(std::string_view valueName, std::int32_t number) const;
  void SaveValue(std::string_view valueName, std::int32_t number, bool isImmediatelyWrite) const;
  // The stored number when its check matches; 0 when absent or when the check fails (logged).
  std::int32_t LoadValue(std::string_view valueName) const;

  // The install seed (hex text in the data folder), made on first use; a damaged seed file is
  // replaced (logged), which makes every guarded value read 0. A seed file that is there but
  // unreadable is kept: the seed returned then lives for this run only and *stored is false.
  static std::string LoadOrCreateInstallSeed(bool* stored = nullptr);
  // False while the seed is of this run only: guarded values then read 0 and are not stored,
  // so the ones on disk survive until a run can check them.
  bool storable() const { return storable_; }

 private:
  std::string key_;
  bool storable_ = true;
  std::int32_t hashcode_ = 0;
};
