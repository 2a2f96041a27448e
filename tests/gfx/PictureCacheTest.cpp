/*
 * Checks a cache file of named pictures, the jobs that make pictures on helper threads, and a
 * texture library that keeps such a file. The cache tests call Encode and Decode directly, or go
 * through a PictureCache, which answers Get from its file or from a maker function and writes on
 * Save once its set is complete. Pictures filled from different start values and a counter of
 * maker calls together show whether a picture was read or made. Tests that touch the disk work in
 * a temporary folder of their own.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/gfx/PictureCache.h"
#include "engine/gfx/PictureJobs.h"
#include "engine/gfx/TextureLibrary.h"
#include "engine/os/FileIo.h"
#include "engine/os/Log.h"

namespace {

using engine::LogCapture;
using engine::gfx::HelperThreads;
using engine::gfx::Image;
using engine::gfx::PictureCache;
using engine::gfx::PictureJob;
using engine::gfx::TextureLibrary;

// Byte i is v + i cut to eight bits, so neighbouring bytes differ and a shifted or swapped pixel
// shows up in a comparison. Long pictures wrap: with v = 42, byte 214 is 0 again.
Image Filled(int w, int h, uint8_t v) {
  Image img(w, h);
  for (size_t i = 0; i < img.pixels().size(); ++i) img.pixels()[i] = static_cast<uint8_t>(v + i);
  return img;
}

// A failed read gives an empty string, which Decode refuses as too short, so callers need no check
// of their own.
std::string Slurp(const std::filesystem::path& p) {
  auto bytes = engine::ReadWholeFile(p.string());
  return bytes ? *bytes : std::string();
}

// The temporary stream closes at the end of the statement, so the bytes are flushed before the
// next line opens the file.
void Put(const std::filesystem::path& p, std::string_view bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Lowest byte first, whatever the machine's own order: LE32(4096) is the bytes 00 10 00 00.
std::string LE32(uint32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return s;
}

// A file whose checksum holds but whose body lies: only the reader's own bounds stop it.
std::string Forged(std::string body) {
  // The sum must be taken before the loop, because it covers the body alone; its eight bytes then
  // follow the body, lowest first.
  const uint64_t sum = PictureCache::Checksum(body);
  for (int i = 0; i < 8; ++i) body.push_back(static_cast<char>((sum >> (8 * i)) & 0xFF));
  return body;
}

// The process id keeps parallel runs apart and the counter keeps folders within one run apart. The
// constructor clears the path first, since an earlier process with the same id may have left files
// there.
class TempFolder {
 public:
  TempFolder() {
    path_ = std::filesystem::temp_directory_path() /
            ("korvale-picture-cache-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
  static inline int counter_ = 0;
};

TEST(PictureCacheFile, RoundTripKeepsNamesSizesAndPixels) {
  const std::vector<std::pair<std::string, Image>> set = {{"A", Filled(3, 2, 7)}, {"Bee", Filled(1, 5, 200)}};
  const std::string bytes = PictureCache::Encode("key 1", set);
  std::string error;
  auto back = PictureCache::Decode(bytes, "key 1", &error);
  ASSERT_TRUE(back) << error;
  ASSERT_EQ(back->size(), 2u);
  for (const auto& [name, img] : set) {
    ASSERT_TRUE(back->count(name)) << name;
    EXPECT_EQ(back->at(name).width(), img.width());
    EXPECT_EQ(back->at(name).height(), img.height());
    EXPECT_EQ(back->at(name).pixels(), img.pixels()) << name;
  }
}

TEST(PictureCacheFile, DamagedTruncatedForeignOrForgedFilesAreRefused) {
  const std::string good = PictureCache::Encode("key 1", {{"A", Filled(4, 4, 1)}, {"B", Filled(2, 8, 9)}});
  // One bit flips in the middle of the file. In the layout of the forged cases below, the file has
  // 183 bytes and byte 91 lies among A's pixels, which start at byte 34.
  std::string flipped = good;
  flipped[good.size() / 2] ^= 0x10;
  // The length field must equal the key's five bytes, or the forged cases would fail at the key
  // instead of at the field each one is about.
  const std::string header = "KVPC" + LE32(1) + LE32(5) + "key 1";
  // The forged cases need a valid checksum, otherwise they would be refused for that and never
  // reach the later checks. The giant picture, for example, claims 4096 x 4096 pixels of four
  // bytes, 64 MiB, with no byte behind it.
  struct Case {
    const char* what;
    std::string bytes;
    std::string key;
    const char* why;  // part of the reason given
  };
  const std::vector<Case> cases = {
      {"empty", "", "key 1", "too short"},
      {"cut after the header", good.substr(0, 40), "key 1", "checksum"},
      {"last byte missing", good.substr(0, good.size() - 1), "key 1", "checksum"},
      {"one bit changed in a picture", flipped, "key 1", "checksum"},
      {"not ours", std::string(100, 'x'), "key 1", "not a texture cache"},
      {"another version's", good, "key 2", "another version"},
      {"another format", Forged("KVPC" + LE32(2) + LE32(5) + "key 1" + LE32(0)), "key 1", "format"},
      {"a key longer than any", Forged("KVPC" + LE32(1) + LE32(0xFFFFFFF0u) + "key 1"), "key 1", "key"},
      {"four billion pictures", Forged(header + LE32(0xFFFFFFFFu)), "key 1", "too many"},
      {"a giant picture with no pixels", Forged(header + LE32(1) + LE32(1) + "A" + LE32(4096) + LE32(4096)), "key 1",
       "cut short"},
      {"a picture wider than any", Forged(header + LE32(1) + LE32(1) + "A" + LE32(100000) + LE32(1)), "key 1", "size"},
      {"a name longer than any", Forged(header + LE32(1) + LE32(0x7FFFFFFF)), "key 1", "name"},
      {"the same picture twice",
       Forged(header + LE32(2) + LE32(1) + "A" + LE32(1) + LE32(1) + "abcd" + LE32(1) + "A" + LE32(1) + LE32(1) + "abcd"),
       "key 1", "twice"},
      {"bytes after the pictures", Forged(header + LE32(0) + "zz"), "key 1", "after"},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_FALSE(PictureCache::Decode(c.bytes, c.key, &why)) << c.what;
    // Being refused is not enough: the reason must match too, so a case stopped by the wrong check
    // fails here.
    EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
  }
}

// A picture maker that counts its calls.
struct Maker {
  std::atomic<int> calls{0};
  // The returned function points back to this Maker, so it must not be called once the Maker is
  // gone.
  std::function<Image()> For(uint8_t v) {
    return [this, v] {
      ++calls;
      return Filled(2, 2, v);
    };
  }
};

TEST(PictureCacheFile, FirstStartWritesTheSetAndTheNextReadsIt) {
  TempFolder dir;
  const auto path = dir / "pictures.cache";
  Maker maker;
  {
    PictureCache cache(path.string(), "k", {"A", "B"});
    bool ready = false;
    cache.OnReadyToSave([&] { ready = true; });
    EXPECT_EQ(cache.Get("A", maker.For(1)).pixels(), Filled(2, 2, 1).pixels());
    EXPECT_FALSE(ready);  // B is still to come
    EXPECT_FALSE(cache.Save());
    // The last missing picture completes the set, and the callback has already run when Get
    // returns.
    cache.Get("B", maker.For(2));
    EXPECT_TRUE(ready);
    EXPECT_TRUE(cache.Save());
    EXPECT_FALSE(cache.Save()) << "written once";
  }
  EXPECT_EQ(maker.calls, 2);
  PictureCache again(path.string(), "k", {"A", "B"});
  bool ready = false;
  again.OnReadyToSave([&] { ready = true; });
  // The makers now fill from 99, so a picture made instead of read would differ in its pixels as
  // well as raise the count.
  EXPECT_EQ(again.Get("B", maker.For(99)).pixels(), Filled(2, 2, 2).pixels());
  EXPECT_EQ(again.Get("A", maker.For(99)).pixels(), Filled(2, 2, 1).pixels());
  EXPECT_EQ(maker.calls, 2) << "both came from the file";
  EXPECT_FALSE(ready) << "a whole file is not written again";
}

TEST(PictureCacheFile, BadFilesAreMadeAnewAndWhatIsNotOursIsLeftAlone) {
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> spoil;
    // False only for the directory: Save must then fail and leave what is inside untouched.
    bool rewritten;
  };
  // Filled from 50 while the maker below fills from 5, so the pixels tell the two sources apart.
  // With the one-letter key the file has 54 bytes: half of it ends inside the height field, and
  // byte 30 is the first pixel byte.
  const std::string whole = PictureCache::Encode("k", {{"A", Filled(2, 2, 50)}});
  const std::vector<Case> cases = {
      {"truncated", [&](const auto& p) { Put(p, whole.substr(0, whole.size() / 2)); }, true},
      {"a byte changed", [&](const auto& p) { std::string b = whole; b[30] ^= 1; Put(p, b); }, true},
      {"another version's", [&](const auto& p) { Put(p, PictureCache::Encode("old", {{"A", Filled(2, 2, 50)}})); }, true},
      {"an incomplete set", [&](const auto& p) { Put(p, PictureCache::Encode("k", {{"B", Filled(2, 2, 50)}})); }, true},
      {"larger than allowed", [&](const auto& p) { Put(p, std::string(PictureCache::kMaxFileBytes + 1, 'x')); }, true},
      {"a directory", [&](const auto& p) { std::filesystem::create_directories(p / "inside"); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    const auto path = dir / "pictures.cache";
    c.spoil(path);
    Maker maker;
    // Capturing starts before the cache exists, so a message logged while it is being constructed
    // is caught too.
    LogCapture log;
    PictureCache cache(path.string(), "k", {"A"});
    EXPECT_EQ(cache.Get("A", maker.For(5)).pixels(), Filled(2, 2, 5).pixels()) << "made, not read";
    EXPECT_EQ(maker.calls, 1);
    EXPECT_TRUE(log.Contains(path.string())) << "one line names the file";
    EXPECT_EQ(cache.Save(), c.rewritten);
    if (c.rewritten) {
      auto back = PictureCache::Decode(Slurp(path), "k", nullptr);
      ASSERT_TRUE(back);
      EXPECT_EQ(back->at("A").pixels(), Filled(2, 2, 5).pixels());
    } else {
      EXPECT_TRUE(std::filesystem::exists(path / "inside"));
    }
  }
}

TEST(PictureCacheFile, AFullDiskKeepsTheOldFile) {
  TempFolder dir;
  const auto path = dir / "pictures.cache";
  const std::string old = PictureCache::Encode("old", {{"A", Filled(2, 2, 50)}});
  Put(path, old);
  // The old key makes the file unusable, so Get has to make A. That completes the set, which
  // leaves the write fault as the reason for Save to fail.
  PictureCache cache(path.string(), "k", {"A"});
  Maker maker;
  cache.Get("A", maker.For(5));
  engine::SetAtomicWriteFault(engine::AtomicWriteFault::FailWrite);
  LogCapture log;
  // An EXPECT, not an ASSERT: a failure must not leave the test before the fault is switched off,
  // or later writes would fail too.
  EXPECT_FALSE(cache.Save());
  engine::SetAtomicWriteFault(engine::AtomicWriteFault::None);
  EXPECT_TRUE(log.Contains("old file is kept"));
  EXPECT_EQ(Slurp(path), old);
}

TEST(PictureJobs, EachPictureIsMadeOnceWhoeverAsksFirst) {
  std::atomic<int> made{0};
  std::vector<std::shared_ptr<PictureJob>> jobs;
  for (int i = 0; i < 40; ++i)
    jobs.push_back(std::make_shared<PictureJob>([&made, i] {
      ++made;
      return Filled(1, 1, static_cast<uint8_t>(i));
    }));
  std::map<int, Image> taken;
  {
    HelperThreads helpers(3);
    // Each posted function holds its own shared pointer, so a job stays alive until the helper is
    // through with it. RunIfQueued must do nothing for a job that Take got to first, or the count
    // would pass 40.
    for (auto& j : jobs) helpers.Post([j] { j->RunIfQueued(); });
    // This thread takes every other picture at once, racing the helpers for them.
    for (int i = 0; i < 40; i += 2) taken[i] = jobs[i]->Take();
    helpers.Drain();
    for (auto& j : jobs) EXPECT_TRUE(j->done());
  }
  // The odd jobs are taken only after the helpers are gone, so a finished picture has to stay in
  // its job.
  for (int i = 1; i < 40; i += 2) taken[i] = jobs[i]->Take();
  EXPECT_EQ(made, 40);
  for (const auto& [i, img] : taken) EXPECT_EQ(img.pixels(), Filled(1, 1, static_cast<uint8_t>(i)).pixels()) << i;
  EXPECT_TRUE(jobs[0]->Take().empty()) << "a picture is taken once";
}

TEST(PictureJobs, WithoutHelpersAPictureIsMadeWhenNeeded) {
  HelperThreads none(0);
  int made = 0;
  auto job = std::make_shared<PictureJob>([&] {
    ++made;
    return Filled(1, 1, 3);
  });
  // With no threads, neither Post nor Drain runs the function. The job stays queued until Take
  // makes the picture on the calling thread, which is why a plain int is enough for the count.
  none.Post([job] { job->RunIfQueued(); });
  none.Drain();
  EXPECT_EQ(made, 0);
  EXPECT_FALSE(job->done());
  EXPECT_EQ(job->Take().pixels(), Filled(1, 1, 3).pixels());
  EXPECT_EQ(made, 1);
}

// The library's own file: made and written on a first start, read on the next; a damaged one is
// refused and the pictures are the ones the code makes.
TEST(TextureLibraryCache, SecondStartReadsTheFirstStartsPictures) {
  TempFolder dir;
  const auto path = dir / "textures.cache";
  const uint32_t seed = 77;
  {
    LogCapture log;
    TextureLibrary lib(seed, path.string());
    EXPECT_EQ(lib.gas(2)->image().pixels(), TextureLibrary::MakeGas(seed, 2).pixels());
    // Only one picture has been asked for so far; this call completes the rest, so the file is
    // written before the log is checked.
    lib.FinishMaking();
    EXPECT_TRUE(log.Contains("Texture cache written"));
  }
  auto written = PictureCache::Decode(Slurp(path), TextureLibrary::CacheKey(seed), nullptr);
  ASSERT_TRUE(written);
  EXPECT_TRUE(written->count("StarSheet"));
  EXPECT_EQ(written->at("Rock1").pixels(), TextureLibrary::MakeRock(seed, 1).pixels());

  // A file that says Rock1 is something else: the library shows the file's picture, so it read it.
  (*written)["Rock1"] = Filled(256, 128, 42);
  std::vector<std::pair<std::string, Image>> set(written->begin(), written->end());
  // Encoding again gives the altered set a matching checksum, so the library accepts the planted
  // picture.
  Put(path, PictureCache::Encode(TextureLibrary::CacheKey(seed), set));
  {
    TextureLibrary lib(seed, path.string());
    EXPECT_EQ(lib.rock(1)->image().pixels(), Filled(256, 128, 42).pixels());
  }

  std::string damaged = Slurp(path);
  // One changed bit spoils the whole file, not just the picture it falls in: Rock1 must come from
  // the code again, and the planted fill must be gone.
  damaged[damaged.size() / 3] ^= 0x40;
  Put(path, damaged);
  {
    LogCapture log;
    TextureLibrary lib(seed, path.string());
    EXPECT_EQ(lib.rock(1)->image().pixels(), TextureLibrary::MakeRock(seed, 1).pixels());
    lib.FinishMaking();
    EXPECT_TRUE(log.Contains("refused"));
    EXPECT_TRUE(log.Contains("Texture cache written"));
  }
  EXPECT_TRUE(PictureCache::Decode(Slurp(path), TextureLibrary::CacheKey(seed), nullptr));
}

}  // namespace
