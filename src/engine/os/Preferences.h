#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The key-value store of player settings: whole numbers and texts under text keys, kept in one
// JSON object in a file. Changes live in memory until Flush, which writes the file atomically.
// A file that cannot be read or is not such an object (damaged, edited to other types) gives
// an empty store and one log line; it is left as it is until the next Flush replaces it.
class Preferences {
 public:
  static constexpr const char* kFileName = "preferences.json";

  explicit Preferences(std::string filePath);

  bool HasKey(std::string_view key) const;
  // The default when the key is absent or holds the other kind of value.
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  // The whole number under key; nothing when absent or a text.
  std::optional<std::int32_t> TryGetInt(std::string_view key) const;
  void SetInt(std::string_view key, std::int32_t value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes the file when anything changed (or the file on disk was unreadable). False when the
  // write failed; the changes then stay pending for the next Flush.
  bool Flush();

  const std::string& FilePath() const { return path_; }
  // The file on disk was there but unreadable or of the wrong shape at load.
  bool LoadFailed() const { return loadFailed_; }

 private:
  void Load();

  using Value = std::variant<std::int32_t, std::string>;
  std::string path_;
  std::map<std::string, Value, std::less<>> values_;
  bool dirty_ = false;
  bool loadFailed_ = false;
};

}  // namespace engine
