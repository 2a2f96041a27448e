// Reading and writing a large gallery save (2,000 bodies): the whole read (stream to records),
// its two stages, and the write (records to a stream in memory).
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "model/RecordReader.h"
#include "model/RecordWriter.h"

namespace {

const std::vector<std::uint8_t>& Bytes() {
  static const std::vector<std::uint8_t> bytes = [] {
    std::ifstream in(KORVALE_TEST_DATA_DIR "/nrbf/gallery-big.bytes", std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }();
  return bytes;
}

void ReadRecords(benchmark::State& state) {
  const auto& bytes = Bytes();
  for (auto _ : state) {
    AnyRecord root = RecordReader::Read(bytes);
    benchmark::DoNotOptimize(root.ptr.get());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(ReadRecords)->Unit(benchmark::kMillisecond);

void WriteRecords(benchmark::State& state) {
  const AnyRecord root = RecordReader::Read(Bytes());
  for (auto _ : state) {
    std::vector<std::uint8_t> out = RecordWriter::Write(root);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(WriteRecords)->Unit(benchmark::kMillisecond);

}  // namespace
