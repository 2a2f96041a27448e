// What the growing screen keeps in the preferences: guarded counters and room flags written at
// once, and the exit time from which the time away is credited.
#include "growing/GrowingManager.h"

#include <limits>

#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/os/Log.h"
#include "engine/os/TestOs.h"

namespace {

class GrowingManagerTest : public ::testing::Test {
 protected:
  GrowingManagerTest() { world.MakeCurrent(); }
  GrowingManager* Make() { return world.CreateNode("Manager")->AddComponent<GrowingManager>(); }

  engine::TestOs os{7};
  engine::World world;
};

TEST_F(GrowingManagerTest, CountersAndUnlocksAreStoredAtOnceAndSurviveARestart) {
  GrowingManager* m = Make();
  m->LoadCounters();
  EXPECT_EQ(m->HurryCount(), 0);
  EXPECT_EQ(m->AddMassCount(), 0);
  EXPECT_TRUE(m->IsPlanetRoomOpen(0)) << "room 0 is always open";
  EXPECT_FALSE(m->IsPlanetRoomOpen(1));

  m->SetHurryCount(2);
  m->SetAddMassCount(21);
  m->UnlockPlanetRoom(2);
  os.RestartPreferences();  // nothing else flushed: the writes must already be on disk

  GrowingManager* again = Make();
  again->LoadCounters();
  EXPECT_EQ(again->HurryCount(), 2);
  EXPECT_EQ(again->AddMassCount(), 21);
  EXPECT_TRUE(again->IsPlanetRoomOpen(2));
  EXPECT_FALSE(again->IsPlanetRoomOpen(1));
  EXPECT_NE(os.preferences().GetInt("HurryCount-check"), 0);
}

TEST_F(GrowingManagerTest, EditedEntriesReadAsZero) {
  GrowingManager* m = Make();
  m->SetHurryCount(5);
  m->SetAddMassCount(30);
  m->UnlockPlanetRoom(1);
  // Edited without the matching check, as someone editing the file would.
  os.preferences().SetInt("HurryCount", 0);
  os.preferences().SetInt("AddMassCount", -40);
  os.preferences().SetInt("PlanetRoom-3", GrowingManager::kRoomOpenMarker);
  os.preferences().SetInt("PlanetRoom-1-check", 12345);
  engine::LogCapture log;
  m->LoadCounters();
  EXPECT_EQ(m->HurryCount(), 0);
  EXPECT_EQ(m->AddMassCount(), 0);
  EXPECT_FALSE(m->IsPlanetRoomOpen(1));
  EXPECT_FALSE(m->IsPlanetRoomOpen(3));
}

TEST_F(GrowingManagerTest, TheTimeAwayIsTheWholeSecondsSinceTheExitTime) {
  const struct {
    const char* name;
    bool store;
    double advance;        // seconds the clock moves after the exit time is stored
    const char* override;  // text put in place of the stored time (nullptr: keep)
    std::int32_t expected;
  } cases[] = {
      {"never left", false, 100, nullptr, 0},
      {"100.7 s away", true, 100.7, nullptr, 100},
      {"clock turned back", true, -300, nullptr, 0},
      {"unreadable text", true, 100, "yesterday", 0},
      {"a number instead of a time", true, 100, "1767268800", 0},
      {"decades away", true, 3.0e9, nullptr, std::numeric_limits<std::int32_t>::max()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    os.preferences().DeleteAll();
    GrowingManager* m = Make();
    if (c.store) m->SaveExitTime();
    if (c.override) os.preferences().SetString(GrowingManager::kExitTimeKey, c.override);
    os.clock().AdvanceSeconds(c.advance);
    m->timeDifferent = 77;
    engine::LogCapture log;
    m->LoadExitTime();
    EXPECT_EQ(m->timeDifferent, c.expected);
  }
}

TEST_F(GrowingManagerTest, TheExitTimeIsFlushedWhenStored) {
  GrowingManager* m = Make();
  m->SaveExitTime();
  os.RestartPreferences();
  os.clock().AdvanceSeconds(42);
  m->LoadExitTime();
  EXPECT_EQ(m->timeDifferent, 42);
}

}  // namespace
