// Data files and solar-system slots in a temporary data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Node.h"
#include "engine/World.h"
#include "engine/os/FileIo.h"
#include "engine/os/Log.h"
#include "engine/os/TestOs.h"
#include "model/FileData.h"
#include "model/Records.h"
#include "model/SolarManager.h"

namespace {

using namespace GameDefine;
namespace fs = std::filesystem;

// The macro must expand to a string literal, because it is joined to "/nrbf/" by literal
// concatenation. The closing slash lets file names be appended directly.
const std::string kDir = KORVALE_TEST_DATA_DIR "/nrbf/";

// Each test gets its own temporary data folder from os. SolarManager keeps its slot state in
// statics that outlive a test, so that state is reset both before and after.
class FileDataTest : public ::testing::Test {
 protected:
  void SetUp() override { SolarManager::ResetRun(); }
  void TearDown() override {
    // The fault setting is global, and a failed ASSERT can leave a test before it clears the
    // fault, so it is cleared here as well.
    engine::SetAtomicWriteFault(engine::AtomicWriteFault::None);
    SolarManager::ResetRun();
  }
  // Overwriting is allowed because the damaged-file loop puts one file after another under the
  // same slot name.
  void Copy(const std::string& from, const std::string& to) {
    fs::copy_file(from, fs::path(os.dir()) / to, fs::copy_options::overwrite_existing);
  }
  // Builds a new graph on each call, so a test can change its copy freely. It has one sun on the
  // main orbit, one outer orbit holding a ringed rock planet, and one asteroid belt: enough for
  // nested records, lists and planets of different derived types held through a base pointer.
  std::shared_ptr<SolarParameter> SmallSystem() {
    auto solar = std::make_shared<SolarParameter>();
    auto sun = std::make_shared<SunDetail>();
    sun->type = PlanetType::sun;
    sun->color = -1;
    sun->mass = 123456789;
    sun->growtime->ConfigRequiredTime(90);
    solar->mainOrbit->planets.push_back(sun);
    auto orbit = std::make_shared<OrbitParamenter>();
    orbit->subOrbit = std::make_shared<CircleOrbitDetail>();
    orbit->direction = Direction::ANTI_CLOCK_WISE;
    auto rock = std::make_shared<RockPlanetDetail>();
    rock->type = PlanetType::rock;
    rock->rings.push_back(std::make_shared<RingDetail>());
    orbit->subOrbit->planets.push_back(rock);
    solar->otherOrbits.push_back(orbit);
    auto belt = std::make_shared<AsteroidBeltDetail>();
    belt->isSolarAsteroid = true;
    belt->amount = 300;
    solar->asteroids.push_back(belt);
    return solar;
  }
  engine::TestOs os;
};

TEST_F(FileDataTest, SavedRecordsLoadBackAsTheSameGraph) {
  const auto solar = SmallSystem();
  ASSERT_TRUE(FileData::Save("SolorSystem-001", solar));
  EXPECT_TRUE(FileData::IsFileExist("SolorSystem-001"));
  // Callers pass the bare name; the ".bytes" ending is added on the way to disk.
  EXPECT_TRUE(fs::exists(fs::path(os.dir()) / "SolorSystem-001.bytes"));
  const auto back = FileData::Load<SolarParameter>("SolorSystem-001");
  ASSERT_TRUE(back);
  ASSERT_EQ(back->mainOrbit->planets.size(), 1u);
  // The list holds base pointers, so the cast succeeds only if loading rebuilt the concrete class
  // and not just the shared fields.
  const auto sun = std::dynamic_pointer_cast<SunDetail>(back->mainOrbit->planets[0]);
  ASSERT_TRUE(sun);
  EXPECT_EQ(sun->color, -1);
  EXPECT_EQ(sun->mass, 123456789u);
  // The start time is compared with the graph that was saved, since it has no fixed value in the
  // test to compare against.
  EXPECT_EQ(sun->growtime->startTime, solar->mainOrbit->planets[0]->growtime->startTime);
  ASSERT_EQ(back->otherOrbits.size(), 1u);
  EXPECT_EQ(back->otherOrbits[0]->direction, Direction::ANTI_CLOCK_WISE);
  ASSERT_EQ(back->otherOrbits[0]->subOrbit->planets.size(), 1u);
  EXPECT_TRUE(std::dynamic_pointer_cast<RockPlanetDetail>(back->otherOrbits[0]->subOrbit->planets[0]));
  EXPECT_EQ(back->otherOrbits[0]->subOrbit->planets[0]->rings.size(), 1u);
  ASSERT_EQ(back->asteroids.size(), 1u);
  EXPECT_EQ(back->asteroids[0]->amount, 300);
}

TEST_F(FileDataTest, MissingFileIsNothingWithoutALogLine) {
  engine::LogCapture log;
  EXPECT_FALSE(FileData::Load<PlanetGallery>("PlanetGallery"));
  EXPECT_TRUE(log.lines().empty());
}

// Every damaged file reads as nothing with exactly one log line, and stays on disk untouched.
TEST_F(FileDataTest, DamagedFilesReadAsNothingWithOneLogLine) {
  // Every file in the folder takes its turn as slot 1, so a new damaged sample is covered just by
  // adding it there. The log capture is made anew for each file, which makes the count of one line
  // a count per file.
  for (const auto& entry : fs::directory_iterator(kDir + "bad")) {
    Copy(entry.path().string(), "SolorSystem-001.bytes");
    const auto before = fs::file_size(fs::path(os.dir()) / "SolorSystem-001.bytes");
    engine::LogCapture log;
    EXPECT_FALSE(SolarManager::LoadSolarParameter(1)) << entry.path();
    ASSERT_EQ(log.lines().size(), 1u) << entry.path();
    EXPECT_TRUE(log.Contains("Data format changed!")) << log.lines()[0];
    EXPECT_EQ(fs::file_size(fs::path(os.dir()) / "SolorSystem-001.bytes"), before);
  }
}

// Something under a data file's name that cannot be read (a directory, a file beyond the size
// bound; as an ordinary user also one without read permission) is logged and never written over
// in that run, so the next run that can read it still has it.
TEST_F(FileDataTest, AnUnreadableFileIsLoggedAndNeverWrittenOver) {
  struct Case {
    const char* what;
    void (*make)(const fs::path&);
    bool (*intact)(const fs::path&);
  };
  // Each row pairs a way to create the obstacle with a check that it is still there unchanged.
  // Captureless lambdas convert to the plain function pointers.
  const Case cases[] = {
      {"a directory", [](const fs::path& p) { fs::create_directory(p); },
       [](const fs::path& p) { return fs::is_directory(p); }},
      {"a file beyond the size bound",
       [](const fs::path& p) {
         std::ofstream(p, std::ios::binary) << "x";
         // One byte over the bound is the smallest size that must be refused. Resizing reaches it
         // without writing all that content from the test.
         fs::resize_file(p, engine::kMaxSaveFileBytes + 1);
       },
       [](const fs::path& p) { return fs::file_size(p) == engine::kMaxSaveFileBytes + 1; }},
  };
  for (const Case& c : cases) {
    for (const char* file : {"SolorSystem-001", "SolarOrder", "GrowingPlanet", "PlanetGallery"}) {
      SCOPED_TRACE(std::string(c.what) + " as " + file);
      engine::TestOs fresh;  // a new run: nothing is kept from the last one
      const fs::path path = fs::path(fresh.dir()) / (std::string(file) + ".bytes");
      c.make(path);
      engine::LogCapture log;
      // Neither obstacle gets as far as having its content decoded, so one record type serves for
      // all four names. The save that follows is given a valid graph, so its refusal comes from
      // the file in the way and not from the data.
      EXPECT_FALSE(FileData::Load<SolarParameter>(file));
      EXPECT_TRUE(log.Contains("Load Data Error! Reset saved data")) << (log.lines().empty() ? "" : log.lines()[0]);
      EXPECT_TRUE(log.Contains(file));
      EXPECT_FALSE(FileData::Save(file, SmallSystem())) << "a save must not replace what could not be read";
      EXPECT_TRUE(c.intact(path));
      // remove_all deletes a directory as well as a plain file, so it suits both rows.
      fs::remove_all(path);
    }
  }
}

TEST_F(FileDataTest, AGalleryIsNotASolarSystem) {
  Copy(kDir + "bad/wrong-root-gallery-as-slot.bytes", "SolorSystem-003.bytes");
  engine::LogCapture log;
  // The failure here comes from the type of the root record, not from damage: the same bytes load
  // below when a gallery is asked for.
  EXPECT_FALSE(SolarManager::LoadSolarParameter(3));
  EXPECT_TRUE(log.Contains("Data format changed!"));
  // The same file is a good gallery.
  Copy(kDir + "bad/wrong-root-gallery-as-slot.bytes", "PlanetGallery.bytes");
  EXPECT_TRUE(FileData::Load<PlanetGallery>("PlanetGallery"));
}

// A full disk during the save leaves the previous file, and says so.
TEST_F(FileDataTest, AFailedSaveKeepsTheOldFile) {
  ASSERT_TRUE(FileData::Save("SolorSystem-001", SmallSystem()));
  auto bigger = SmallSystem();
  bigger->asteroids.push_back(std::make_shared<AsteroidBeltDetail>());
  // The file on disk has one belt and the new graph has two, so the belt count after reloading
  // tells which version survived. One fault fails the write itself, the other stops after it but
  // before the rename puts the new file in place.
  for (auto fault : {engine::AtomicWriteFault::FailWrite, engine::AtomicWriteFault::CrashBeforeRename}) {
    engine::SetAtomicWriteFault(fault);
    engine::LogCapture log;
    // The result is kept in a variable so that the fault can be lifted before anything is checked
    // or loaded.
    const bool saved = FileData::Save("SolorSystem-001", bigger);
    engine::SetAtomicWriteFault(engine::AtomicWriteFault::None);
    EXPECT_FALSE(saved);
    EXPECT_FALSE(log.lines().empty());
    const auto back = FileData::Load<SolarParameter>("SolorSystem-001");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->asteroids.size(), 1u);
  }
}

