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
AtomicWriteFault g_fault = AtomicWriteFault::None;

std::string ErrnoText() { return std::strerror(errno); }

void SyncParentDirectory(const std::string& path) {
  const auto slash = path.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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

std::string AtomicTempPath(const std::string& path) { return path + ".tmp"; }

std::optional<std::string> ReadWholeFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st{};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::string out;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return out;
}

bool WriteFileAtomic(const std::string& path, std::string_view data) {
  const std::string tmp = AtomicTempPath(path);
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    LogError("Cannot write " + tmp + ": " + ErrnoText());
    return false;
  }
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
  while (done < part.size()) {
    const ssize_t n = ::write(fd, part.data() + done, part.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(ErrnoText());
    }
    done += static_cast<std::size_t>(n);
  }
  if (g_fault == AtomicWriteFault::FailWrite) {
    errno = ENOSPC;
    return fail(ErrnoText());
  }
  if (::fsync(fd) != 0) return fail(ErrnoText());
  if (::close(fd) != 0) {
    LogError("Cannot write " + path + " (" + ErrnoText() + "); the old file is kept");
    ::unlink(tmp.c_str());
    return false;
  }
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
