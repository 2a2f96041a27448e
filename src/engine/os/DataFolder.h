#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The game's private data folder: plain files by name, no subfolders. Names that could leave
// the folder ("..", "a/b", empty) are refused.
class DataFolder {
 public:
  using EnvLookup = std::function<const char*(const char*)>;

  // Where the folder is: the command line's --data-dir if given, else KORVALE_DATA_DIR, else
  // $XDG_DATA_HOME/korvale (only an absolute XDG_DATA_HOME counts), else ~/.local/share/korvale.
  static std::string ResolvePath(const std::string& commandLineDir, const EnvLookup& env);
  static std::string ResolvePath(const std::string& commandLineDir);

  // Creates the folder (and its parents) when missing; logs when that fails.
  explicit DataFolder(std::string path);

  const std::string& Path() const { return path_; }
  // The folder exists and is a directory.
  bool Ready() const;

  static bool IsValidName(std::string_view name);
  // path/name, or empty for a refused name.
  std::string FullPath(std::string_view name) const;

  bool Exists(std::string_view name) const;
  std::optional<std::string> Read(std::string_view name) const;
  // Atomic: temporary file, flush, rename.
  bool Write(std::string_view name, std::string_view data) const;
  // True when the file is gone afterwards (also when it was never there).
  bool Delete(std::string_view name) const;

 private:
  std::string path_;
};

}  // namespace engine