TEST_F(FileDataTest, RefusesToSaveNothing) {
  engine::LogCapture log;
  // A typed null pointer is passed, since the record type is taken from the argument. No file may
  // appear as a side effect of the refusal.
  EXPECT_FALSE(FileData::Save("PlanetGallery", std::shared_ptr<PlanetGallery>()));
  EXPECT_FALSE(FileData::IsFileExist("PlanetGallery"));
  EXPECT_FALSE(log.lines().empty());
}

TEST_F(FileDataTest, SlotFileNames) {
  EXPECT_EQ(SolarManager::Filename(1), "SolorSystem-001");
  EXPECT_EQ(SolarManager::Filename(12), "SolorSystem-012");
  // Three digits are a minimum width, not a limit: 12 is padded to 012, while 1000 keeps all four.
  EXPECT_EQ(SolarManager::Filename(1000), "SolorSystem-1000");
  // DocumentPath only joins folder and name; it does not add ".bytes".
  EXPECT_EQ(FileData::DocumentPath("SolarOrder"), os.dir() + "/SolarOrder");
}

TEST_F(FileDataTest, CurrentSlotComesFromThePreferences) {
  EXPECT_EQ(SolarManager::currentIndex(), 1);  // no preference yet
  SolarManager::currentIndex(0);
  EXPECT_EQ(SolarManager::currentIndex(), 0);
  // The fallback -5 differs from the stored 0, so reading 0 proves that the preference was really
  // written.
  EXPECT_EQ(os.preferences().GetInt("CurrentSolarIndex", -5), 0);
  SolarManager::currentIndex(-3);  // ignored
  EXPECT_EQ(SolarManager::currentIndex(), 0);
  // A new run reads the flushed 0 back as slot 1.
  os.RestartPreferences();
  // Both steps are needed to imitate a new start: the preferences are reopened from what was
  // stored, and SolarManager forgets the index it holds in memory. Within a run 0 stays 0; only a
  // fresh read turns it into 1.
  SolarManager::ResetRun();
  EXPECT_EQ(SolarManager::currentIndex(), 1);
  SolarManager::currentIndex(12);
  os.RestartPreferences();
  SolarManager::ResetRun();
  EXPECT_EQ(SolarManager::currentIndex(), 12);
  EXPECT_EQ(SolarManager::Filename(SolarManager::currentIndex()), "SolorSystem-012");
}

