#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "model/AnyRecord.h"

// Writes a record graph as one MS-NRBF stream that a .NET BinaryFormatter reads as the same
// graph: our own record library, the root as object 1, then the objects it references
// breadth-first, each written once (a record shared by two lists is one object).
class RecordWriter {
 public:
  static constexpr std::string_view kLibraryName =
      "KorvaleRecords, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

  // cls None writes a stream whose root is a null record.
  static std::vector<std::uint8_t> Write(const AnyRecord& root);

  template <class T>
  static std::vector<std::uint8_t> Write(const std::shared_ptr<T>& root) {
    return Write(AnyRecord::Of(root));
  }
};
