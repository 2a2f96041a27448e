// Feeds arbitrary bytes to the save-file reader. Any stream it accepts is written again; below
// 256 KiB it must also survive the round trip (read back and written once more, it gives the
// same bytes), and below 64 KiB its JSON dump is made too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <span>

#include "model/NrbfError.h"
#include "model/RecordJson.h"
#include "model/RecordReader.h"
#include "model/RecordWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  AnyRecord root;
  try {
    root = RecordReader::Read(std::span<const std::uint8_t>(data, size));
  } catch (const NrbfError&) {
    return 0;
  }
  const std::vector<std::uint8_t> once = RecordWriter::Write(root);
  if (once.empty()) std::abort();  // a stream has at least its header
  // Large inputs probe the reader's limits; the round trip is checked on the smaller ones.
  if (size >= 262144) return 0;
  AnyRecord again;
  try {
    again = RecordReader::Read(once);
  } catch (const NrbfError&) {
    std::abort();  // our own output must always read back
  }
  if (RecordWriter::Write(again) != once) std::abort();
  // The JSON dump of a large graph would take most of the time budget; small ones cover it.
  if (size < 65536 && RecordJson::Dump(root).empty()) std::abort();
  return 0;
}
