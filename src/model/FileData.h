#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "model/AnyRecord.h"

// Reads and writes root records as ".bytes" files in the data folder (engine::Os).
// Loading never fails loudly: a missing file is nothing; an unreadable one (no permission, an I/O
// error, a directory in its place, beyond the size bound) logs "Load Data Error! Reset saved data"
// and is never written over in this run; a damaged or wrong-typed one logs "Data format changed!"
// (with the file and the offset of the fault). Both read as nothing; the file stays as it is.
// Saving writes a temporary file, flushes it and renames it over the old one, so a crash or a
// full disk keeps the old save; a failed save logs and returns false.
class FileData {
 public:
  static constexpr std::string_view kExtension = ".bytes";

  // The data folder joined with file (empty for a name that would leave the folder).
  static std::string DocumentPath(std::string_view file);
  static bool IsFileExist(std::string_view filename);

  template <class T>
  static std::shared_ptr<T> Load(std::string_view filename) {
    return LoadRecord(filename, AnyRecord::ClassOf<T>(), &AnyRecord::Is<T>).template As<T>();
  }
  template <class T>
  [[nodiscard]] static bool Save(std::string_view filename, const std::shared_ptr<T>& data) {
    return SaveRecord(filename, AnyRecord::Of(data));
  }

  // The root record of any class (accepts(cls) decides which roots are wanted).
  static AnyRecord LoadRecord(std::string_view filename, RecordClass expected, bool (*accepts)(RecordClass));
  [[nodiscard]] static bool SaveRecord(std::string_view filename, const AnyRecord& data);
};
