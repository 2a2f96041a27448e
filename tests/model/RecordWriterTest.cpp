// The writer: concrete classes, shared records, absent and empty values, exact float bits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "CanonicalDump.h"
#include "model/RecordJson.h"
#include "model/RecordReader.h"
#include "model/RecordWriter.h"

namespace {

using namespace GameDefine;

// Sends a record through the writer and straight back through the reader, so a test compares the
// graph read with the one it built. The word template is needed because the type of Read's
// argument depends on T, and the compiler would otherwise take the < after As for a comparison.
template <class T>
std::shared_ptr<T> RoundTrip(const std::shared_ptr<T>& r) {
  return RecordReader::Read(RecordWriter::Write(r)).template As<T>();
}

// Gives the bit pattern of a float, because == cannot settle these cases: -0.0f equals 0.0f, and a
// NaN differs even from itself. Copying the bytes avoids reading a float through a pointer of
// another type, which the language forbids.
std::uint32_t Bits(float f) {
  std::uint32_t b;
  std::memcpy(&b, &f, 4);
  return b;
}

TEST(RecordWriter, GrowingRoomsKeepRoomOrder) {
  auto g = std::make_shared<GrowingPlanet>();
  g->roomState = std::vector<bool>{true, false, true, true};
  g->detail.emplace();
  for (int i = 0; i < 3; ++i) {
    auto seed = std::make_shared<InitialPlanetDetail>();
    // Distinct targets of 100, 200 and 300 make a swapped or repeated entry show up when the list
    // is read back.
    seed->targetMass = 100 * (i + 1);
    g->detail->push_back(seed);
  }
  const auto back = RoundTrip(g);
  ASSERT_TRUE(back && back->roomState && back->detail);
  EXPECT_EQ(*back->roomState, *g->roomState);
  ASSERT_EQ(back->detail->size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ((*back->detail)[i]->targetMass, 100 * (i + 1));
  // Absent members stay absent.
  const auto empty = RoundTrip(std::make_shared<GrowingPlanet>());
  ASSERT_TRUE(empty);
  EXPECT_FALSE(empty->roomState);
  EXPECT_FALSE(empty->detail);
}

TEST(RecordWriter, SharedRecordsStayShared) {
  auto solar = std::make_shared<SolarParameter>();
  auto belt = std::make_shared<AsteroidBeltDetail>();
  auto gas = std::make_shared<GasPlanetDetail>();
  // The belt is reached by two paths, from the gas planet and from the system itself, and the gas
  // planet stands twice in one list.
  gas->asteroids.push_back(belt);
  solar->asteroids.push_back(belt);
  solar->mainOrbit->planets = {gas, gas};
  const auto back = RoundTrip(solar);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->mainOrbit->planets.size(), 2u);
  // Comparing shared pointers compares addresses, so two equal copies of one record would fail
  // here.
  EXPECT_EQ(back->mainOrbit->planets[0], back->mainOrbit->planets[1]);
  EXPECT_EQ(back->asteroids[0], back->mainOrbit->planets[0]->asteroids[0]);
}

TEST(RecordWriter, OrbitWithoutRingAndDirection) {
  auto solar = std::make_shared<SolarParameter>();
  // A fresh orbit has direction 0, which is neither CLOCK_WISE (1) nor ANTI_CLOCK_WISE (-1). It
  // must come back as that number and not be moved to one of the named values.
  solar->otherOrbits.push_back(std::make_shared<OrbitParamenter>());
  const auto back = RoundTrip(solar);
  ASSERT_EQ(back->otherOrbits.size(), 1u);
  EXPECT_FALSE(back->otherOrbits[0]->subOrbit);
  EXPECT_EQ(static_cast<int>(back->otherOrbits[0]->direction), 0);
}

TEST(RecordWriter, TextsAndFloatsExactly) {
  auto sub = std::make_shared<SubPlanetDetail>();
  // An empty text here and an absent one on the next line must stay distinct after reading.
  sub->growtime->startTime = "";
  sub->growtime->stopTime.reset();
  // Values that a detour through text or arithmetic could change: a zero that differs only in its
  // sign bit, a NaN, and the smallest denormal, which becomes 0 where denormals are flushed.
  sub->orbitRadius = -0.0f;
  sub->orbitRotateSpeed = std::numeric_limits<float>::quiet_NaN();
  sub->radius = std::numeric_limits<float>::denorm_min();
  sub->mainColor.a = std::numeric_limits<float>::max();
  sub->mass = UINT64_MAX;
  auto planet = std::make_shared<PlanetDetail>();
  planet->subPlanet.push_back(sub);
  // In UTF-8 the first part takes 11 bytes, so the text has 311. That is over 127 and needs two
  // bytes in a length prefix of seven-bit groups, and the characters outside ASCII show that bytes
  // are counted, not letters.
  auto text = std::string("星系 ✨ ") + std::string(300, 'x');
  planet->growtime->startTime = text;
  auto gallery = std::make_shared<PlanetGallery>();
  gallery->planets.push_back(planet);
  const auto back = RoundTrip(gallery);
  ASSERT_TRUE(back && back->planets.size() == 1);
  const auto& p = back->planets[0];
  EXPECT_EQ(AnyRecord::DynamicClass(*p), RecordClass::PlanetDetail);
  EXPECT_EQ(p->growtime->startTime, text);
  const auto& s = p->subPlanet.at(0);
  EXPECT_EQ(s->growtime->startTime, "");
  EXPECT_FALSE(s->growtime->stopTime);
  EXPECT_EQ(Bits(s->orbitRadius), Bits(-0.0f));
  EXPECT_EQ(Bits(s->orbitRotateSpeed), Bits(sub->orbitRotateSpeed));
  EXPECT_EQ(Bits(s->radius), Bits(sub->radius));
  EXPECT_EQ(s->mainColor.a, std::numeric_limits<float>::max());
  EXPECT_EQ(s->mass, UINT64_MAX);
}

// The output store grows in the middle of a record (texts far longer than any record), a big
// stream's store is handed over and the next write makes a new one: every write of a graph gives
// the same bytes, whatever was written before it on this thread, and reads back the same graph.
TEST(RecordWriter, SameBytesWhateverCameBefore) {
  auto small = std::make_shared<SolarIndex>();
  small->order = {1, 3, 7};
  auto big = std::make_shared<PlanetGallery>();
  for (int i = 0; i < 3000; ++i) {
    auto rock = std::make_shared<RockPlanetDetail>();
    // A different level in each body lets the comparison of dumps notice bodies that changed
    // places.
    rock->level = i;
    rock->subPlanet.push_back(std::make_shared<SubPlanetDetail>());
    big->planets.push_back(rock);
  }
  // Texts of a few bytes up to far beyond a record's room, in bodies in the middle of the list.
  for (const std::size_t n : {1u, 200u, 5000u, 70000u, 300000u})
    big->planets[n % 3000]->growtime->startTime = std::string(n, static_cast<char>('a' + n % 26));
  big->planets[2999]->growtime->stopTime = std::string(1 << 20, 'z');

  // These first results are the reference. The loop then writes the small graph after the big one
  // and the big after the small, so anything left over from an earlier write would change the
  // bytes.
  const std::vector<std::uint8_t> smallFirst = RecordWriter::Write(small);
  const std::vector<std::uint8_t> bigFirst = RecordWriter::Write(big);
  // The long texts alone make 1 + 200 + 5000 + 70000 + 300000 + 1048576 = 1423777 bytes, so a
  // smaller stream must have lost some of them.
  ASSERT_GT(bigFirst.size(), 1400000u);
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(RecordWriter::Write(small), smallFirst) << round;
    EXPECT_EQ(RecordWriter::Write(big), bigFirst) << round;
  }
  EXPECT_EQ(RecordWriter::Write(small), smallFirst);