TEST_F(FileDataTest, SavingASlotTwiceRecordsItOnce) {
  ASSERT_TRUE(SolarManager::SaveSolarParameter(SmallSystem(), 7));
  ASSERT_TRUE(SolarManager::SaveSolarParameter(SmallSystem(), 3));
  const auto orderFile = fs::path(os.dir()) / "SolarOrder.bytes";
  const auto written = fs::last_write_time(orderFile);
  // The order file is not written again: a failing disk does not matter for the second save.
  engine::SetAtomicWriteFault(engine::AtomicWriteFault::FailWrite);
  // With writes failing, this can succeed only if slot 7 is recognised as already listed and
  // nothing is written. The unchanged write time confirms it.
  EXPECT_TRUE(SolarManager::SaveSolarOrderIndex(7));
  engine::SetAtomicWriteFault(engine::AtomicWriteFault::None);
  EXPECT_EQ(fs::last_write_time(orderFile), written);
  // Forgetting the list in memory makes the check below read what is on disk. The order is that of
  // the first saves, 7 before 3, not sorted by number.
  SolarManager::ResetRun();
  SolarManager::LoadSolarOrderIndex();
  ASSERT_TRUE(SolarManager::solarOrderIndex);
  EXPECT_EQ(SolarManager::solarOrderIndex->order, (std::vector<std::int32_t>{7, 3}));
}

