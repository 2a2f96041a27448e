// The gallery file: missing, damaged and foreign files read as an empty gallery; every change is
// written whole; bodies are taken out by identity.
#include "gallery/GalleryManager.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/os/Log.h"
#include "engine/os/TestOs.h"
#include "model/FileData.h"
#include "model/Records.h"

namespace {

using GameDefine::PlanetType;

// Binary mode keeps the bytes exact. A fixture that cannot be opened comes back as an empty
// string, not as an error.
std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(KORVALE_TEST_DATA_DIR) + "/nrbf/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The type field is filled in by hand to match the class, because the tests identify loaded bodies
// by that field.
std::shared_ptr<GameDefine::SunDetail> Star(float radius) {
  auto s = std::make_shared<GameDefine::SunDetail>();
  s->type = PlanetType::sun;
  s->radius = radius;
  return s;
}

std::shared_ptr<GameDefine::GasPlanetDetail> Gas(float radius) {
  auto g = std::make_shared<GameDefine::GasPlanetDetail>();
  g->type = PlanetType::gas;
  g->radius = radius;
  return g;
}

class GalleryManagerTest : public ::testing::Test {
 protected:
  // Copies a fixture to the name the manager reads. An earlier gallery file is replaced, which
  // lets one test go through several fixtures.
  void PutFile(const std::string& fixture) {
    ASSERT_TRUE(os.dataFolder().Write("PlanetGallery.bytes", ReadFixture(fixture)));
  }
  // A directory where the file should be: every write of the gallery fails.
  void BlockWrites() { std::filesystem::create_directory(std::filesystem::path(os.dir()) / "PlanetGallery.bytes"); }
  // The manager's functions take no folder argument, yet they work on the one this object
  // provides, so it has to live for the whole test.
  engine::TestOs os{7};
};

// A gallery that was never saved is a normal state, so unlike a damaged file it must not leave a
// line in the log.
TEST_F(GalleryManagerTest, MissingFileIsAnEmptyGalleryWithoutALogLine) {
  engine::LogCapture log;
  auto g = GalleryManager::LoadGallery();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->NumberOfPlanet(), 0);
  EXPECT_EQ(GalleryManager::LoadNumberOfPlanetInGallery(), 0);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(GalleryManagerTest, ReadsAFileWrittenByTheOtherWriterInOrder) {
  PutFile("gallery.bytes");
  auto g = GalleryManager::LoadGallery();
  ASSERT_EQ(g->NumberOfPlanet(), 4);
  const PlanetType kinds[] = {PlanetType::sun, PlanetType::neutron, PlanetType::blackhole, PlanetType::gas};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(g->planets[i]->type, kinds[i]) << i;
  EXPECT_FLOAT_EQ(g->planets[0]->radius, 1.5f);
  EXPECT_TRUE(g->HasStar());
  EXPECT_EQ(GalleryManager::LoadNumberOfPlanetInGallery(), 4);
}

TEST_F(GalleryManagerTest, UnreadableOrForeignFilesAreAnEmptyGalleryAndStayOnDisk) {
  const char* files[] = {"bad/empty.bytes",          "bad/truncated-half.bytes",   "bad/garbage.bytes",
                         "bad/bitflips.bytes",       "bad/huge-string.bytes",      "bad/member-reference-wrong-type.bytes",
                         "solar-system.bytes" /* a slot file: the wrong root */};
  for (const char* file : files) {
    SCOPED_TRACE(file);
    PutFile(file);
    // A new capture for each file, so the count of one line below belongs to this file alone.
    engine::LogCapture log;
    auto g = GalleryManager::LoadGallery();
    ASSERT_NE(g, nullptr);
    // The caller gets a usable gallery object even after a failed read, never null, and needs no
    // special case for damaged data.
    EXPECT_EQ(g->NumberOfPlanet(), 0);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Contains("Data format changed!"));
    EXPECT_EQ(os.dataFolder().Read("PlanetGallery.bytes").value_or(""), ReadFixture(file)) << "the file is left alone";
  }
}

