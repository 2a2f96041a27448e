#pragma once
#include <cstdint>
#include <span>

#include "model/NrbfGraph.h"

// A general MS-NRBF stream parser. Treats the bytes as hostile: it never recurses (nested
// records go on an explicit stack), sizes no allocation by a count beyond what the remaining
// bytes can hold, and throws NrbfError naming the byte offset of the first fault.
class NrbfReader {
 public:
  static NrbfGraph Parse(std::span<const std::uint8_t> bytes);
};
