// Feeds arbitrary bytes to the picture decoders (album pictures are read back from disk).
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/gfx/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::gfx::Image img;
  std::string error;
  std::span<const std::uint8_t> bytes(data, size);
  if (engine::gfx::Image::DecodeJpeg(bytes, img, &error)) {
    // A decoded picture must be self-consistent.
    if (img.pixels().size() != static_cast<std::size_t>(img.width()) * img.height() * 4) __builtin_trap();
  }
  engine::gfx::Image png;
  engine::gfx::Image::DecodePng(bytes, png, &error);
  return 0;
}
