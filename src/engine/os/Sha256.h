#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace engine {

// SHA-256 (FIPS 180-4) and HMAC-SHA-256 (RFC 2104), for integrity checks of stored values.
class Sha256 {
 public:
  using Digest = std::array<std::uint8_t, 32>;

  Sha256();
  void Update(std::string_view data);
  void Update(const std::uint8_t* data, std::size_t size);
  Digest Finish();

  static Digest Hash(std::string_view data);
  static Digest Hmac(std::string_view key, std::string_view message);

 private:
  void Block(const std::uint8_t* p);
  std::uint32_t h_[8];
  std::uint8_t buffer_[64];
  std::size_t buffered_ = 0;
  std::uint64_t length_ = 0;  // bytes
};

}  // namespace engine
