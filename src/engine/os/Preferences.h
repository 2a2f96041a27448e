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
// - An entry of another type (a fraction, a number beyond 32 bits, a nested value) is dropped
//   with one log line naming it; every other entry is kept.
// - A file that is not a JSON object gives an empty store and one log line; the next Flush
//   first renames it to "preferences.json.damaged", then writes the new file.
// - A file that is there but cannot be read (no permission, an I/O error, not a regular file,
//   too large) gives an empty store and one log line, and is never written in this run.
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

  // Writes the file when anything changed (or the file on disk was damaged). False when the
  // write failed or the file could not be read at load; the changes then stay pending.
  bool Flush();

  const std::string& FilePath() const { return path_; }
  // The file on disk was not a JSON object at load (and has not been replaced yet).
  bool LoadFailed() const { return loadFailed_; }
  // The file on disk was there but could not be read at load: it is kept as it is.
  bool Unreadable() const { return unreadable_; }
  std::string DamagedPath() const;

 private:
  void Load();

  using Value = std::variant<std::int32_t, std::string>;
  std::string path_;
  std::map<std::string, Value, std::less<>> values_;
  bool dirty_ = false;
  bool loadFailed_ = false;
  bool unreadable_ = false;
};

}  // namespace engine
