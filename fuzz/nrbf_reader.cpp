// Feeds arbitrary bytes to the save-file reader. Any stream it accepts must survive a round
// trip: written again, read back and written once more, it gives the same bytes; small ones
// are also dumped as JSON.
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
