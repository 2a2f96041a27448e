/*
 * Maps a save name to its file in the data folder and moves one root record between that file and
 * memory. Loading goes from a size-bounded read through RecordReader to a check of the root's
 * class, and the failures it handles end as an empty record. Saving goes the other way and hands
 * the folder the complete bytes in one call.
 */
#include "model/FileData.h"

#include <span>

#include "engine/os/Log.h"
#include "engine/os/Os.h"
#include "model/NrbfError.h"
#include "model/RecordReader.h"
#include "model/RecordWriter.h"

namespace {
std::string FileName(std::string_view filename) { return std::string(filename) + std::string(FileData::kExtension); }
}  // namespace

// Takes the name as it stands, while the other methods append the extension: IsFileExist("a")
// looks for "a.bytes".
std::string FileData::DocumentPath(std::string_view file) { return engine::Os::Get().dataFolder().FullPath(file); }

bool FileData::IsFileExist(std::string_view filename) {
  return engine::Os::Get().dataFolder().Exists(FileName(filename));
}

AnyRecord FileData::LoadRecord(std::string_view filename, RecordClass expected, bool (*accepts)(RecordClass)) {
  const std::string name = FileName(filename);
  engine::DataFolder& folder = engine::Os::Get().dataFolder();
  // The folder logs a file it cannot read and keeps it from being written over this run.
  const engine::FileRead read = folder.ReadChecked(name, engine::kMaxSaveFileBytes);
  if (!read.present()) return {};
  if (!read.ok()) {
    engine::LogError("Load Data Error! Reset saved data (" + name + ")");
    return {};
  }
  try {
    const auto* data = reinterpret_cast<const std::uint8_t*>(read.data.data());
    AnyRecord root = RecordReader::Read(std::span<const std::uint8_t>(data, read.data.size()));
    if (root.cls == RecordClass::None) return {};  // a null root: nothing, and nothing to report
    // A null accepts lets any class through. The argument expected serves only the log text, so
    // callers must pass a matching pair.
    if (accepts && !accepts(root.cls)) {
      engine::LogError("Data format changed! (" + name + ": root is " + std::string(AnyRecord::ClassName(root.cls)) +
                       ", not " + std::string(AnyRecord::ClassName(expected)) + ")");
      return {};
    }
    return root;
  } catch (const NrbfError& e) {
    engine::LogError("Data format changed! (" + name + ": " + e.what() + ")");
  } catch (const std::bad_alloc&) {
    engine::LogError("Data format changed! (" + name + ": out of memory)");
  }
  return {};
}

bool FileData::SaveRecord(std::string_view filename, const AnyRecord& data) {
  const std::string name = FileName(filename);
  if (data.cls == RecordClass::None) {
    engine::LogError("Save refused: no record to write to " + name);
    return false;
  }
  // The record is serialized in full before the folder is touched.
  const std::vector<std::uint8_t> bytes = RecordWriter::Write(data);
  // The view borrows from bytes, which must live until Write returns.
  const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (!engine::Os::Get().dataFolder().Write(name, view)) {
    engine::LogError("Save failed, the previous " + name + " is kept");
    return false;
  }
  return true;
}
