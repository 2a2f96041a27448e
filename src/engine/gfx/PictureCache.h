#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/gfx/Image.h"

namespace engine::gfx {

// Pictures kept between runs in one file of the data folder, so that a start reads them instead
// of making them again. The file names the set it holds (the caller's key: the seed, the code
// that makes the pictures, the build) and ends in a checksum. A file that is not whole, not this
// set's or not a picture file at all is refused with a log line: the pictures are made as if
// there were none, and the file is written anew once they all are. A path that exists but cannot
// be read (no permission, a directory) is left alone.
//
// Safe to use from several threads at once.
class PictureCache {
 public:
  static constexpr std::size_t kMaxFileBytes = 16u << 20;

  // names: every picture of the set. An empty path reads and writes nothing.
  PictureCache(std::string path, std::string key, std::vector<std::string> names);

  // The picture called name: the file's when it has it, else made by make() on this thread.
  // The first call reads the file; calls on other threads meanwhile wait for it.
  Image Get(const std::string& name, const std::function<Image()>& make);
  // Called once, on the thread whose Get completed the set, when the set should be written.
  void OnReadyToSave(std::function<void()> fn);
  // Writes the complete set when it has to be; true when it was written.
  bool Save();

  // The file's bytes for a set, and the pictures back from them (nullopt, with why in *error,
  // for bytes that are not a whole file of this key). Bounded by the bytes given.
  static std::string Encode(std::string_view key, const std::vector<std::pair<std::string, Image>>& pictures);
  static std::optional<std::map<std::string, Image, std::less<>>> Decode(std::string_view bytes, std::string_view key,
                                                                          std::string* error);
  // The checksum that ends a file, over the bytes before it (tests forge files with it). It
  // catches a torn or damaged file, not a forged one.
  static uint64_t Checksum(std::string_view bytes);

 private:
  void Load();

  const std::string path_;
  const std::string key_;
  const std::vector<std::string> names_;
  std::once_flag loaded_;
  std::mutex mutex_;
  std::map<std::string, Image, std::less<>> fromFile_;
  std::map<std::string, Image, std::less<>> toSave_;
  bool mustSave_ = false;
  std::function<void()> onReadyToSave_;
};

}  // namespace engine::gfx
