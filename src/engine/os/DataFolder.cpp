/*
 * Locates and creates the game's data folder, and reads, writes and deletes files in it by name.
 * Names become paths through FullPath, whose empty result makes the calling operation give up. The
 * set kept_ links reading to changing: ReadChecked adds a file it found but could not read, and
 * Write and Delete then refuse that name. The protection therefore depends on reading a file
 * before writing it.
 */
#include "engine/os/DataFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/os/FileIo.h"
#include "engine/os/Log.h"

namespace engine {
namespace {
// A HOME that is set but empty counts as unset, and the user's password entry is tried next. The
// last resort "." makes the data path relative to the working directory.
std::string HomeDirectory(const DataFolder::EnvLookup& env) {
  if (const char* home = env("HOME"); home && *home) return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
  return ".";
}
}  // namespace

// The first two sources are used as given; "/korvale" is appended for the XDG and home cases. An
// empty variable falls through to the next source.
std::string DataFolder::ResolvePath(const std::string& commandLineDir, const EnvLookup& env) {
  if (!commandLineDir.empty()) return commandLineDir;
  if (const char* dir = env("KORVALE_DATA_DIR"); dir && *dir) return dir;
  // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
  if (const char* xdg = env("XDG_DATA_HOME"); xdg && xdg[0] == '/') return std::string(xdg) + "/korvale";
  return HomeDirectory(env) + "/.local/share/korvale";
}

std::string DataFolder::ResolvePath(const std::string& commandLineDir) {
  return ResolvePath(commandLineDir, [](const char* n) { return std::getenv(n); });
}

// Trailing slashes go so that FullPath joins with a single one: "/data//" becomes "/data". The
// size test keeps the root "/" intact.
DataFolder::DataFolder(std::string path) : path_(std::move(path)) {
  while (path_.size() > 1 && path_.back() == '/') path_.pop_back();
  std::error_code ec;
  std::filesystem::create_directories(path_, ec);
  // Ready() decides whether this worked, and ec merely adds the reason. Construction completes
  // either way, so callers have to ask Ready() themselves.
  if (!Ready()) LogError("Cannot create the data folder " + path_ + (ec ? ": " + ec.message() : ""));
}

bool DataFolder::Ready() const {
  struct stat st{};
  return ::stat(path_.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Separators would lead out of the folder, and a NUL would cut the path short once it is passed on
// as a C string.
bool DataFolder::IsValidName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0') return false;
  return true;
}

std::string DataFolder::FullPath(std::string_view name) const {
  if (!IsValidName(name)) {
    LogWarning("Refused data file name \"" + std::string(name) + "\"");
    return {};
  }
  return path_ + "/" + std::string(name);
}

bool DataFolder::Exists(std::string_view name) const {
  const std::string p = FullPath(name);
  struct stat st{};
  // A directory or device of that name counts as not existing.
  return !p.empty() && ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::string> DataFolder::Read(std::string_view name, std::size_t maxBytes) const {
  FileRead r = ReadChecked(name, maxBytes);
  if (!r.ok()) return std::nullopt;
  return std::move(r.data);
}

FileRead DataFolder::ReadChecked(std::string_view name, std::size_t maxBytes) const {
  const std::string p = FullPath(name);
  // A refused name is reported as absent and is not added to kept_.
  if (p.empty()) return FileRead{FileRead::Status::Absent, {}, "refused name"};
  FileRead r = ReadFile(p, maxBytes);
  if (r.present() && !r.ok()) {
    LogError(DescribeFailure(p, r) + "; it is kept as it is and not written this run");
    Keep(name);
  }
  return r;
}

bool DataFolder::IsKept(std::string_view name) const { return kept_.find(name) != kept_.end(); }

void DataFolder::Keep(std::string_view name) const { kept_.emplace(name); }

bool DataFolder::Write(std::string_view name, std::string_view data) const {
  const std::string p = FullPath(name);
  if (p.empty()) return false;
  if (IsKept(name)) {
    LogError("Not writing " + p + ": it could not be read this run, and writing would replace it");
    return false;
  }
  return WriteFileAtomic(p, data);
}

bool DataFolder::Delete(std::string_view name) const {
  const std::string p = FullPath(name);
  if (p.empty()) return false;
  if (IsKept(name)) {
    LogError("Not deleting " + p + ": it could not be read this run");
    return false;
  }
  // PersistFileChanges is called here because unlink has no other step that does it; Write gets it
  // from WriteFileAtomic.
  if (::unlink(p.c_str()) == 0) {
    PersistFileChanges();
    return true;
  }
  // The goal is that the file is gone, so one that was never there is a success.
  if (errno == ENOENT) return true;
  LogError("Cannot delete " + p + ": " + std::strerror(errno));
  return false;
}

// Must not run while a save is under way, since that save's temporary file would match too.
void DataFolder::RemoveLeftoverTemporaries() const {
  std::error_code ec;
  // Errors arrive in ec instead of as exceptions; one ends the loop and is logged after it.
  for (std::filesystem::directory_iterator it(path_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    constexpr std::string_view kSuffix = ".tmp";
    // The size test skips a file called just ".tmp", which has no target name in front of the
    // suffix.
    if (name.size() <= kSuffix.size() || name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0)
      continue;
    // Has its own error code, so that one entry whose type cannot be read is skipped without
    // ending the listing.
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    if (::unlink(it->path().c_str()) == 0)
      LogInfo("Removed " + name + ", left by an interrupted save; " + name.substr(0, name.size() - kSuffix.size()) +
              " is whole");
    else
      LogWarning("Cannot remove the leftover " + it->path().string() + ": " + std::strerror(errno));
  }
  if (ec) LogWarning("Cannot list the data folder " + path_ + ": " + ec.message());
}

}  // namespace engine
