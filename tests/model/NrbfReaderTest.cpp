// The reader on streams other writers may produce, and on hostile ones.
#include <gtest/gtest.h>

#include "StreamBuilder.h"
#include "model/NrbfError.h"
#include "model/RecordReader.h"

namespace {

using SB = StreamBuilder;
constexpr const char* kLib = "SomeOtherRecords, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null";
constexpr std::uint8_t kBool = 1, kByte = 2, kChar = 3, kDecimal = 5, kDouble = 6, kInt16 = 7, kInt32 = 8,
                       kInt64 = 9, kSByte = 10, kSingle = 11, kTimeSpan = 12, kDateTime = 13, kUInt16 = 14,
                       kUInt32 = 15, kUInt64 = 16;

std::string ListOf(const std::string& element) {
  return "System.Collections.Generic.List`1[[" + element + ", " + kLib + "]]";
}

// A typed gallery (id 1, library 2) whose list (2) holds an array (3) of `bodies` references to
// the ids first, first + step, ...
void GalleryOf(StreamBuilder& s, int bodies, int first, int step) {
  using SB = StreamBuilder;
  s.Class(1, "GameDefine.PlanetGallery", {SB::Sys("planets", ListOf("GameDefine.PlanetDetail"))}, 2).Ref(2);
  s.Class(2, ListOf("GameDefine.PlanetDetail"),
          {SB::Cls("_items", "GameDefine.PlanetDetail[]", 2), SB::Prim("_size", kInt32), SB::Prim("_version", kInt32)}, 0)
      .Ref(3).I32(bodies).I32(0);
  s.ObjectArray(3, bodies);
  for (int i = 0; i < bodies; ++i) s.Ref(first + step * i);
}

// A gallery written without member types (ClassWithMembers, typed primitives), with its list as
// an untyped system class over an object array with a long run of nulls, a library declared in
// the middle of a member value, an unknown member, a member under a "Base+name" prefix and
// missing members.
TEST(NrbfReader, ReadsUntypedClassesObjectArraysAndNullRuns) {
  SB s;
  s.Header().Library(5, kLib);
  s.UntypedClass(1, "GameDefine.PlanetGallery", {"planets"}, 5).Ref(2);
  s.UntypedClass(2, ListOf("GameDefine.PlanetDetail"), {"_items", "_size", "_version"}, 0).Ref(3).TypedInt(2).TypedInt(9);
  s.ObjectArray(3, 400).Ref(4).Ref(4).NullRun(398);
  s.UntypedClass(4, "GameDefine.RockPlanetDetail",
                 {"aplhaMaskNumber", "somethingNew", "type", "BasicPlanetDetail+mass", "mainBodysize"}, 5);
  s.TypedInt(2).TypedInt(77);
  s.Library(6, "Enums, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");  // inside the value
  s.Class(-1, "GameDefine.PlanetType", {SB::Prim("value__", kInt32)}, 6).I32(3);
  s.TypedU64(1234567890123ULL).TypedFloat(0.75f);
  s.End();

  const auto g = RecordReader::Read(s.bytes).As<GameDefine::PlanetGallery>();
  ASSERT_TRUE(g);
  ASSERT_EQ(g->planets.size(), 2u);
  EXPECT_EQ(g->planets[0], g->planets[1]);  // one object, referenced twice
  const auto rock = std::dynamic_pointer_cast<GameDefine::RockPlanetDetail>(g->planets[0]);
  ASSERT_TRUE(rock);
  EXPECT_EQ(rock->aplhaMaskNumber, 2);
  EXPECT_EQ(rock->type, GameDefine::PlanetType::rock);
  EXPECT_EQ(rock->mass, 1234567890123ULL);
  EXPECT_EQ(rock->mainBodysize, 0.75f);
  // Missing members keep the constructor's values.
  ASSERT_TRUE(rock->growtime);
  EXPECT_FALSE(rock->growtime->isGrowing);
  EXPECT_TRUE(rock->subPlanet.empty());
}

// Members of every primitive type are stepped over at their exact sizes; a text referenced
// backward and forward resolves both ways.
TEST(NrbfReader, StepsOverEveryPrimitiveType) {
  SB s;
  s.Header().Library(2, kLib);
  s.Class(1, "GameDefine.GrowTime",
          {SB::Prim("b", kByte), SB::Prim("c", kChar), SB::Prim("d", kDecimal), SB::Prim("f", kDouble),
           SB::Prim("h", kInt16), SB::Prim("l", kInt64), SB::Prim("sb", kSByte), SB::Prim("ts", kTimeSpan),
           SB::Prim("dt", kDateTime), SB::Prim("us", kUInt16), SB::Prim("ui", kUInt32), SB::Prim("isGrowing", kBool),
           SB::Str("startTime"), SB::Str("stopTime"), SB::Obj("boxed")},
          2);
  s.U8(7).Raw("\xE6\x98\x9F", 3).Text("79228162514264337593543950335").F32(0).F32(0);  // byte, 3-byte char, decimal, double
  s.U8(1).U8(0).U64(1).U8(0xff).U64(2).U64(3).U8(1).U8(0).I32(5).U8(1);
  s.String(10, "2026-12-23 05:54:12").Ref(10).Ref(11);
  s.String(11, "boxed text");
  s.End();
  const auto t = RecordReader::Read(s.bytes).As<GameDefine::GrowTime>();
  ASSERT_TRUE(t);
  EXPECT_TRUE(t->isGrowing);
  EXPECT_EQ(t->startTime, "2026-12-23 05:54:12");
  EXPECT_EQ(t->stopTime, "2026-12-23 05:54:12");
}

TEST(NrbfReader, InvalidUtf8DecodesAsReplacementCharacters) {
  SB s;
  s.Header().Library(2, kLib);
  s.Class(1, "GameDefine.GrowTime", {SB::Str("startTime")}, 2).String(3, "a\xff" "b\xE6\x98");
  s.End();
  const auto t = RecordReader::Read(s.bytes).As<GameDefine::GrowTime>();
  ASSERT_TRUE(t && t->startTime);
  EXPECT_EQ(*t->startTime, "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

// A timer the bodies refer to before it is written fills the first body's own default timer;
// the second body then shares that very record, and a wrong-class object there is refused.
TEST(NrbfReader, ForwardReferencedTimersAreSharedAndTypeChecked) {
  auto stream = [](bool ringInstead) {
    SB s;
    s.Header().Library(2, kLib);
    s.Class(1, "GameDefine.PlanetGallery", {SB::Sys("planets", ListOf("GameDefine.PlanetDetail"))}, 2).Ref(3);
    s.Class(3, ListOf("GameDefine.PlanetDetail"),
            {SB::Cls("_items", "GameDefine.PlanetDetail[]", 2), SB::Prim("_size", kInt32), SB::Prim("_version", kInt32)}, 0)
        .Ref(4).I32(2).I32(0);
    s.ObjectArray(4, 2).Ref(5).Ref(6);
    s.Class(5, "GameDefine.GasPlanetDetail", {SB::Prim("textureNumber", kInt32), SB::Cls("growtime", "GameDefine.GrowTime", 2)}, 2)
        .I32(7).Ref(10);
    s.ClassWithId(6, 5).I32(8).Ref(10);
    if (ringInstead) s.Class(10, "GameDefine.RingDetail", {SB::Prim("brightness", kSingle)}, 2).F32(1);
    else s.Class(10, "GameDefine.GrowTime", {SB::Prim("isGrowing", kBool), SB::Str("startTime")}, 2).U8(1).String(11, "later");
    s.End();
    return s.bytes;
  };
  const auto g = RecordReader::Read(stream(false)).As<GameDefine::PlanetGallery>();
  ASSERT_TRUE(g);
  ASSERT_EQ(g->planets.size(), 2u);
  EXPECT_EQ(g->planets[0]->growtime, g->planets[1]->growtime);
  ASSERT_TRUE(g->planets[0]->growtime);
  EXPECT_TRUE(g->planets[0]->growtime->isGrowing);
  EXPECT_EQ(g->planets[0]->growtime->startTime, "later");
  EXPECT_EQ(std::dynamic_pointer_cast<GameDefine::GasPlanetDetail>(g->planets[1])->textureNumber, 8);
  try {
    RecordReader::Read(stream(true));
    ADD_FAILURE() << "a ring was read as a timer";
  } catch (const NrbfError& e) {
    EXPECT_NE(std::string(e.what()).find("where GameDefine.GrowTime is expected"), std::string::npos) << e.what();
  }
}

struct Hostile {
  const char* name;
  std::vector<std::uint8_t> bytes;
  const char* message;  // part of the error
};

std::vector<Hostile> HostileStreams() {
  std::vector<Hostile> cases;
  auto gallery = [](SB& s) {
    s.Header().Library(2, kLib);
    s.Class(1, "GameDefine.PlanetGallery", {SB::Sys("planets", ListOf("GameDefine.PlanetDetail"))}, 2).Ref(3);
  };
  auto list = [](SB& s, std::int32_t size) {
    s.Class(3, ListOf("GameDefine.PlanetDetail"),
            {SB::Cls("_items", "GameDefine.PlanetDetail[]", 2), SB::Prim("_size", kInt32), SB::Prim("_version", kInt32)}, 0)
        .Ref(4).I32(size).I32(0);
  };
  {
    SB s; gallery(s); list(s, 1); s.ObjectArray(4, 3).NullRun(4).End();
    cases.push_back({"null run overruns its array", s.bytes, "overruns"});
  }
  {
    SB s; gallery(s); list(s, 5); s.ObjectArray(4, 3).NullRun(3).End();
    cases.push_back({"list size beyond its array", s.bytes, "exceeds its array"});
  }
  {
    SB s; gallery(s); list(s, 1); s.ObjectArray(4, 1).Ref(1).End();
    cases.push_back({"list element is the root", s.bytes, "where GameDefine.PlanetDetail is expected"});
  }
  {
    SB s; gallery(s); list(s, 1); s.ObjectArray(4, 1).Ref(5);
    s.Class(5, "GameDefine.RingDetail", {SB::Prim("brightness", kSingle)}, 2).F32(1).End();
    cases.push_back({"a ring where a body is expected", s.bytes, "where GameDefine.PlanetDetail is expected"});
  }
  {
    SB s; gallery(s); list(s, 0); s.ObjectArray(3, 0).End();
    cases.push_back({"object id defined twice", s.bytes, "defined twice"});
  }
  {
    SB s; gallery(s); list(s, 0); s.ClassWithId(4, 99).End();
    cases.push_back({"class metadata never defined", s.bytes, "not defined"});
  }
  {
    SB s; s.Header().Library(2, kLib);
    s.Class(1, "GameDefine.PlanetGallery", {SB::Cls("planets", "X", 7)}, 2).Null().End();
    cases.push_back({"library never defined", s.bytes, "library 7 not defined"});
  }
  {
    SB s; gallery(s); list(s, 0); s.U8(7).I32(4).U8(2).I32(2).I32(1).I32(1).U8(2).End();
    cases.push_back({"two-dimensional array", s.bytes, "not supported"});
  }
  {
    SB s; s.Header().Library(2, kLib);
    s.Class(1, "GameDefine.SolarParameter", {SB::Prim("mainOrbit", kBool)}, 2).U8(1).End();
    cases.push_back({"primitive where a record is expected", s.bytes, "holds a primitive"});
  }
  {
    SB s; s.Header().Library(2, kLib);
    s.Class(1, "GameDefine.GrowTime", {SB::Prim("isGrowing", kInt32)}, 2).I32(1).End();
    cases.push_back({"member of another primitive type", s.bytes, "wrong type"});
  }
  {
    SB s; gallery(s); list(s, 1); s.ObjectArray(4, 1).Ref(4).End();
    cases.push_back({"array containing itself", s.bytes, "holds an array"});
  }
  {
    SB s; s.Header(42).Library(2, kLib);
    s.Class(1, "GameDefine.GrowTime", {SB::Prim("isGrowing", kBool)}, 2).U8(1).End();
    cases.push_back({"root id names no object", s.bytes, "root object 42 missing"});
  }
  {
    SB s; s.Header().Library(2, kLib);
    s.Class(1, "GameDefine.GrowTime", {SB::Str("startTime")}, 2).U8(0x15).End();
    cases.push_back({"unknown record type", s.bytes, "unexpected record type"});
  }
  {
    SB s; s.Header().Library(2, kLib);
    s.Class(1, "GameDefine.RingDetail", {SB::Cls("axis", "GameDefine.Axis", 2), SB::Obj("mainColor")}, 2);
    s.Class(-1, "GameDefine.Axis", {SB::Prim("x", kSingle), SB::Prim("y", kSingle), SB::Prim("z", kSingle)}, 2)
        .F32(1).F32(2).F32(3).Ref(-1).End();
    cases.push_back({"reference to an inline value record", s.bytes, "inline record"});
  }
  return cases;
}

// Many bodies, enough to fill several of the reader's blocks: one of them, kept alone, outlives
// the gallery and the others; bodies whose stream gives no timer (member missing or null) each
// get a fresh timer of their own, and a body with a timer keeps the stream's.
TEST(NrbfReader, AKeptBodyOutlivesTheOthersAndEveryBodyHasItsOwnTimer) {
  constexpr int kBodies = 600;
  SB s;
  s.Header().Library(2, kLib);
  GalleryOf(s, kBodies, 10, 1);
  // Bodies 0, 3, 6, ...: no timer member; 1, 4, ...: a null timer; 2, 5, ...: a running one.
  for (int i = 0; i < kBodies; ++i) {
    const int id = 10 + i;
    if (i == 0) s.Class(id, "GameDefine.GasPlanetDetail", {SB::Prim("textureNumber", kInt32)}, 2);
    else if (i == 1) s.Class(id, "GameDefine.RockPlanetDetail", {SB::Prim("aplhaMaskNumber", kInt32), SB::Cls("growtime", "GameDefine.GrowTime", 2)}, 2);
    else if (i == 2) s.Class(id, "GameDefine.SunDetail", {SB::Prim("color", kInt32), SB::Cls("growtime", "GameDefine.GrowTime", 2)}, 2);
    else s.ClassWithId(id, 10 + i % 3);
    s.I32(i);
    if (i % 3 == 1) s.Null();
    if (i % 3 == 2) {
      const int timer = 10 + kBodies + i;
      if (i == 2) s.Class(timer, "GameDefine.GrowTime", {SB::Prim("isGrowing", kBool), SB::Str("startTime")}, 2);
      else s.ClassWithId(timer, 10 + kBodies + 2);
      s.U8(1).Null();
    }
  }
  s.End();

  auto g = RecordReader::Read(s.bytes).As<GameDefine::PlanetGallery>();
  ASSERT_TRUE(g);
  ASSERT_EQ(g->planets.size(), static_cast<std::size_t>(kBodies));
  for (int i = 0; i < kBodies; ++i) {
    const auto& p = g->planets[static_cast<std::size_t>(i)];
    ASSERT_TRUE(p->growtime) << i;
    EXPECT_EQ(p->growtime->isGrowing, i % 3 == 2) << i;
    EXPECT_EQ(p->growtime.use_count(), 1) << i;  // nobody else's timer
  }
  const std::shared_ptr<GameDefine::PlanetDetail> kept = g->planets[302];
  const std::shared_ptr<GameDefine::GrowTime> keptTimer = g->planets[kBodies - 1]->growtime;
  g.reset();  // the gallery and every other body go
  ASSERT_EQ(kept.use_count(), 1);
  kept->growtime->startTime = "2026-12-26 01:00:00";
  EXPECT_TRUE(kept->growtime->isGrowing);
  EXPECT_EQ(kept->growtime->startTime, "2026-12-26 01:00:00");
  EXPECT_EQ(std::dynamic_pointer_cast<GameDefine::SunDetail>(kept)->color, 302);
  EXPECT_TRUE(keptTimer->isGrowing);
}

TEST(NrbfReader, RefusesHostileStreams) {
  for (const Hostile& c : HostileStreams()) {
    try {
      RecordReader::Read(c.bytes);
      ADD_FAILURE() << c.name << ": was read";
    } catch (const NrbfError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
      EXPECT_LT(e.offset(), c.bytes.size()) << c.name;
    }
  }
}

// Deep nesting is parsed on a heap stack, not by recursion: 200,000 nested records do not
// overflow the call stack (the root is then refused as an unknown class).
TEST(NrbfReader, DeepNestingDoesNotRecurse) {
  SB s;
  s.Header().Library(2, kLib);
  const int depth = 200000;
  s.Class(1, "Deep", {SB::Cls("inner", "Deep", 2)}, 2);
  for (int i = 0; i < depth; ++i) s.ClassWithId(-(i + 1), 1);
  s.Null().End();
  try {
    RecordReader::Read(s.bytes);
    ADD_FAILURE() << "read an unknown root class";
  } catch (const NrbfError& e) {
    EXPECT_NE(std::string(e.what()).find("not a record class"), std::string::npos) << e.what();
  }
}

// One long text referenced from thousands of timers would expand to gigabytes; it is refused.
TEST(NrbfReader, RefusesAGraphThatExpandsFarBeyondTheStream) {
  SB s;
  const int bodies = 5000;
  s.Header().Library(2, kLib);
  GalleryOf(s, bodies, 100, 2);
  for (int i = 0; i < bodies; ++i) {
    if (i == 0) s.Class(100, "GameDefine.BlackHoleDetail", {SB::Cls("growtime", "GameDefine.GrowTime", 2)}, 2);
    else s.ClassWithId(100 + 2 * i, 100);
    s.Ref(101 + 2 * i);
    if (i == 0) s.Class(101, "GameDefine.GrowTime", {SB::Str("startTime"), SB::Str("stopTime")}, 2).String(5, std::string(200000, 'x'));
    else s.ClassWithId(101 + 2 * i, 101).Ref(5);
    s.Ref(5);
  }
  s.End();
  try {
    RecordReader::Read(s.bytes);
    ADD_FAILURE() << "expanded a " << s.bytes.size() << "-byte stream";
  } catch (const NrbfError& e) {
    EXPECT_NE(std::string(e.what()).find("expands"), std::string::npos) << e.what();
  }
}

}  // namespace
