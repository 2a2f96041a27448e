#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/Message.h"

namespace engine::gfx {

// An RGBA8 picture in memory, rows stored top row first.
class Image {
 public:
  Image() = default;
  Image(int width, int height, Color fill = Color(0, 0, 0, 0));

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ <= 0 || height_ <= 0; }
  std::vector<uint8_t>& pixels() { return pixels_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }

  uint8_t* at(int x, int y) { return &pixels_[(static_cast<size_t>(y) * width_ + x) * 4]; }
  const uint8_t* at(int x, int y) const { return &pixels_[(static_cast<size_t>(y) * width_ + x) * 4]; }
  void Set(int x, int y, Color c);
  Color Get(int x, int y) const;
  // Bilinear sample at texture coordinates (u right, v up; v = 0 is the bottom row), wrapping.
  Color Sample(float u, float v) const;
  // Flips the rows (GL read-back gives the bottom row first).
  void FlipVertically();
  // The next smaller mipmap level: half the size (at least 1), each pixel the mean of the 2x2
  // block under it, rounded as a GPU's bilinear filter rounds it (each row's pair, then the two
  // rows, halves rounded up), so the levels match the ones the driver would make. An odd last
  // row or column is left out; a picture one pixel wide or high pairs that pixel with itself.
  Image HalfSize() const;

  // PNG through stb_image_write; false (and a log line) when the file cannot be written.
  bool WritePng(const std::string& path) const;
  std::vector<uint8_t> EncodePng() const;
  // JPEG through TurboJPEG; quality 75 unless told otherwise; alpha is dropped.
  std::vector<uint8_t> EncodeJpeg(int quality = 75) const;
  bool WriteJpeg(const std::string& path, int quality = 75) const;

  // Decoders never throw or crash on bad bytes: they return false and say why in *error.
  static bool DecodeJpeg(std::span<const uint8_t> bytes, Image& out, std::string* error = nullptr);
  static bool DecodePng(std::span<const uint8_t> bytes, Image& out, std::string* error = nullptr);
  static bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace engine::gfx
