/*
 * Reads whole files under a size limit, and replaces files so that the path holds either the old
 * content or the new. ReadFile returns a status with a detail text, which DescribeFailure turns
 * into a sentence. WriteFileAtomic fills a temporary file, syncs it, renames it over the target,
 * then syncs the folder and calls PersistFileChanges. The global g_fault makes a write break off
 * at a chosen step.
 */
#include "engine/os/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/os/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {
namespace {
// Applies to the whole process, without a lock, and stays set until SetAtomicWriteFault changes
// it.
AtomicWriteFault g_fault = AtomicWriteFault::None;

// Call it before anything else that may change errno.
std::string ErrnoText() { return std::strerror(errno); }

void SyncParentDirectory(const std::string& path) {
  const auto slash = path.find_last_of('/');
  // "save" gives ".", "/save" gives "/" and "/data/save" gives "/data".
  const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Not reported: the rename has already happened and the new content is in place.
  if (fd < 0) return;
  ::fsync(fd);  // the rename itself is durable only once the directory is
  ::close(fd);
}
}  // namespace

void SetAtomicWriteFault(AtomicWriteFault fault) { g_fault = fault; }

void PersistFileChanges() {
#ifdef __EMSCRIPTEN__
  // The browser's files live in memory until the page copies them to IndexedDB.
  EM_ASM({ if (Module.korvalePersist) Module.korvalePersist(); });
#endif
}

// Stays in the target's own folder, because rename cannot cross file systems.
// DataFolder::RemoveLeftoverTemporaries looks for the same suffix.
std::string AtomicTempPath(const std::string& path) { return path + ".tmp"; }

FileRead ReadFile(const std::string& path, std::size_t maxBytes) {
  FileRead r;
  // Clears the data, so a read that breaks off never hands out part of a file.
  auto failed = [&](FileRead::Status status, std::string detail) {
    r.status = status;
    r.detail = std::move(detail);
    r.data.clear();
    return r;
  };
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) {
    // ENOTDIR means that a parent in the path is not a directory, so the file cannot exist either.
    if (errno == ENOENT || errno == ENOTDIR) return failed(FileRead::Status::Absent, "no such file");
    return failed(FileRead::Status::Unreadable, ErrnoText());
  }
  // Checked before opening: opening a named pipe would wait for a writer.
  if (!S_ISREG(st.st_mode))
    return failed(FileRead::Status::NotRegular, S_ISDIR(st.st_mode) ? "a directory" : "a device, pipe or socket");
  // The path may have changed since stat. O_NONBLOCK keeps open from waiting on a pipe, and fstat
  // then checks the file actually opened.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return failed(FileRead::Status::Unreadable, ErrnoText());
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return failed(FileRead::Status::NotRegular, "a device, pipe or socket");
  }
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    ::close(fd);
    return failed(FileRead::Status::TooLarge,
                  std::to_string(st.st_size) + " bytes, more than the " + std::to_string(maxBytes) + " allowed");
  }
  // Comes after the size check, so the reservation is bounded by maxBytes.
  r.data.reserve(static_cast<std::size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Taken before close, which may overwrite errno.
      const std::string why = ErrnoText();
      ::close(fd);
      return failed(FileRead::Status::Unreadable, why);
    }
    if (n == 0) break;
    // The file may grow while it is read.
    if (r.data.size() + static_cast<std::size_t>(n) > maxBytes) {
      ::close(fd);
      return failed(FileRead::Status::TooLarge, "more than the " + std::to_string(maxBytes) + " bytes allowed");
    }
    r.data.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  r.status = FileRead::Status::Ok;
  return r;
}

std::string DescribeFailure(const std::string& path, const FileRead& r) {
  switch (r.status) {
    case FileRead::Status::Ok: return path + " was read";
    case FileRead::Status::Absent: return path + " does not exist";
    case FileRead::Status::Unreadable: return path + " cannot be read: " + r.detail;
    case FileRead::Status::NotRegular: return path + " is " + r.detail + ", not a file";
    case FileRead::Status::TooLarge: return path + " is too large (" + r.detail + ")";
  }
  return path;
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t maxBytes) {
  FileRead r = ReadFile(path, maxBytes);
  if (!r.ok()) return std::nullopt;
  return std::move(r.data);
}

bool WriteFileAtomic(const std::string& path, std::string_view data) {
  const std::string tmp = AtomicTempPath(path);
  // O_TRUNC empties a temporary file left from an earlier run. Two simultaneous saves to one path
  // would share this file.
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    LogError("Cannot write " + tmp + ": " + ErrnoText());
    return false;
  }
  // For use while fd is open. The failures from close onwards clean up by themselves, as calling
  // this would close fd twice.
  auto fail = [&](const std::string& what) {
    LogError("Cannot write " + path + " (" + what + "); the old file is kept");
    ::close(fd);
    ::unlink(tmp.c_str());
    return false;
  };
  // A simulated full disk stops halfway through.
  const std::string_view part =
      g_fault == AtomicWriteFault::FailWrite ? data.substr(0, data.size() / 2) : data;
  std::size_t done = 0;
  // write may accept less than asked: if it takes 4 of 10 bytes, the next round starts at byte 4
  // with 6 left.
  while (done < part.size()) {
    const ssize_t n = ::write(fd, part.data() + done, part.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(ErrnoText());
    }
    done += static_cast<std::size_t>(n);
  }
  if (g_fault == AtomicWriteFault::FailWrite) {
    // Gives the simulated failure the same message as a real full disk.
    errno = ENOSPC;
    return fail(ErrnoText());
  }
  // The data must reach the disk before the rename; otherwise a power cut could leave the new name
  // on incomplete content.
  if (::fsync(fd) != 0) return fail(ErrnoText());
  if (::close(fd) != 0) {
    LogError("Cannot write " + path + " (" + ErrnoText() + "); the old file is kept");
    ::unlink(tmp.c_str());
    return false;
  }
  // Leaves the finished temporary file behind, as a crash at this point would.
  if (g_fault == AtomicWriteFault::CrashBeforeRename) return false;
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    LogError("Cannot replace " + path + ": " + ErrnoText() + "; the old file is kept");
    ::unlink(tmp.c_str());
    return false;
  }
  SyncParentDirectory(path);
  PersistFileChanges();
  return true;
}

}  // namespace engine
