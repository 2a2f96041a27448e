/*
 * Checks that a TestOs takes over what Os::Get() returns while it lives and hands it back to the
 * previous one when destroyed, so instances nest like scopes.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/os/Os.h"
#include "engine/os/TestOs.h"

namespace engine {
namespace {

TEST(OsTest, TestOsReplacesTheServicesAndRestoresThePreviousOnes) {
  std::string outerDir, innerDir;
  {
    TestOs outer(1);
    outerDir = outer.dir();
    EXPECT_EQ(&Os::Get(), &outer.os());
    outer.device().language = SystemLanguage::ChineseSimplified;
    {
      TestOs inner(2);
      innerDir = inner.dir();
      EXPECT_EQ(&Os::Get(), &inner.os());
      EXPECT_EQ(Os::Get().device().Language(), SystemLanguage::English);
      Os::Get().preferences().SetInt("x", 1);
      ASSERT_TRUE(Os::Get().preferences().Flush());
      EXPECT_TRUE(std::filesystem::exists(innerDir + "/preferences.json"));
    }
    EXPECT_FALSE(std::filesystem::exists(innerDir)) << "the temporary folder is removed";
    EXPECT_EQ(&Os::Get(), &outer.os());
    EXPECT_EQ(Os::Get().device().Language(), SystemLanguage::ChineseSimplified);
    // The key was set through the inner services, so finding it here would mean the two instances
    // share one store.
    EXPECT_FALSE(Os::Get().preferences().HasKey("x"));
    EXPECT_EQ(Os::Get().dataFolder().Path(), outerDir);
  }
}

TEST(OsTest, FakeClockAndSeededRandomReachTheGame) {
  TestOs a(99);
  a.clock().SetUtc(DateTime::FromCivil(2030, 5, 6, 7, 8, 9));
  EXPECT_EQ(Os::Get().clock().UtcNowText(), "2030-05-06 07:08:09");
  // Both generators start from seed 99 and this is the first draw of each; an extra draw before it
  // would shift one sequence and break the comparison.
  const int first = Os::Get().random().Range(0, 1 << 30);
  Random same(99);
  EXPECT_EQ(first, same.Range(0, 1 << 30));
}

}  // namespace
}  // namespace engine
