// The save codec on every save fixture: Read/NAME (bytes to records) and Write/NAME (records to
// bytes in memory, freed again). Wall-clock time, as the reference tool measures. Reads are timed
// in batches (the time shown is a batch's; reads_per_s counts single reads) whose graphs are
// freed after the batch's timing, as the reference's collector frees its graphs outside its
// timing (korvale-save bench measures the same way).
//
// With KORVALE_NRBF_REFERENCE naming a file of "NAME.bytes read_ms write_ms" lines, the
// reference BinaryFormatter's medians from the same run (bench/nrbf_vs_reference.py --gbench
// writes it and runs this), each benchmark also reports vs_reference: the reference's time over
// ours, the figure the speed goals are stated in. Without it the times stand alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "model/RecordReader.h"
#include "model/RecordWriter.h"

namespace {

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct Reference {
  double readMs = 0, writeMs = 0;
};

std::map<std::string, Reference> References() {
  std::map<std::string, Reference> refs;
  const char* path = std::getenv("KORVALE_NRBF_REFERENCE");
  if (!path) return refs;
  std::ifstream in(path);
  std::string name;
  Reference r;
  while (in >> name >> r.readMs >> r.writeMs) refs[name] = r;
  return refs;
}

// The reference's seconds for the runs of one iteration, as a counter that the library divides
// by ours.
void VsReference(benchmark::State& state, double referenceMs, std::size_t runs = 1) {
  if (referenceMs > 0)
    state.counters["vs_reference"] =
        benchmark::Counter(referenceMs / 1000.0 * static_cast<double>(runs), benchmark::Counter::kIsIterationInvariantRate);
}

void Read(benchmark::State& state, const std::vector<std::uint8_t>& bytes, double referenceMs) {
  std::vector<AnyRecord> graphs(std::clamp<std::size_t>((64 << 10) / std::max<std::size_t>(bytes.size(), 1), 1, 32));
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    for (AnyRecord& g : graphs) g = RecordReader::Read(bytes);
    const auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    benchmark::DoNotOptimize(graphs.back().ptr.get());
    for (AnyRecord& g : graphs) g = {};
  }
  VsReference(state, referenceMs, graphs.size());
  state.counters["reads_per_s"] =
      benchmark::Counter(static_cast<double>(graphs.size()), benchmark::Counter::kIsIterationInvariantRate);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * graphs.size() * bytes.size()));
}

void Write(benchmark::State& state, const AnyRecord& root, double referenceMs) {
  for (auto _ : state) {
    std::vector<std::uint8_t> out = RecordWriter::Write(root);
    benchmark::DoNotOptimize(out.data());
  }
  VsReference(state, referenceMs);
}

const bool registered = [] {
  const std::filesystem::path dir = KORVALE_TEST_DATA_DIR "/nrbf";
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.is_regular_file() && e.path().extension() == ".bytes") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  const auto refs = References();
  for (const auto& f : files) {
    const std::string name = f.filename().string();
    const auto ref = refs.count(name) ? refs.at(name) : Reference{};
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(ReadFile(f));
    benchmark::RegisterBenchmark(("Read/" + f.stem().string()).c_str(),
                                 [bytes, ref](benchmark::State& s) { Read(s, *bytes, ref.readMs); })
        ->UseManualTime();
    auto root = std::make_shared<AnyRecord>(RecordReader::Read(*bytes));
    benchmark::RegisterBenchmark(("Write/" + f.stem().string()).c_str(),
                                 [root, ref](benchmark::State& s) { Write(s, *root, ref.writeMs); })
        ->UseRealTime();
  }
  return true;
}();

}  // namespace
