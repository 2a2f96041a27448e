/*
 * Checks how a locale name becomes one of the game's languages, and which environment variable
 * supplies that name. The first test calls the mapping directly; the second goes through
 * SystemDeviceInfo with a lookup made from a map, so the machine's own locale has no influence.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/os/DeviceInfo.h"
#include "engine/os/SystemDeviceInfo.h"

namespace engine {
namespace {

TEST(DeviceInfoTest, LanguageFromLocale) {
  struct Case {
    const char* locale;
    SystemLanguage expected;
  };
  // Codeset and modifier, after the dot and the @, do not count, nor does letter case. For Chinese
  // a script decides before the region, so zh-Hans-HK is simplified though zh_HK is traditional,
  // and plain zh is simplified. The language must match as a whole, which rules out zhx. An empty
  // name is Unknown, not Other.
  const Case cases[] = {
      {"zh_TW", SystemLanguage::ChineseTraditional},
      {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
      {"zh_HK.Big5@stroke", SystemLanguage::ChineseTraditional},
      {"zh_MO", SystemLanguage::ChineseTraditional},
      {"zh-Hant", SystemLanguage::ChineseTraditional},
      {"zh_Hant_CN", SystemLanguage::ChineseTraditional},  // the script decides, not the region
      {"zh_CN", SystemLanguage::ChineseSimplified},
      {"zh_CN.GB18030", SystemLanguage::ChineseSimplified},
      {"zh_SG", SystemLanguage::ChineseSimplified},
      {"zh-Hans-HK", SystemLanguage::ChineseSimplified},
      {"zh", SystemLanguage::ChineseSimplified},
      {"ZH_tw", SystemLanguage::ChineseTraditional},
      {"en_US.UTF-8", SystemLanguage::English},
      {"C", SystemLanguage::English},
      {"POSIX", SystemLanguage::English},
      {"C.UTF-8", SystemLanguage::English},
      {"fr_FR", SystemLanguage::Other},
      {"zhx_TW", SystemLanguage::Other},
      {"", SystemLanguage::Unknown},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    EXPECT_EQ(LanguageFromLocale(c.locale), c.expected);
  }
}

TEST(DeviceInfoTest, SystemLanguageFollowsPosixPrecedence) {
  struct Case {
    std::map<std::string, std::string> env;
    SystemLanguage expected;
  };
  // LC_ALL goes before LC_MESSAGES and that before LANG, but an empty LC_ALL counts as unset and
  // lets the next one speak.
  const Case cases[] = {
      {{{"LC_ALL", "zh_TW.UTF-8"}, {"LC_MESSAGES", "en_US"}, {"LANG", "zh_CN"}}, SystemLanguage::ChineseTraditional},
      {{{"LC_ALL", ""}, {"LC_MESSAGES", "zh_CN"}, {"LANG", "en_US"}}, SystemLanguage::ChineseSimplified},
      {{{"LANG", "zh_CN.UTF-8"}}, SystemLanguage::ChineseSimplified},
      {{}, SystemLanguage::Unknown},
  };
  for (const auto& c : cases) {
    SystemDeviceInfo info([&](const char* n) -> const char* {
      auto it = c.env.find(n);
      return it == c.env.end() ? nullptr : it->second.c_str();
    });
    EXPECT_EQ(info.Language(), c.expected);
    // Name and model depend on the machine running the test, so it can ask no more than that they
    // are not empty.
    EXPECT_FALSE(info.DeviceName().empty());
    EXPECT_FALSE(info.DeviceModel().empty());
  }
}

}  // namespace
}  // namespace engine
