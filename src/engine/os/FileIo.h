#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The whole file as bytes, or nothing when it is missing or unreadable.
std::optional<std::string> ReadWholeFile(const std::string& path);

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
