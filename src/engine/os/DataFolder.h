#pragma once
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/os/FileIo.h"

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
  // The file whole, at most maxBytes. A file that is there but could not be read (no permission,
  // an I/O error, a directory in its place, too large) is logged and kept: this folder refuses to
  // write over or delete it for the rest of the run, so what could not be read is never lost.
  FileRead ReadChecked(std::string_view name, std::size_t maxBytes = kMaxSaveFileBytes) const;
  // The same, as the bytes or nothing.
  std::optional<std::string> Read(std::string_view name, std::size_t maxBytes = kMaxSaveFileBytes) const;
  // Atomic: temporary file, flush, rename. Refused (logged) for a file kept by Read.
  bool Write(std::string_view name, std::string_view data) const;
  // True when the file is gone afterwards (also when it was never there); refused for a kept file.
  bool Delete(std::string_view name) const;
  // A file that was there but could not be read this run.
  bool IsKept(std::string_view name) const;
  // Marks a file as kept whatever Read said (a reader that judged it unreadable itself).
  void Keep(std::string_view name) const;

  // Removes the temporary files ("NAME.tmp") that a crash between writing and renaming left;
  // the files they were meant to replace are whole. Called once at start.
  void RemoveLeftoverTemporaries() const;

 private:
  std::string path_;
  mutable std::set<std::string, std::less<>> kept_;
};

}  // namespace engine
