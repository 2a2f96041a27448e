/*
 * Checks how the data folder's path is chosen and how files in it are written, read, deleted and
 * cleaned up. Path choice is tested as a plain function of a command line and a lookup, without
 * touching the real environment. The other tests work on real files in the folder that TestOs
 * provides, often looking at the disk directly to confirm what DataFolder reports. Failures are
 * brought about on purpose, with a directory in a file's place, an injected write fault and torn
 * temporaries, to show that existing contents survive.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/os/DataFolder.h"
#include "engine/os/FileIo.h"
#include "engine/os/Log.h"
#include "engine/os/TestOs.h"

namespace engine {
namespace {

struct ResolveCase {
  const char* name;
  std::string commandLine;
  std::map<std::string, std::string> env;
  std::string expected;
};

class DataFolderResolveTest : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(DataFolderResolveTest, FollowsTheOrderOfPrecedence) {
  const auto& c = GetParam();
  // Answers like getenv, with null for a variable that is not set, but from the case's own map.
  // The pointer returned stays valid because the map outlives the call.
  auto env = [&](const char* n) -> const char* {
    auto it = c.env.find(n);
    return it == c.env.end() ? nullptr : it->second.c_str();
  };
  EXPECT_EQ(DataFolder::ResolvePath(c.commandLine, env), c.expected);
}

// The order is command line, KORVALE_DATA_DIR, XDG_DATA_HOME, HOME. The first two are taken as
// they stand, while XDG_DATA_HOME gains /korvale and HOME gains /.local/share/korvale. An empty
// variable counts as unset, and a relative XDG_DATA_HOME is passed over for HOME.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataFolderResolveTest,
    ::testing::Values(
        ResolveCase{"CommandLineWins", "/cli", {{"KORVALE_DATA_DIR", "/env"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/h"}}, "/cli"},
        ResolveCase{"EnvOverXdg", "", {{"KORVALE_DATA_DIR", "/env"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/h"}}, "/env"},
        ResolveCase{"EmptyEnvSkipped", "", {{"KORVALE_DATA_DIR", ""}, {"XDG_DATA_HOME", "/xdg"}}, "/xdg/korvale"},
        ResolveCase{"Xdg", "", {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/h"}}, "/xdg/korvale"},
        ResolveCase{"RelativeXdgIgnored", "", {{"XDG_DATA_HOME", "rel"}, {"HOME", "/h"}}, "/h/.local/share/korvale"},
        ResolveCase{"Home", "", {{"HOME", "/home/p"}}, "/home/p/.local/share/korvale"}),
    [](const auto& info) { return std::string(info.param.name); });

class DataFolderTest : public ::testing::Test {
 protected:
  TestOs os;
};

TEST_F(DataFolderTest, CreatesAMissingFolderWithItsParents) {
  // The closing slash must be gone from Path(), so that joining a name to it with "/" gives a
  // single slash.
  const std::string path = os.dir() + "/a/b/korvale/";
  DataFolder f(path);
  EXPECT_TRUE(f.Ready());
  EXPECT_EQ(f.Path(), os.dir() + "/a/b/korvale");
  EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST_F(DataFolderTest, WriteReadExistsDelete) {
  auto& f = os.dataFolder();
  // The explicit length carries the string past its embedded zero: 14 letters, the bytes 0, 1 and
  // 255, and the literal's own closing zero make 18.
  const std::string bytes("SolarParameter\0\x01\xff", 18);
  EXPECT_FALSE(f.Exists("SolorSystem-001.bytes"));
  EXPECT_FALSE(f.Read("SolorSystem-001.bytes").has_value());
  ASSERT_TRUE(f.Write("SolorSystem-001.bytes", bytes));
  EXPECT_TRUE(f.Exists("SolorSystem-001.bytes"));
  EXPECT_EQ(f.Read("SolorSystem-001.bytes").value(), bytes);
  // The second text is shorter on purpose: writing over the start of the old file without cutting
  // it would leave a tail of the first.
  ASSERT_TRUE(f.Write("SolorSystem-001.bytes", "short"));
  EXPECT_EQ(f.Read("SolorSystem-001.bytes").value(), "short");
  EXPECT_TRUE(f.Delete("SolorSystem-001.bytes"));
  EXPECT_FALSE(f.Exists("SolorSystem-001.bytes"));
  EXPECT_TRUE(f.Delete("SolorSystem-001.bytes")) << "deleting a missing file is no error";
}

TEST_F(DataFolderTest, RefusesNamesThatLeaveTheFolder) {
  auto& f = os.dataFolder();
  // The escaping name is unique so that a file left in the parent folder by anyone else cannot
  // pass for one written here.
  const std::string escape = "../korvale-escape-" + std::to_string(::getpid());
  for (const char* name : {"", ".", "..", escape.c_str(), "a/b", "/etc/passwd", "a\\b"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(DataFolder::IsValidName(name));
    EXPECT_FALSE(f.Write(name, "x"));
    EXPECT_FALSE(f.Exists(name));
    EXPECT_FALSE(f.Read(name).has_value());
  }
  // The refusals above are only return values; this looks in the parent folder to confirm that
  // nothing was written there.
  EXPECT_FALSE(std::filesystem::exists(os.dir() + "/" + escape));
  EXPECT_TRUE(DataFolder::IsValidName("CapturedImage-000001.jpg"));
}

TEST_F(DataFolderTest, ADirectoryIsNotAFileAndIsKept) {
  std::filesystem::create_directory(os.dir() + "/PlanetGallery.bytes");
  LogCapture log;
  EXPECT_FALSE(os.dataFolder().Exists("PlanetGallery.bytes"));
  EXPECT_FALSE(os.dataFolder().Read("PlanetGallery.bytes").has_value());
  // Exists stays silent about the directory and Read reports it, so the two calls leave one line
  // between them.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("PlanetGallery.bytes is a directory"), std::string::npos) << log.lines()[0];
  // A kept name refuses both Write and Delete, so whatever holds the place of the file is left as
  // it was found.
  EXPECT_TRUE(os.dataFolder().IsKept("PlanetGallery.bytes"));
  EXPECT_FALSE(os.dataFolder().Write("PlanetGallery.bytes", "x"));
  EXPECT_FALSE(os.dataFolder().Delete("PlanetGallery.bytes"));
  EXPECT_TRUE(std::filesystem::is_directory(os.dir() + "/PlanetGallery.bytes"));
}

TEST_F(DataFolderTest, FailedWriteKeepsTheOldFile) {
  auto& f = os.dataFolder();
  ASSERT_TRUE(f.Write("GrowingPlanet.bytes", "old contents"));
  // The fault is a setting outside the fixture and must go back to None before other writes. The
  // check in between is an EXPECT, which does not leave the test when it fails, so the reset is
  // still reached.
  SetAtomicWriteFault(AtomicWriteFault::FailWrite);
  EXPECT_FALSE(f.Write("GrowingPlanet.bytes", "new contents that do not fit"));
  SetAtomicWriteFault(AtomicWriteFault::None);
  EXPECT_EQ(f.Read("GrowingPlanet.bytes").value(), "old contents");
}

// A crash between writing and renaming leaves "NAME.tmp" beside the whole NAME; the next start
// removes it, and nothing else.
TEST_F(DataFolderTest, LeftoverTemporariesGoAtStart) {
  const std::string dir = os.dir();
  auto& folder = os.dataFolder();
  ASSERT_TRUE(folder.Write("SolorSystem-001.bytes", "whole"));
  ASSERT_TRUE(folder.Write("preferences.json", "{}"));
  // The unnamed stream closes at the end of the statement, so the file is complete on disk before
  // the cleanup looks for it.
  std::ofstream(dir + "/SolorSystem-001.bytes.tmp") << "torn";
  std::ofstream(dir + "/preferences.json.tmp") << "{\"GP";
  std::filesystem::create_directory(dir + "/folder.tmp");
  LogCapture log;
  folder.RemoveLeftoverTemporaries();
  EXPECT_FALSE(std::filesystem::exists(dir + "/SolorSystem-001.bytes.tmp"));
  EXPECT_FALSE(std::filesystem::exists(dir + "/preferences.json.tmp"));
  EXPECT_TRUE(std::filesystem::is_directory(dir + "/folder.tmp")) << "only files are ours to remove";
  EXPECT_EQ(folder.Read("SolorSystem-001.bytes").value_or(""), "whole");
  EXPECT_EQ(folder.Read("preferences.json").value_or(""), "{}");
  // One line for each of the two files removed; the directory that stays adds none.
  EXPECT_EQ(log.lines().size(), 2u);
}

// Reads take regular files only, up to a bound: a device or a pipe is refused before it is opened.
TEST_F(DataFolderTest, ReadsAreBoundedToRegularFiles) {
  const std::string dir = os.dir();
  // This device has no end, so reading until the end of the file would not return.
  EXPECT_EQ(ReadFile("/dev/zero", 1024).status, FileRead::Status::NotRegular);
  EXPECT_EQ(ReadFile(dir, 1024).status, FileRead::Status::NotRegular);
  EXPECT_EQ(ReadFile(dir + "/none", 1024).status, FileRead::Status::Absent);
  const std::string fifo = dir + "/pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(ReadFile(fifo, 1024).status, FileRead::Status::NotRegular) << "a pipe would wait for a writer";
  std::ofstream(dir + "/big") << std::string(2048, 'x');
  EXPECT_EQ(ReadFile(dir + "/big", 1024).status, FileRead::Status::TooLarge);
  // The bound is inclusive: 2048 bytes are refused with a limit of 1024 but read in full with a
  // limit of 2048.
  const FileRead exact = ReadFile(dir + "/big", 2048);
  ASSERT_TRUE(exact.ok());
  EXPECT_EQ(exact.data.size(), 2048u);
}

}  // namespace
}  // namespace engine