// The fixture holds four bodies, so the two sent here land at indices 4 and 5. Loading afresh
// checks what is on disk, not an object left in memory.
TEST_F(GalleryManagerTest, SendPlanetToGalleryAppendsAndSavesEachTime) {
  PutFile("gallery.bytes");
  ASSERT_TRUE(GalleryManager::SendPlanetToGallery(Gas(2.5f)));
  ASSERT_TRUE(GalleryManager::SendPlanetToGallery(Star(0.75f)));
  auto g = GalleryManager::LoadGallery();
  ASSERT_EQ(g->NumberOfPlanet(), 6);
  EXPECT_EQ(g->planets[0]->type, PlanetType::sun) << "the bodies already there keep their places";
  EXPECT_EQ(g->planets[4]->type, PlanetType::gas);
  EXPECT_FLOAT_EQ(g->planets[4]->radius, 2.5f);
  EXPECT_EQ(g->planets[5]->type, PlanetType::sun);
  EXPECT_FLOAT_EQ(g->planets[5]->radius, 0.75f);
  // A matching type and radius would not prove this, as both can be read through the base record.
  // The cast shows that the loaded object is still a star record, with the fields only stars have.
  ASSERT_NE(std::dynamic_pointer_cast<GameDefine::SunDetail>(g->planets[5]), nullptr) << "the concrete record is kept";
}

TEST_F(GalleryManagerTest, SendPlanetToGalleryRefusesNothingAndReportsAFailedWrite) {
  engine::LogCapture log;
  EXPECT_FALSE(GalleryManager::SendPlanetToGallery(nullptr));
  // Has to come before BlockWrites, which puts a directory under this very name. It shows that
  // sending null did not create a file.
  EXPECT_FALSE(os.dataFolder().Exists("PlanetGallery.bytes"));
  BlockWrites();
  EXPECT_FALSE(GalleryManager::SendPlanetToGallery(Star(1)));
  EXPECT_FALSE(GalleryManager::SaveChange(std::make_shared<GameDefine::PlanetGallery>()));
  EXPECT_FALSE(GalleryManager::SaveChange(nullptr));
}

TEST_F(GalleryManagerTest, SaveChangeReplacesTheWholeList) {
  PutFile("gallery.bytes");
  auto g = GalleryManager::LoadGallery();
  // The end of the range is exclusive: this erases indices 1 and 2, so the old entries 0 and 3
  // remain and become 0 and 1.
  g->planets.erase(g->planets.begin() + 1, g->planets.begin() + 3);  // neutron star and black hole
  ASSERT_TRUE(GalleryManager::SaveChange(g));
  auto back = GalleryManager::LoadGallery();
  ASSERT_EQ(back->NumberOfPlanet(), 2);
  EXPECT_EQ(back->planets[0]->type, PlanetType::sun);
  EXPECT_EQ(back->planets[1]->type, PlanetType::gas);
}

// Three entries go in with null in the middle and two come back. The gas planet moves up from
// index 2 to 1, so code that walks a loaded gallery meets no null from such a file.
TEST_F(GalleryManagerTest, AGalleryWithEmptyEntriesLoadsOnlyBodies) {
  auto g = std::make_shared<GameDefine::PlanetGallery>();
  g->planets = {Star(1), nullptr, Gas(2)};
  ASSERT_TRUE(GalleryManager::SaveChange(g));
  auto back = GalleryManager::LoadGallery();
  ASSERT_EQ(back->NumberOfPlanet(), 2);
  for (const auto& p : back->planets) ASSERT_NE(p, nullptr);
  EXPECT_EQ(back->planets[1]->type, PlanetType::gas);
}

// Both stars have equal contents. Asking for b must give 2, its index before the removal; a
// comparison by value would have stopped at a and given 0.
TEST_F(GalleryManagerTest, RemoveByIdentityTakesThatRecordNotAnEqualOne) {
  GameDefine::PlanetGallery g;
  std::shared_ptr<GameDefine::PlanetDetail> a = Star(1), b = Star(1), gas = Gas(1);
  g.planets = {a, gas, b};
  EXPECT_EQ(GalleryManager::RemoveByIdentity(g, b.get()), 2);
  ASSERT_EQ(g.planets.size(), 2u);
  EXPECT_EQ(g.planets[0], a);
  EXPECT_EQ(g.planets[1], gas);
  // The record is already gone, so the answer is -1 and the list stays as it was. Null gives the
  // same result.
  EXPECT_EQ(GalleryManager::RemoveByIdentity(g, b.get()), -1);
  EXPECT_EQ(GalleryManager::RemoveByIdentity(g, nullptr), -1);
  EXPECT_EQ(g.planets.size(), 2u);
}

}  // namespace
