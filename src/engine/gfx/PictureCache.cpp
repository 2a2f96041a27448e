/*
 * Keeps a named set of pictures in one checksummed file, so that later runs can read them instead
 * of making them. The first Get triggers Load, which fills fromFile_ or sets mustSave_; Get then
 * hands out the stored picture or calls the maker. While mustSave_ is set, each picture handed out
 * is also copied into toSave_, and once that holds as many as names_ the ready callback runs.
 * Save, meant to follow that, encodes the set and writes it. The mutex guards the maps, the flag
 * and the callback, but is not held while reading, making or writing.
 */
#include "engine/gfx/PictureCache.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/os/FileIo.h"
#include "engine/os/Log.h"

namespace engine::gfx {

namespace {
constexpr std::string_view kMagic = "KVPC";
constexpr uint32_t kFormat = 1;
constexpr uint32_t kMaxKeyBytes = 256;
constexpr uint32_t kMaxNameBytes = 64;
constexpr uint32_t kMaxPictures = 64;
constexpr uint32_t kMaxSide = 4096;

void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU64(std::string& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
// The caller must have checked that n bytes exist from at. The inner cast to uint8_t stops a byte
// of 0x80 or more from being sign-extended over the higher ones. Bytes 01 02 00 00 give 1 + 2 *
// 256 = 513.
uint64_t GetLE(std::string_view b, std::size_t at, int n) {
  uint64_t v = 0;
  for (int i = 0; i < n; ++i) v |= static_cast<uint64_t>(static_cast<uint8_t>(b[at + i])) << (8 * i);
  return v;
}

// Reads forward through bytes, never past their end.
struct Reader {
  std::string_view bytes;
  std::size_t at = 0;
  bool U32(uint32_t& v) {
    // Since at never passes the size, this subtraction cannot wrap, whereas at + n could for a
    // huge n.
    if (bytes.size() - at < 4) return false;
    v = static_cast<uint32_t>(GetLE(bytes, at, 4));
    at += 4;
    return true;
  }
  // The result is a view into bytes, not a copy, so it lasts only as long as the buffer does.
  bool Take(std::size_t n, std::string_view& out) {
    if (bytes.size() - at < n) return false;
    out = bytes.substr(at, n);
    at += n;
    return true;
  }
};
}  // namespace

// Fast enough to cost little beside reading the file. Words are read in the machine's order: a
// file taken to a machine of the other order is refused and made anew.
uint64_t PictureCache::Checksum(std::string_view bytes) {
  constexpr uint64_t k1 = 0x9E3779B185EBCA87ull, k2 = 0xC2B2AE3D27D4EB4Full;
  uint64_t h = k2 ^ (bytes.size() * k1);
  std::size_t i = 0;
  // Whole words first, then the rest byte by byte: 19 bytes make two words and three single bytes.
  // memcpy is used because the data may not be aligned for a uint64_t.
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, bytes.data() + i, 8);
    h ^= std::rotl(w * k2, 31) * k1;
    h = std::rotl(h, 27) * k1 + 0x52DCE729u;
  }
  for (; i < bytes.size(); ++i) h = std::rotl(h ^ (static_cast<uint8_t>(bytes[i]) * k1), 11) * k2;
  h ^= h >> 33;
  h *= k2;
  h ^= h >> 29;
  h *= k1;
  return h ^ (h >> 32);
}

PictureCache::PictureCache(std::string path, std::string key, std::vector<std::string> names)
    : path_(std::move(path)), key_(std::move(key)), names_(std::move(names)) {}

void PictureCache::OnReadyToSave(std::function<void()> fn) {
  std::lock_guard lock(mutex_);
  onReadyToSave_ = std::move(fn);
}

void PictureCache::Load() {
  if (path_.empty()) return;
  FileRead read = ReadFile(path_, kMaxFileBytes);
  std::lock_guard lock(mutex_);
  if (read.status == FileRead::Status::Absent) {
    LogInfo("No texture cache at " + path_ + " yet; the pictures are made and kept there");
    mustSave_ = true;
    return;
  }
  // mustSave_ stays false here, so Get gathers nothing and Save returns early; that is what keeps
  // the file untouched.
  if (read.status == FileRead::Status::Unreadable || read.status == FileRead::Status::NotRegular) {
    LogWarning(DescribeFailure(path_, read) + "; the pictures are made, and the file is left as it is");
    return;
  }
  // Stands as the reason when the read failed in the remaining way and Decode is not run;
  // otherwise Decode overwrites it on failure.
  std::string why = "too large: " + read.detail;
  std::optional<std::map<std::string, Image, std::less<>>> pictures;
  if (read.ok()) pictures = Decode(read.data, key_, &why);
  if (!pictures) {
    LogWarning("Texture cache " + path_ + " refused (" + why + "); the pictures are made and written anew");
    mustSave_ = true;
    return;
  }
  fromFile_ = std::move(*pictures);
  for (const auto& name : names_)
    if (!fromFile_.count(name)) mustSave_ = true;
  if (mustSave_) LogInfo("Texture cache " + path_ + " lacks some pictures; they are made and the file written whole");
}

