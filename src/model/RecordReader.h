#pragma once
#include <cstdint>
#include <memory>
#include <span>

#include "model/AnyRecord.h"
#include "model/NrbfGraph.h"

// Maps a stream's object graph onto the GameDefine records: classes by class name, members by
// member name (unknown members are skipped, missing or null ones keep the constructor's value),
// each object decoded once so a record referenced twice is one shared record. Throws NrbfError
// for anything else: an object of the wrong class where a record is expected, a cycle, a list
// whose size exceeds its array, a graph that would expand far beyond the stream's own size.
class RecordReader {
 public:
  // The root record; cls None for a stream whose root is a null record.
  static AnyRecord Read(std::span<const std::uint8_t> bytes);
  static AnyRecord Map(const NrbfGraph& graph);
};
