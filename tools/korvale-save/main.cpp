// korvale-save: inspect and rewrite the game's save files.
//   dump FILE        the record graph as JSON
//   resave IN OUT    reads IN and writes it again with the game's writer
//   bench FILE N     median milliseconds over N samples of decoding FILE and of encoding it again
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/os/FileIo.h"
#include "model/NrbfError.h"
#include "model/RecordJson.h"
#include "model/RecordReader.h"
#include "model/RecordWriter.h"

namespace {

int Usage() {
  std::cerr << "usage: korvale-save dump FILE | resave IN OUT | bench FILE N\n";
  return 2;
}

// Reads FILE into records; prints one line and returns false when it cannot.
bool Load(const std::string& path, std::vector<std::uint8_t>& bytes, AnyRecord& root) {
  const engine::FileRead read = engine::ReadFile(path, engine::kMaxSaveFileBytes);
  if (!read.ok()) {
    std::cerr << engine::DescribeFailure(path, read) << "\n";
    return false;
  }
  bytes.assign(read.data.begin(), read.data.end());
  try {
    root = RecordReader::Read(bytes);
    return true;
  } catch (const NrbfError& e) {
    std::cerr << path << ": " << e.what() << "\n";
  } catch (const std::bad_alloc&) {
    std::cerr << path << ": out of memory\n";
  }
  return false;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string cmd = argv[1];
  std::vector<std::uint8_t> bytes;
  AnyRecord root;
  if (cmd == "dump" && argc == 3) {
    if (!Load(argv[2], bytes, root)) return 1;
    std::cout << RecordJson::Dump(root);
    return 0;
  }
  if (cmd == "resave" && argc == 4) {
    if (!Load(argv[2], bytes, root)) return 1;
    const std::vector<std::uint8_t> out = RecordWriter::Write(root);
    if (!engine::WriteFileAtomic(argv[3], std::string_view(reinterpret_cast<const char*>(out.data()), out.size()))) {
      std::cerr << argv[3] << ": cannot write the file\n";
      return 1;
    }
    return 0;
  }
  if (cmd == "bench" && argc == 4) {
    const int n = std::atoi(argv[3]);
    if (n < 1 || n > 1000000) return Usage();
    if (!Load(argv[2], bytes, root)) return 1;
    using Clock = std::chrono::steady_clock;
    using Ms = std::chrono::duration<double, std::milli>;
    // A small file reads in microseconds: each sample times a batch of runs that lasts about
    // half a millisecond, so the clock's resolution does not show in the figure. The graphs a
    // batch reads are freed after its timing, as a single run's graph is.
    const auto once0 = Clock::now();
    const std::vector<std::uint8_t> probe = RecordWriter::Write(RecordReader::Read(bytes));
    const double once = Ms(Clock::now() - once0).count();
    const int batch = std::clamp(static_cast<int>(0.5 / std::max(once, 1e-6)), 1, 10000);
    std::vector<AnyRecord> graphs(static_cast<std::size_t>(batch));
    std::vector<double> reads, writes;
    std::size_t sink = probe.size();
    for (int i = 0; i < 3 + n; ++i) {
      auto t0 = Clock::now();
      for (AnyRecord& g : graphs) g = RecordReader::Read(bytes);
      auto t1 = Clock::now();
      for (const AnyRecord& g : graphs) sink += RecordWriter::Write(g).size();
      auto t2 = Clock::now();
      if (i >= 3) {  // the first runs warm the caches, as the reference tool does
        reads.push_back(Ms(t1 - t0).count() / batch);
        writes.push_back(Ms(t2 - t1).count() / batch);
      }
      for (AnyRecord& g : graphs) g = {};
    }
    std::printf("read_ms %.6f write_ms %.6f\n", Median(reads), Median(writes));
    return sink ? 0 : 1;
  }
  return Usage();
}
