// Files written by the reference .NET BinaryFormatter: each reads to exactly the values of the
// dump the reference tool printed, and survives being written again by our writer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "CanonicalDump.h"
#include "model/NrbfError.h"
#include "model/RecordReader.h"
#include "model/RecordWriter.h"

namespace {

// Checks RecordReader and RecordWriter against stored fixtures. The parameterised tests take a
// file's stem, read its bytes and compare canonical dumps, first with the reference text and then
// across a write and reread. The plain tests look at what they single out: concrete classes,
// shared bodies, slot order. The last one walks the folder of damaged files and expects an
// NrbfError from each file it tries.
const std::string kDir = KORVALE_TEST_DATA_DIR "/nrbf/";

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
// Binary mode keeps line endings as stored, so the comparison with the dump sees the file's exact
// characters.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The parameter is a file stem: "gallery" stands for gallery.bytes and gallery.dump.txt.
class ReferenceFile : public ::testing::TestWithParam<std::string> {};

TEST_P(ReferenceFile, ReadsToTheReferenceDump) {
  const AnyRecord root = RecordReader::Read(ReadFile(kDir + GetParam() + ".bytes"));
  EXPECT_EQ(canon::Dump(root), canon::StripFloatDecimals(ReadText(kDir + GetParam() + ".dump.txt")));
}

TEST_P(ReferenceFile, WrittenAgainReadsToTheSameGraph) {
  const AnyRecord root = RecordReader::Read(ReadFile(kDir + GetParam() + ".bytes"));
  const std::vector<std::uint8_t> once = RecordWriter::Write(root);
  const AnyRecord again = RecordReader::Read(once);
  // The dump is compared, not the fixture's own bytes: the writer need not reproduce the original
  // layout, only the graph.
  EXPECT_EQ(canon::Dump(again), canon::Dump(root));
  // Deterministic: the same graph gives the same bytes.
  EXPECT_EQ(RecordWriter::Write(again), once);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ReferenceFile,
                         ::testing::Values("solar-system", "gallery", "gallery-empty", "growing", "solar-order",
                                           "random-gallery-0", "random-gallery-1", "random-growing-0",
                                           "random-growing-1", "random-order-0", "random-order-1",
                                           "random-solar-0", "random-solar-1"),
                         [](const auto& info) {
                           // gtest accepts only letters, digits and underscores in these names, so
                           // "random-gallery-0" becomes "random_gallery_0".
                           std::string n = info.param;
                           for (char& c : n)
                             if (c == '-') c = '_';
                           return n;
                         });

TEST(ReferenceFiles, BigGalleryReadsAndRoundTrips) {
  const AnyRecord root = RecordReader::Read(ReadFile(kDir + "gallery-big.bytes"));
  const auto gallery = root.As<GameDefine::PlanetGallery>();
  ASSERT_TRUE(gallery);
  EXPECT_EQ(gallery->NumberOfPlanet(), 2000);
  EXPECT_EQ(canon::Dump(RecordReader::Read(RecordWriter::Write(root))), canon::Dump(root));
}

TEST(ReferenceFiles, ConcreteBodyClassesSurvive) {
  const auto gallery = RecordReader::Read(ReadFile(kDir + "gallery.bytes")).As<GameDefine::PlanetGallery>();
  ASSERT_TRUE(gallery);
  ASSERT_EQ(gallery->NumberOfPlanet(), 4);
  // The list holds base-class pointers, so the casts prove that the reader built the class each
  // record names, in list order.
  EXPECT_TRUE(std::dynamic_pointer_cast<GameDefine::SunDetail>(gallery->planets[0]));
  EXPECT_TRUE(std::dynamic_pointer_cast<GameDefine::NeutronDetail>(gallery->planets[1]));
  EXPECT_TRUE(std::dynamic_pointer_cast<GameDefine::BlackHoleDetail>(gallery->planets[2]));
  EXPECT_TRUE(std::dynamic_pointer_cast<GameDefine::GasPlanetDetail>(gallery->planets[3]));
  EXPECT_TRUE(gallery->HasStar());
  // This value needs 60 bits, so a read through a 32-bit integer would show here.
  EXPECT_EQ(gallery->planets[2]->HP, 1000000000000000000ULL);
  // One text object shared by startTime and stopTime reads as two equal texts.
  const auto& t = *gallery->planets[0]->growtime;
  // Either text may be absent, so both are checked before they are dereferenced below.
  ASSERT_TRUE(t.startTime && t.stopTime);
  EXPECT_EQ(*t.startTime, *t.stopTime);
}

// A body that stands twice in a gallery is one record, read once and written once.
TEST(ReferenceFiles, TheSameBodyTwiceIsOneRecord) {
  // Summed over both fixtures, so it is enough if one of them repeats a body.
  int shared = 0;
  for (const char* name : {"random-gallery-0", "random-gallery-1"}) {
    const auto gallery = RecordReader::Read(ReadFile(kDir + name + ".bytes")).As<GameDefine::PlanetGallery>();
    ASSERT_TRUE(gallery);
    // Identity is judged by address: a list A, B, A leaves two entries in the set and adds one to
    // shared.
    std::set<const void*> seen;
    for (const auto& p : gallery->planets)
      if (!seen.insert(p.get()).second) ++shared;
    const auto again = RecordReader::Read(RecordWriter::Write(gallery)).As<GameDefine::PlanetGallery>();
    std::set<const void*> seenAgain;
    for (const auto& p : again->planets) seenAgain.insert(p.get());
    // Addresses differ between the two graphs, so only the counts can be compared. Had the writer
    // emitted A twice in A, B, A, the reread graph would show three bodies against two.
    EXPECT_EQ(seenAgain.size(), seen.size()) << name;
  }
  // Without a repeated body the size check above would pass without testing any sharing.
  EXPECT_GT(shared, 0) << "the fixtures hold a body listed twice";
}

TEST(ReferenceFiles, GrowingRoomsAndSlotOrder) {
  const auto growing = RecordReader::Read(ReadFile(kDir + "growing.bytes")).As<GameDefine::GrowingPlanet>();
  ASSERT_TRUE(growing && growing->roomState && growing->detail);
  EXPECT_EQ(*growing->roomState, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(growing->detail->size(), 2u);
  const auto order = RecordReader::Read(ReadFile(kDir + "solar-order.bytes")).As<GameDefine::SolarIndex>();
  ASSERT_TRUE(order);
  EXPECT_EQ(order->order, (std::vector<std::int32_t>{1, 3, 7}));
}

// Damaged files: each is refused with an error naming a byte offset inside the file.
TEST(DamagedFiles, AreRefusedWithTheOffset) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kDir + "bad")) {
    const std::string name = entry.path().filename().string();
    // It reads without an error, so it is left out of the count as well.
    if (name == "wrong-root-gallery-as-slot.bytes") continue;  // a valid gallery
    const auto bytes = ReadFile(entry.path().string());
    try {
      // An exception of another type is not caught below and fails the test too.
      RecordReader::Read(bytes);
      ADD_FAILURE() << name << " was read";
    } catch (const NrbfError& e) {
      // Equality is allowed because input can run out exactly at its end; for a file of zero
      // bytes, offset 0 is the only one that passes.
      EXPECT_LE(e.offset(), bytes.size()) << name;
      EXPECT_NE(std::string(e.what()).find("at offset"), std::string::npos) << name;
    }
    ++count;
  }
  // An exact count catches a missing or empty folder, where the loop would check nothing. Adding a
  // damaged file means raising this number.
  EXPECT_EQ(count, 11);
}

}  // namespace
