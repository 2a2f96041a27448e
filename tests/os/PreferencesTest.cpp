/*
 * Exercises the preferences store against a real file in a temporary folder. A typical test sets
 * values, flushes them and calls RestartPreferences() to load the file again as a new run would,
 * so that only flushed values may come back. Other tests prepare damaged or half-written files
 * with Spit(), or make Flush() fail through SetAtomicWriteFault(), then compare the file, the
 * values and the log lines. After a restart the store is fetched again; references from before it
 * are not used.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "engine/os/FileIo.h"
#include "engine/os/Log.h"
#include "engine/os/Preferences.h"
#include "engine/os/TestOs.h"

namespace engine {
namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void Spit(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

class PreferencesTest : public ::testing::Test {
 protected:
  // The fault is set through a free function, not on os, so it could outlive a test that stops at
  // a failed ASSERT before its own reset.
  void TearDown() override { SetAtomicWriteFault(AtomicWriteFault::None); }
  std::string File() { return os.dataFolder().FullPath(Preferences::kFileName); }
  TestOs os;
};

TEST_F(PreferencesTest, ValuesSurviveARestartOnlyWhenFlushed) {
  auto& p = os.preferences();
  p.SetInt("AP_Value", 17);
  // The smallest int is written as a subtraction because 2147483648 does not fit an int, so
  // negating that literal would give a wider type.
  p.SetInt("Negative", -2147483647 - 1);
  p.SetString("CoinManagerExitTime", "2026-01-01 12:00:00");
  p.SetString("Chinese", "中文 \"quoted\"\n");
  ASSERT_TRUE(p.Flush());
  p.SetInt("NotFlushed", 5);
  os.RestartPreferences();

  auto& q = os.preferences();
  EXPECT_EQ(q.GetInt("AP_Value"), 17);
  EXPECT_EQ(q.GetInt("Negative"), -2147483647 - 1);
  EXPECT_EQ(q.GetString("CoinManagerExitTime"), "2026-01-01 12:00:00");
  EXPECT_EQ(q.GetString("Chinese"), "中文 \"quoted\"\n");
  EXPECT_FALSE(q.HasKey("NotFlushed"));
  EXPECT_FALSE(q.LoadFailed());
}

TEST_F(PreferencesTest, GetGivesTheDefaultForAbsentKeysAndTheOtherKind) {
  auto& p = os.preferences();
  p.SetInt("n", 3);
  p.SetString("t", "x");
  EXPECT_EQ(p.GetInt("absent", 42), 42);
  EXPECT_EQ(p.GetString("absent", "d"), "d");
  // A key holding the other kind is treated as absent, not converted: "n" holds 3, yet GetString
  // gives "d" and not "3".
  EXPECT_EQ(p.GetInt("t", -1), -1);
  EXPECT_EQ(p.GetString("n", "d"), "d");
  // A key changes kind when set with the other kind.
  p.SetString("n", "now text");
  EXPECT_EQ(p.GetInt("n", 9), 9);
  EXPECT_EQ(p.GetString("n"), "now text");
}

TEST_F(PreferencesTest, DeleteKeyAndDeleteAllReachTheFile) {
  auto& p = os.preferences();
  p.SetInt("a", 1);
  p.SetInt("b", 2);
  p.SetInt("c", 3);
  ASSERT_TRUE(p.Flush());
  p.DeleteKey("a");
  // Deleting an unknown key must neither fail nor disturb the flush that follows.
  p.DeleteKey("never there");
  ASSERT_TRUE(p.Flush());
  os.RestartPreferences();
  EXPECT_FALSE(os.preferences().HasKey("a"));
  EXPECT_EQ(os.preferences().GetInt("b"), 2);

  os.preferences().DeleteAll();
  ASSERT_TRUE(os.preferences().Flush());
  os.RestartPreferences();
  EXPECT_FALSE(os.preferences().HasKey("b"));
  EXPECT_FALSE(os.preferences().HasKey("c"));
}

TEST_F(PreferencesTest, MissingFileIsAQuietFirstRun) {
  // The capture starts before the store is built, so a message logged while loading would be
  // counted.
  LogCapture log;
  Preferences p(os.dataFolder().FullPath("nothing.json"));
  EXPECT_FALSE(p.HasKey("x"));
  EXPECT_FALSE(p.LoadFailed());
  EXPECT_TRUE(log.lines().empty());
}

// In the bad file suite the text is the whole file; in the bad entry suite it is one JSON value
// placed inside a larger object. The name becomes part of the test's name, so it may hold only
// letters, digits and underscores.
struct BadFile {
  const char* name;
  std::string text;
};

class PreferencesBadFileTest : public PreferencesTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(PreferencesBadFileTest, GivesAnEmptyStoreAndKeepsTheFileAsideWhenANewOneIsWritten) {
  const std::string bad = GetParam().text;
  Spit(File(), bad);
  LogCapture log;
  os.RestartPreferences();
  auto& p = os.preferences();
  EXPECT_TRUE(p.LoadFailed());
  EXPECT_FALSE(p.HasKey("AP_Value"));
  EXPECT_EQ(p.GetInt("AP_Value", -7), -7);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find(Preferences::kFileName), std::string::npos);
  EXPECT_EQ(Slurp(File()), bad) << "loading must not rewrite the damaged file";

  // The first flush after a failed load has two duties: leave the old bytes at DamagedPath() and
  // write a file that loads without error.
  p.SetInt("AP_Value", 4);
  ASSERT_TRUE(p.Flush());
  EXPECT_EQ(Slurp(p.DamagedPath()), bad) << "the damaged file is kept aside";
  os.RestartPreferences();
  EXPECT_FALSE(os.preferences().LoadFailed());
  EXPECT_EQ(os.preferences().GetInt("AP_Value"), 4);
}

// Array and Number are valid JSON, but the top level has to be an object. Binary gives its length
// of 3 explicitly because the text begins with a zero byte, where a plain C string would end.
INSTANTIATE_TEST_SUITE_P(
    Files, PreferencesBadFileTest,
    ::testing::Values(BadFile{"Empty", ""}, BadFile{"NotJson", "AP_Value=20"},
                      BadFile{"Truncated", "{\"AP_Value\": 2"}, BadFile{"Array", "[1, 2]"},
                      BadFile{"Number", "7"}, BadFile{"Binary", std::string("\x00\xff{", 3)}),
    [](const auto& info) { return std::string(info.param.name); });

class PreferencesBadEntryTest : public PreferencesTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(PreferencesBadEntryTest, DropsOnlyThatEntryAndNamesIt) {
  // The bad entry stands between good ones in the text, so a loader that gave up at it would lose
  // the entries that follow.
  Spit(File(), "{\"AP_Value\": 20, \"Bad\": " + GetParam().text +
                   ", \"CurrentSolarIndex\": 3, \"CoinManagerExitTime\": \"2026-01-01 12:00:00\"}");
  LogCapture log;
  os.RestartPreferences();
  auto& p = os.preferences();
  EXPECT_FALSE(p.LoadFailed());
  EXPECT_EQ(p.GetInt("AP_Value"), 20);
  EXPECT_EQ(p.GetInt("CurrentSolarIndex"), 3);
  EXPECT_EQ(p.GetString("CoinManagerExitTime"), "2026-01-01 12:00:00");
  EXPECT_FALSE(p.HasKey("Bad"));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("\"Bad\""), std::string::npos) << log.lines()[0];

  // The next flush writes the good entries back without the bad one.
  ASSERT_TRUE(p.Flush());
  // No setter ran since the load, so dropping the entry must be enough for Flush() to rewrite the
  // file.
  EXPECT_EQ(Slurp(File()).find("Bad"), std::string::npos);
  os.RestartPreferences();
  EXPECT_EQ(os.preferences().GetInt("AP_Value"), 20);
}

// The last three are integers outside the 32-bit range. TooSmall is one below the minimum, and
// Unsigned64 is 2^64 - 1, which would turn into -1 if it were merely cut to 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Entries, PreferencesBadEntryTest,
    ::testing::Values(BadFile{"Float", "1.5"}, BadFile{"Bool", "true"}, BadFile{"Null", "null"},
                      BadFile{"Nested", "{\"b\": 1}"}, BadFile{"List", "[1]"},
                      BadFile{"TooLarge", "99999999999"}, BadFile{"TooSmall", "-2147483649"},
                      BadFile{"Unsigned64", "18446744073709551615"}),
    [](const auto& info) { return std::string(info.param.name); });

// Something is where the file should be, but it cannot be read: it is never replaced in this run.
TEST_F(PreferencesTest, AnUnreadableFileIsNeverWrittenOverInThatRun) {
  // Each case puts an obstacle at the path with make, and intact tells afterwards whether the
  // flush left it alone.
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
    std::function<bool(const std::string&)> intact;
  };
  const Case cases[] = {
      {"a directory", [](const std::string& f) { std::filesystem::create_directory(f); },
       [](const std::string& f) { return std::filesystem::is_directory(f); }},
      {"a file beyond the size bound",
       [](const std::string& f) {
         Spit(f, "{\"AP_Value\": 20}");
         // Growing the file keeps the valid JSON at its start and fills the rest with zero bytes,
         // ending one byte over the bound.
         std::filesystem::resize_file(f, kMaxTextFileBytes + 1);
       },
       [](const std::string& f) { return std::filesystem::file_size(f) == kMaxTextFileBytes + 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The second case finds the directory of the first one here; remove_all clears that as well as
    // a plain file or nothing at all.
    std::filesystem::remove_all(File());
    c.make(File());
    LogCapture log;
    os.RestartPreferences();
    auto& p = os.preferences();
    EXPECT_TRUE(p.Unreadable());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(Preferences::kFileName), std::string::npos);
    p.SetInt("AP_Value", 1);
    EXPECT_FALSE(p.Flush()) << "a flush must not replace what could not be read";
    EXPECT_TRUE(c.intact(File()));
    EXPECT_EQ(p.GetInt("AP_Value"), 1) << "the run goes on with its changes in memory";
  }
  std::filesystem::remove_all(File());
}

TEST_F(PreferencesTest, CrashBetweenWritingAndRenamingKeepsTheOldValues) {
  auto& p = os.preferences();
  p.SetInt("AP_Value", 10);
  p.SetString("CoinManagerExitTime", "old");
  ASSERT_TRUE(p.Flush());

  // Two keys change together, so a mix of old and new values after the restart would show up too.
  p.SetInt("AP_Value", 99);
  p.SetString("CoinManagerExitTime", "new");
  // The fault stops the flush after the temporary file is written but before it is renamed over
  // File(), which therefore still holds 10 and "old".
  SetAtomicWriteFault(AtomicWriteFault::CrashBeforeRename);
  EXPECT_FALSE(p.Flush());
  SetAtomicWriteFault(AtomicWriteFault::None);
  ASSERT_TRUE(std::filesystem::exists(AtomicTempPath(File()))) << "the crash leaves the temporary file";

  os.RestartPreferences();  // the "crashed" process restarts
  EXPECT_EQ(os.preferences().GetInt("AP_Value"), 10);
  EXPECT_EQ(os.preferences().GetString("CoinManagerExitTime"), "old");
  EXPECT_FALSE(os.preferences().LoadFailed());

  // The stray temporary file does not stop the next flush.
  os.preferences().SetInt("AP_Value", 11);
  ASSERT_TRUE(os.preferences().Flush());
  EXPECT_FALSE(std::filesystem::exists(AtomicTempPath(File())));
  os.RestartPreferences();
  EXPECT_EQ(os.preferences().GetInt("AP_Value"), 11);
}

TEST_F(PreferencesTest, HalfWrittenStrayTempFileIsIgnored) {
  os.preferences().SetInt("GP_Value", 300);
  ASSERT_TRUE(os.preferences().Flush());
  // The torn text names 9999, so taking it in place of File() could not give 300.
  Spit(AtomicTempPath(File()), "{\"GP_Value\": 9999");  // torn write of a crashed run
  os.RestartPreferences();
  EXPECT_EQ(os.preferences().GetInt("GP_Value"), 300);
}

TEST_F(PreferencesTest, FullDiskKeepsTheOldFileAndTheChangesPending) {
  auto& p = os.preferences();
  p.SetInt("GP_Value", 1);
  ASSERT_TRUE(p.Flush());
  const std::string before = Slurp(File());

  p.SetInt("GP_Value", 2);
  // Capturing starts after the successful flush, so the single expected line belongs to the failed
  // one.
  LogCapture log;
  SetAtomicWriteFault(AtomicWriteFault::FailWrite);
  EXPECT_FALSE(p.Flush());
  SetAtomicWriteFault(AtomicWriteFault::None);
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(Slurp(File()), before);
  // Unlike the simulated crash, a failed write must leave no temporary file behind.
  EXPECT_FALSE(std::filesystem::exists(AtomicTempPath(File())));
  EXPECT_EQ(p.GetInt("GP_Value"), 2);

  // Nothing is set again in between, so the failed flush must not have marked the change as saved.
  ASSERT_TRUE(p.Flush()) << "the pending change is written once the disk has room";
  os.RestartPreferences();
  EXPECT_EQ(os.preferences().GetInt("GP_Value"), 2);
}

TEST_F(PreferencesTest, InvalidUtf8TextIsStoredNotLost) {
  auto& p = os.preferences();
  p.SetInt("kept", 1);
  // The literal is split because "\xffb" would be read as one hex escape. The byte 0xff never
  // occurs in valid UTF-8.
  p.SetString("bad", std::string("a\xff" "b"));
  ASSERT_TRUE(p.Flush());
  os.RestartPreferences();
  EXPECT_EQ(os.preferences().GetInt("kept"), 1);
  // Only the key's presence is checked; how the invalid byte comes back is left open.
  EXPECT_TRUE(os.preferences().HasKey("bad"));
}

}  // namespace
}  // namespace engine
