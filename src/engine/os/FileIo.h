#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What reading a file gave. Absent is the only kind of failure after which writing the file
// anew loses nothing: every other one means something is there that could not be read.
struct FileRead {
  enum class Status { Ok, Absent, Unreadable, NotRegular, TooLarge };
  Status status = Status::Absent;
  std::string data;    // the bytes, when Ok
  std::string detail;  // why not, for the log line (the system's error text, the kind of file, the size)

  bool ok() const { return status == Status::Ok; }
  // Something is at the path that could not be read: it must be kept as it is.
  bool present() const { return status != Status::Absent; }
};

// The largest file of each kind the game reads; far above any real one, so that /dev/zero, a
// named pipe or a giant file is refused before it costs memory.
inline constexpr std::size_t kMaxSaveFileBytes = 64u << 20;
inline constexpr std::size_t kMaxTextFileBytes = 16u << 20;
inline constexpr std::size_t kMaxPictureFileBytes = 32u << 20;

// Reads a regular file whole, at most maxBytes of it (a larger one is TooLarge, never read).
FileRead ReadFile(const std::string& path, std::size_t maxBytes);
// One line for the log: "PATH is a directory, not a file" and the like.
std::string DescribeFailure(const std::string& path, const FileRead& r);

// The whole file as bytes, or nothing when it is missing, unreadable or beyond maxBytes.
std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t maxBytes = kMaxSaveFileBytes);

// Writes path + ".tmp", flushes it to the disk, then renames it over path, so that a crash or a
// full disk leaves either the old file or the new one, never a torn one. Returns false (and
// logs) on failure; the old file is then untouched.
bool WriteFileAtomic(const std::string& path, std::string_view data);

// Makes finished writes and deletions durable where the file system alone does not: in the
// browser it starts copying the data folder to IndexedDB. Nothing to do on other systems.
void PersistFileChanges();

// The temporary name WriteFileAtomic uses for path.
std::string AtomicTempPath(const std::string& path);

// Fault injection for tests of the callers: FailWrite acts like a full disk while the temporary
// file is written; CrashBeforeRename leaves the written temporary file in place and stops, as a
// crash between writing and renaming would. Applies to every following write until reset.
enum class AtomicWriteFault { None, FailWrite, CrashBeforeRename };
void SetAtomicWriteFault(AtomicWriteFault fault);

}  // namespace engine