Image PictureCache::Get(const std::string& name, const std::function<Image()>& make) {
  std::call_once(loaded_, [this] { Load(); });
  Image picture;
  bool found = false;
  {
    std::lock_guard lock(mutex_);
    // The picture is moved out to save memory, so a second Get of the same name goes to make.
    if (auto it = fromFile_.find(name); it != fromFile_.end()) {
      picture = std::move(it->second);
      fromFile_.erase(it);
      found = true;
    }
  }
  // Made without the lock, so threads can make different pictures at once.
  if (!found) picture = make();
  std::function<void()> ready;
  {
    std::lock_guard lock(mutex_);
    if (mustSave_) {
      toSave_[name] = picture;
      if (toSave_.size() == names_.size()) ready = std::move(onReadyToSave_);
    }
  }
  // Called after the lock is released: a callback that calls Save would otherwise lock the same
  // mutex twice.
  if (ready) ready();
  return picture;
}

bool PictureCache::Save() {
  std::vector<std::pair<std::string, Image>> set;
  {
    std::lock_guard lock(mutex_);
    if (!mustSave_ || toSave_.size() != names_.size()) return false;
    for (const auto& name : names_) set.emplace_back(name, std::move(toSave_[name]));
    toSave_.clear();
    // Cleared before the write, so a failed write is not tried again by a later Save.
    mustSave_ = false;
  }
  const std::string bytes = Encode(key_, set);
  if (!WriteFileAtomic(path_, bytes)) return false;  // said why
  LogInfo("Texture cache written: " + path_ + " (" + std::to_string(set.size()) + " pictures, " +
          std::to_string(bytes.size() >> 10) + " KB)");
  return true;
}

std::string PictureCache::Encode(std::string_view key, const std::vector<std::pair<std::string, Image>>& pictures) {
  // The fixed fields take 24 bytes (magic, format, key size, count, checksum), so 32 leaves some
  // spare; the 12 per picture are its name size, width and height.
  std::size_t size = 32 + key.size();
  for (const auto& [name, img] : pictures) size += 12 + name.size() + img.pixels().size();
  std::string out;
  out.reserve(size);
  out.append(kMagic);
  PutU32(out, kFormat);
  PutU32(out, static_cast<uint32_t>(key.size()));
  out.append(key);
  PutU32(out, static_cast<uint32_t>(pictures.size()));
  for (const auto& [name, img] : pictures) {
    PutU32(out, static_cast<uint32_t>(name.size()));
    out.append(name);
    PutU32(out, static_cast<uint32_t>(img.width()));
    PutU32(out, static_cast<uint32_t>(img.height()));
    out.append(reinterpret_cast<const char*>(img.pixels().data()), img.pixels().size());
  }
  // The checksum is computed before its own bytes are appended, so it covers everything ahead of
  // it, as Decode expects.
  PutU64(out, Checksum(out));
  return out;
}

std::optional<std::map<std::string, Image, std::less<>>> PictureCache::Decode(std::string_view bytes,
                                                                               std::string_view key,
                                                                               std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return std::nullopt;
  };
  // The least possible file is 4 + 12 + 8 = 24 bytes; this also keeps the size - 8 below from
  // wrapping.
  if (bytes.size() < kMagic.size() + 12 + 8) return fail("too short for a texture cache");
  if (bytes.substr(0, kMagic.size()) != kMagic) return fail("not a texture cache");
  const std::string_view body = bytes.substr(0, bytes.size() - 8);
  if (Checksum(body) != GetLE(bytes, body.size(), 8)) return fail("damaged or cut short: the checksum does not match");
  Reader r{body, kMagic.size()};
  uint32_t format = 0, keySize = 0, count = 0;
  std::string_view fileKey;
  if (!r.U32(format) || format != kFormat) return fail("written in another format");
  if (!r.U32(keySize) || keySize > kMaxKeyBytes || !r.Take(keySize, fileKey)) return fail("its key is damaged");
  if (fileKey != key) return fail("made by another version or for another set");
  if (!r.U32(count) || count > kMaxPictures) return fail("it lists too many pictures");
  std::map<std::string, Image, std::less<>> pictures;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t nameSize = 0, w = 0, h = 0;
    std::string_view name, pixels;
    if (!r.U32(nameSize) || nameSize == 0 || nameSize > kMaxNameBytes || !r.Take(nameSize, name))
      return fail("a picture's name is damaged");
    if (!r.U32(w) || !r.U32(h) || w == 0 || h == 0 || w > kMaxSide || h > kMaxSide)
      return fail("a picture's size is damaged");
    // Widened before multiplying, and taken before the Image is allocated, so a false size costs
    // no memory. At most 4096 * 4096 * 4 bytes, 64 MB.
    if (!r.Take(static_cast<std::size_t>(w) * h * 4, pixels)) return fail("a picture is cut short");
    Image img(static_cast<int>(w), static_cast<int>(h));
    std::memcpy(img.pixels().data(), pixels.data(), pixels.size());
    if (!pictures.emplace(std::string(name), std::move(img)).second) return fail("a picture is listed twice");
  }
  if (r.at != body.size()) return fail("it has bytes after its pictures");
  return pictures;
}

}  // namespace engine::gfx