TEST_F(FileDataTest, ASlotWhoseSaveFailedIsNotInTheOrder) {
  engine::SetAtomicWriteFault(engine::AtomicWriteFault::FailWrite);
  EXPECT_FALSE(SolarManager::SaveSolarParameter(SmallSystem(), 5));
  engine::SetAtomicWriteFault(engine::AtomicWriteFault::None);
  // Without an order file, loading still leaves an order record, an empty one, so its list can be
  // read without a null check.
  SolarManager::LoadSolarOrderIndex();
  EXPECT_TRUE(SolarManager::solarOrderIndex->order.empty());
  EXPECT_FALSE(SolarManager::IsSolarFileExist(5));
  // The next save of the slot records it.
  EXPECT_TRUE(SolarManager::SaveSolarParameter(SmallSystem(), 5));
  EXPECT_EQ(SolarManager::solarOrderIndex->order, (std::vector<std::int32_t>{5}));
}

TEST_F(FileDataTest, CurrentSlotSaveAndLoad) {
  SolarManager::currentIndex(4);
  ASSERT_TRUE(SolarManager::SaveSolarParameter(SmallSystem()));  // -1: the current slot
  EXPECT_TRUE(SolarManager::IsSolarFileExist(4));
  SolarManager manager;
  manager.LoadCurrentSolarParameter();
  ASSERT_TRUE(manager.currentSolarParameter);
  EXPECT_EQ(manager.currentSolarParameter->otherOrbits.size(), 1u);
  SolarManager::currentIndex(9);
  // Slot 9 has no file, and loading it must clear the pointer; otherwise slot 4's system would
  // remain and pass for slot 9's.
  manager.LoadCurrentSolarParameter();
  EXPECT_FALSE(manager.currentSolarParameter);  // an empty slot
}

// The screen's slot store registers itself and loads the current slot when its node is made.
TEST_F(FileDataTest, ScreenSlotStoreRegistersAndLoads) {
  // The slot has to be chosen and saved before the node exists, because adding the component below
  // triggers the load and the test makes no load call of its own.
  SolarManager::currentIndex(2);
  ASSERT_TRUE(SolarManager::SaveSolarParameter(SmallSystem()));
  engine::World world;
  auto* manager = world.CreateNode("SolarManager")->AddComponent<SolarManager>();
  EXPECT_EQ(SolarManager::share, manager);
  ASSERT_TRUE(manager->currentSolarParameter);
  EXPECT_EQ(manager->currentSolarParameter->asteroids.size(), 1u);
  // The flag has to follow the world's pause in both directions, so both calls are checked.
  world.Pause(true);
  EXPECT_TRUE(manager->isApplactionPause);
  world.Pause(false);
  EXPECT_FALSE(manager->isApplactionPause);
}

}  // namespace
