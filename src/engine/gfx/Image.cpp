/*
 * Holds a picture as RGBA bytes, top row first, and converts it to and from PNG and JPEG. Writing
 * encodes into memory first and then saves the bytes, with an empty buffer standing for a failed
 * encode. Decoding checks the claimed size against fixed limits and the amount of data, fills a
 * local image and moves it to the output only at the end, so a failure leaves the caller's picture
 * unchanged. ReadFile only fetches bytes; the caller passes them on to a decoder.
 */
#include "engine/gfx/Image.h"

#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "engine/os/Log.h"
#include "engine/os/FileIo.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace engine::gfx {

namespace {
// Clamps first, so out-of-range colours saturate instead of wrapping; 0.5 becomes 127.5 and rounds
// to 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Callback for stb's PNG writer; context is the vector that EncodePng passes in.
void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  auto* p = static_cast<uint8_t*>(data);
  out->insert(out->end(), p, p + size);
}

bool WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
  // Refused before the file is opened, so a failed encode does not truncate an existing file.
  if (bytes.empty()) return false;
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Flushing here brings out late write errors, such as a full disk, while the stream state can
  // still be returned.
  f.flush();
  return static_cast<bool>(f);
}
}  // namespace

// Negative sizes become 0 and give an empty image. pixels_ is sized from the clamped members, so
// width_ and height_ must be declared before it.
Image::Image(int width, int height, Color fill)
    : width_(std::max(0, width)), height_(std::max(0, height)), pixels_(static_cast<size_t>(width_) * height_ * 4) {
  const uint8_t c[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
  for (size_t i = 0; i < pixels_.size(); i += 4) std::memcpy(&pixels_[i], c, 4);
}

void Image::Set(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = at(x, y);
  p[0] = ToByte(c.r); p[1] = ToByte(c.g); p[2] = ToByte(c.b); p[3] = ToByte(c.a);
}

// Unlike Set, which ignores points outside, this clamps them to the nearest edge pixel; an empty
// image gives transparent black.
Color Image::Get(int x, int y) const {
  if (empty()) return Color(0, 0, 0, 0);
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const uint8_t* p = at(x, y);
  return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
}

// Bilinear lookup that repeats at the edges, with v = 0 at the bottom although rows are stored top
// first. Pixel centres lie at half steps, hence the 0.5: with width 4 and u = 0, fx is -0.5, so x0
// is -1 and tx 0.5, and the result mixes columns 3 and 0 equally.
Color Image::Sample(float u, float v) const {
  if (empty()) return Color(0, 0, 0, 0);
  float fx = u * width_ - 0.5f;
  float fy = (1.0f - v) * height_ - 0.5f;
  int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  float tx = fx - x0, ty = fy - y0;
  // In C++ the remainder of a negative number is negative: -1 % 4 is -1, and adding n before the
  // second remainder gives 3.
  auto wrap = [](int i, int n) { return ((i % n) + n) % n; };
  glm::vec4 c00 = Get(wrap(x0, width_), wrap(y0, height_)).vec();
  glm::vec4 c10 = Get(wrap(x0 + 1, width_), wrap(y0, height_)).vec();
  glm::vec4 c01 = Get(wrap(x0, width_), wrap(y0 + 1, height_)).vec();
  glm::vec4 c11 = Get(wrap(x0 + 1, width_), wrap(y0 + 1, height_)).vec();
  return Color::From(glm::mix(glm::mix(c00, c10, tx), glm::mix(c01, c11, tx), ty));
}

void Image::FlipVertically() {
  const size_t row = static_cast<size_t>(width_) * 4;
  std::vector<uint8_t> tmp(row);
  for (int y = 0; y < height_ / 2; ++y) {
    uint8_t* a = &pixels_[y * row];
    uint8_t* b = &pixels_[(height_ - 1 - y) * row];
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
}

// Averages 2x2 blocks. An odd last column or row is dropped, so width 5 gives 2 columns made from
// 0 to 3; a side of 1 stays 1, and the clamped indices read the same pixel twice.
Image Image::HalfSize() const {
  if (empty()) return {};
  Image out(std::max(1, width_ / 2), std::max(1, height_ / 2));
  const int lastX = width_ - 1, lastY = height_ - 1;
  for (int y = 0; y < out.height_; ++y) {
    const uint8_t* r0 = at(0, std::min(2 * y, lastY));
    const uint8_t* r1 = at(0, std::min(2 * y + 1, lastY));
    uint8_t* d = out.at(0, y);
    for (int x = 0; x < out.width_; ++x, d += 4) {
      const size_t a = static_cast<size_t>(std::min(2 * x, lastX)) * 4;
      const size_t b = static_cast<size_t>(std::min(2 * x + 1, lastX)) * 4;
      for (int c = 0; c < 4; ++c) {
        // Rounds up at both stages, so the result can lie slightly above the true mean: 10 and 11
        // give 11, 20 and 20 give 20, and together 16 rather than 15.25.
        const int top = (r0[a + c] + r0[b + c] + 1) >> 1, bottom = (r1[a + c] + r1[b + c] + 1) >> 1;
        d[c] = static_cast<uint8_t>((top + bottom + 1) >> 1);
      }
    }
  }
  return out;
}

std::vector<uint8_t> Image::EncodePng() const {
  std::vector<uint8_t> out;
  if (empty()) return out;
  stbi_write_png_to_func(AppendBytes, &out, width_, height_, 4, pixels_.data(), width_ * 4);
  return out;
}

bool Image::WritePng(const std::string& path) const {
  if (!WriteAll(path, EncodePng())) {
    LogError("Cannot write PNG file " + path);
    return false;
  }
  return true;
}

// JPEG has no alpha, so that channel is lost. An empty result means an empty image or a failed
// encode.
std::vector<uint8_t> Image::EncodeJpeg(int quality) const {
  std::vector<uint8_t> out;
  if (empty()) return out;
  tjhandle h = tjInitCompress();
  if (!h) return out;
  // A null buffer lets TurboJPEG allocate the output itself, which is why it is released with
  // tjFree whether or not compression worked.
  unsigned char* buf = nullptr;
  unsigned long size = 0;
  if (tjCompress2(h, pixels_.data(), width_, width_ * 4, height_, TJPF_RGBA, &buf, &size, TJSAMP_420,
                  std::clamp(quality, 1, 100), TJFLAG_ACCURATEDCT) == 0) {
    out.assign(buf, buf + size);
  } else {
    LogError(std::string("JPEG encoding failed: ") + tjGetErrorStr2(h));
  }
  tjFree(buf);
  tjDestroy(h);
  return out;
}

bool Image::WriteJpeg(const std::string& path, int quality) const {
  if (!WriteAll(path, EncodeJpeg(quality))) {
    LogError("Cannot write JPEG file " + path);
    return false;
  }
  return true;
}

bool Image::DecodeJpeg(std::span<const uint8_t> bytes, Image& out, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (bytes.size() < 4) return fail("JPEG data too short");
  tjhandle h = tjInitDecompress();
  if (!h) return fail("TurboJPEG unavailable");
  int w = 0, hgt = 0, subsamp = 0, colorspace = 0;
  if (tjDecompressHeader3(h, bytes.data(), static_cast<unsigned long>(bytes.size()), &w, &hgt, &subsamp,
                          &colorspace) != 0) {
    // The message is copied before tjDestroy, as its text may live in the handle.
    std::string why = tjGetErrorStr2(h);
    tjDestroy(h);
    return fail("bad JPEG header: " + why);
  }
  // Refuse sizes no real picture of ours has, before allocating for them.
  // A hostile header can claim a picture far larger than its data could ever code (a JPEG block
  // takes a few bits at the least), so it never sizes an allocation on its own.
  const unsigned long long pixels = static_cast<unsigned long long>(w > 0 ? w : 0) * (hgt > 0 ? hgt : 0);
  // A 100-byte file may claim at most 409,600 pixels, so 640x640 just passes; 8192x8192 keeps to
  // the side limit but fails the 16 million pixel one.
  if (w <= 0 || hgt <= 0 || w > 8192 || hgt > 8192 || pixels > 16'000'000ull ||
      pixels > static_cast<unsigned long long>(bytes.size()) * 4096ull) {
    tjDestroy(h);
    return fail("JPEG size out of range");
  }
  Image img(w, hgt);
  // TJFLAG_STOPONWARNING: a truncated stream is an error, not a half-grey picture.
  int rc = tjDecompress2(h, bytes.data(), static_cast<unsigned long>(bytes.size()), img.pixels_.data(), w, w * 4,
                         hgt, TJPF_RGBA, TJFLAG_STOPONWARNING | TJFLAG_ACCURATEDCT);
  if (rc != 0) {
    std::string why = tjGetErrorStr2(h);
    tjDestroy(h);
    return fail("corrupt JPEG data: " + why);
  }
  tjDestroy(h);
  out = std::move(img);
  return true;
}

namespace {
// stb_image trusts a chunk's length: it grows its buffer to a claimed IDAT length before it
// checks that the data holds it, and copies from a null buffer for an empty IDAT. So the chunks
// are walked first; only a stream whose every chunk lies inside the data reaches stb.
bool PngChunksInsideData(std::span<const uint8_t> bytes, std::string& why) {
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) {
    why = "not a PNG signature";
    return false;
  }
  std::size_t pos = 8;
  std::size_t idat = 0;
  bool first = true;
  while (true) {
    // A chunk takes at least 12 bytes: length, type and checksum, 4 each. pos never passes the end
    // of the data, so the subtraction cannot wrap, and a stream without IEND ends up here.
    if (bytes.size() - pos < 12) {
      why = "PNG ends inside a chunk header at byte " + std::to_string(pos);
      return false;
    }
    const uint32_t length = (uint32_t{bytes[pos]} << 24) | (uint32_t{bytes[pos + 1]} << 16) |
                            (uint32_t{bytes[pos + 2]} << 8) | uint32_t{bytes[pos + 3]};
    const std::string_view type(reinterpret_cast<const char*>(bytes.data() + pos + 4), 4);
    // Compared by subtracting from what is left, so a huge length cannot overflow a sum.
    if (length > bytes.size() - pos - 12) {
      why = "PNG chunk at byte " + std::to_string(pos) + " claims " + std::to_string(length) +
            " bytes beyond the data";
      return false;
    }
    if (first && (type != "IHDR" || length != 13)) {
      why = "PNG does not start with its header chunk";
      return false;
    }
    first = false;
    if (type == "IDAT") {
      if (length == 0) {
        why = "empty PNG data chunk at byte " + std::to_string(pos);
        return false;
      }
      idat += length;
    }
    // After the signature and the 13-byte header chunk, pos goes from 8 to 33. The addition fits
    // 32 bits because the length was checked above and DecodePng caps the data at INT32_MAX.
    pos += 12 + length;
    // Bytes after IEND are not looked at.
    if (type == "IEND") break;
  }
  if (idat == 0) {
    why = "PNG has no image data";
    return false;
  }
  return true;
}
}  // namespace

bool Image::DecodePng(std::span<const uint8_t> bytes, Image& out, std::string* error) {
  int w = 0, h = 0, n = 0;
  // stb takes the length as an int, so anything larger would be cut off in the casts below.
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
    if (error) *error = "PNG too large";
    return false;
  }
  if (std::string why; !PngChunksInsideData(bytes, why)) {
    if (error) *error = why;
    return false;
  }
  // Reads only the header, before pixels are allocated. A 1,000-byte file may claim up to
  // 1,100,000 pixels: 1024x1024 passes, 1200x1000 does not.
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n) || w <= 0 || h <= 0 ||
      w > 8192 || h > 8192 ||
      // Deflate packs at most about 1032 bytes into one, so the header's size must fit the data.
      static_cast<unsigned long long>(w) * h > std::min<unsigned long long>(16'000'000ull, bytes.size() * 1100ull)) {
    if (error) *error = "bad PNG header";
    return false;
  }
  // The final 4 asks for RGBA whatever the file holds, so the buffer matches img's size exactly; n
  // receives the file's own channel count and is not used.
  unsigned char* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
  if (!data) {
    if (error) *error = std::string("corrupt PNG data: ") + stbi_failure_reason();
    return false;
  }
  Image img(w, h);
  std::memcpy(img.pixels_.data(), data, img.pixels_.size());
  stbi_image_free(data);
  out = std::move(img);
  return true;
}

bool Image::ReadFile(const std::string& path, std::vector<uint8_t>& bytes) {
  // The engine:: prefix is needed, since a plain ReadFile would find this member function instead.
  const FileRead read = engine::ReadFile(path, kMaxPictureFileBytes);
  if (!read.ok()) {
    // Other failures return false without a log line, and bytes is left unchanged in either case.
    if (read.present()) LogWarning("Picture " + DescribeFailure(path, read));
    return false;
  }
  bytes.assign(read.data.begin(), read.data.end());
  return true;
}

}  // namespace engine::gfx