  const auto back = RecordReader::Read(bigFirst).As<PlanetGallery>();
  ASSERT_TRUE(back);
  EXPECT_EQ(canon::Dump(AnyRecord::Of(back)), canon::Dump(AnyRecord::Of(big)));
  // 70000 % 3000 is 1000. The five lengths fall on bodies 1, 200, 2000, 1000 and 0, so none
  // replaces another's text.
  EXPECT_EQ(back->planets[70000 % 3000]->growtime->startTime->size(), 70000u);
  EXPECT_EQ(RecordReader::Read(smallFirst).As<SolarIndex>()->order, small->order);
}

TEST(RecordJson, NamesClassesAndMembers) {
  auto gallery = std::make_shared<PlanetGallery>();
  auto sun = std::make_shared<SunDetail>();
  sun->color = 22;
  sun->radius = 1.5f;
  sun->growtime->startTime = "a\"b";
  gallery->planets.push_back(sun);
  // Looking for fragments leaves the order of members open. The quote inside startTime must come
  // out escaped, while the unset stopTime appears as null and the empty subPlanet as [], so
  // neither is dropped.
  const std::string json = RecordJson::Dump(AnyRecord::Of(gallery));
  for (const char* part : {"\"class\": \"GameDefine.PlanetGallery\"", "\"class\": \"GameDefine.SunDetail\"",
                           "\"color\": 22", "\"radius\": 1.5", "\"startTime\": \"a\\\"b\"", "\"stopTime\": null",
                           "\"class\": \"GameDefine.PlanetColor\"", "\"subPlanet\": []"})
    EXPECT_NE(json.find(part), std::string::npos) << part << "\n" << json;
}

}  // namespace
