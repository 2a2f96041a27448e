#pragma once
#include <cstdint>
#include <span>

#include "model/AnyRecord.h"

// Reads one MS-NRBF stream straight into the GameDefine records, in a single pass over the
// bytes: each class's member layout is matched to the record's fields once, when the class is
// first described, and every later object of that class is decoded by that plan. Classes match
// by class name and members by member name (unknown members are skipped, missing or null ones
// keep the constructor's value); every object is decoded once, so a record referenced twice is
// one shared record. References are resolved when the stream is complete.
//
// The bytes are hostile: nesting goes on an explicit stack (never recursion), no allocation is
// sized by a count beyond what the remaining bytes can hold, and any fault throws NrbfError
// naming its byte offset: a damaged stream, an object of the wrong class where a record is
// expected, a list whose size exceeds its array, a graph that would expand far beyond the
// stream's own size.
class RecordReader {
 public:
  // The root record; cls None for a stream whose root is a null record.
  static AnyRecord Read(std::span<const std::uint8_t> bytes);
};
