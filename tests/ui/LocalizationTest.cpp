/*
 * Checks the text lookup in two ways. Small tables loaded from strings pin down the fallback to
 * the key, the handling of damaged input, the language numbers and the UTF-8 decoding. The shipped
 * tables are then held against the keys the game needs, which come from a JSON list and from a
 * scan of the source tree for literal lookups. All tests share the one Localization instance, so
 * the fixture clears its tables and restores the language after each.
 */
#include "engine/ui/Localization.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/os/Log.h"

using engine::ui::Localization;

namespace {

const std::filesystem::path kAssets = KORVALE_SOURCE_ASSET_DIR;
// The scan relies on src lying beside the asset directory.
const std::filesystem::path kSource = kAssets.parent_path() / "src";

std::string ReadFile(const std::filesystem::path& p) {
  // Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as empty
  // text.
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool HasCjk(std::string_view text) {
  // The ranges are code points, so the bytes are decoded first. One ideograph is enough for a text
  // to count as Chinese, which lets translations keep Latin words or numbers.
  for (char32_t c : engine::ui::DecodeUtf8(text))
    if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF)) return true;
  return false;
}

// C++ string literal body to its text (the escapes the code uses).
std::string Unescape(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept as plain text.
    if (s[i] == '\\' && i + 1 < s.size()) {
      char n = s[++i];
      // Anything but n and t stands for itself, so an escaped quote or backslash loses only its
      // leading backslash.
      out.push_back(n == 'n' ? '\n' : n == 't' ? '\t' : n);
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

// Every literal key the code hands to the lookup.
std::set<std::string> KeysUsedInCode() {
  std::set<std::string> keys;
  // Bare or ui:: calls only: a preferences store's GetString is reached through an object.
  const std::regex call(R"re((?:^|[^\w.>])(?:engine::)?(?:ui::)?(?:GetString|SetKey|Key|Localization::Instance\(\)\.Get)\(\s*"((?:[^"\\]|\\.)*)")re");
  for (auto& e : std::filesystem::recursive_directory_iterator(kSource)) {
    if (!e.is_regular_file()) continue;
    auto ext = e.path().extension();
    if (ext != ".cpp" && ext != ".h") continue;
    std::string text = ReadFile(e.path());
    // The matches point into text, so it has to stay alive and unchanged during this loop. Group 1
    // is the literal's body without its quotes; an escaped quote does not end it.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator(); ++it)
      keys.insert(Unescape((*it)[1].str()));
  }
  return keys;
}

class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Localization::Instance().CurrentLanguage();
  }
  void TearDown() override {
    Localization::Instance().Clear();
    Localization::Instance().SetCurrentLanguage(saved_);
  }
  std::string saved_;
};

}  // namespace

TEST_F(LocalizationTest, LooksUpTheCurrentLanguageAndFallsBackToTheKey) {
  auto& loc = Localization::Instance();
  ASSERT_TRUE(loc.LoadTable("Chinese-T", R"({"Show Orbit": "顯示軌道"})"));
  ASSERT_TRUE(loc.LoadTable("Chinese-S", R"({"Show Orbit": "显示轨道"})"));
  loc.SetCurrentLanguage("English");
  // No English table is loaded here, so the key itself is the English text.
  EXPECT_EQ(loc.Get("Show Orbit"), "Show Orbit");
  loc.SetCurrentLanguage("Chinese-T");
  EXPECT_EQ(loc.Get("Show Orbit"), "顯示軌道");
  loc.SetCurrentLanguage("Chinese-S");
  EXPECT_EQ(loc.Get("Show Orbit"), "显示轨道");

  engine::LogCapture log;
  EXPECT_EQ(loc.Get("Not In Any Table", true), "Not In Any Table");
  EXPECT_EQ(loc.Get("Not In Any Table", true), "Not In Any Table");
  EXPECT_EQ(log.lines().size(), 1u) << "a missing key is reported once";
  EXPECT_EQ(engine::ui::GetString("Show Orbit"), "显示轨道");
}

TEST_F(LocalizationTest, DamagedTablesAreLoggedAndShowTheKeys) {
  auto& loc = Localization::Instance();
  engine::LogCapture log;
  EXPECT_FALSE(loc.LoadTable("Chinese-T", "{ not json"));
  EXPECT_FALSE(loc.LoadTable("Chinese-S", R"(["a list"])"));
  // The call reports failure because of the number, yet the valid entry beside it is still loaded,
  // as the lookups below show.
  EXPECT_FALSE(loc.LoadTable("English", R"({"Star": 5, "Stop": "Halt"})"));
  EXPECT_GE(log.lines().size(), 3u);
  loc.SetCurrentLanguage("Chinese-T");
  EXPECT_EQ(loc.Get("Star"), "Star");
  loc.SetCurrentLanguage("English");
  EXPECT_EQ(loc.Get("Star"), "Star") << "a wrong-typed entry is skipped";
  EXPECT_EQ(loc.Get("Stop"), "Halt") << "the good entries of the table stay";

  auto missing = std::filesystem::temp_directory_path() / "korvale-no-such-lang-dir";
  EXPECT_FALSE(loc.LoadDirectory(missing));
  // The failed directory load has also dropped the earlier tables: this key gave "Halt" a moment
  // ago.
  EXPECT_EQ(loc.Get("Stop"), "Stop");
}

TEST_F(LocalizationTest, LanguageNumbersFollowThePreferences) {
  struct Case { int number; const char* name; };
  // Numbers outside 0 to 2, negative ones included, fall back to English.
  for (Case c : {Case{0, "English"}, Case{1, "Chinese-T"}, Case{2, "Chinese-S"}, Case{3, "English"}, Case{-1, "English"}, Case{5, "English"}})
    EXPECT_EQ(engine::ui::LanguageName(c.number), c.name) << c.number;
}

TEST_F(LocalizationTest, LanguageForRunIsKeptApartFromTheStoredChoice) {
  EXPECT_FALSE(engine::ui::LanguageForRun().has_value());
  engine::ui::SetLanguageForRun(2);
  EXPECT_EQ(engine::ui::LanguageForRun(), 2);
  engine::ui::SetLanguageForRun(std::nullopt);
  EXPECT_FALSE(engine::ui::LanguageForRun().has_value());
}

TEST_F(LocalizationTest, Utf8DecodingSurvivesBrokenBytes) {
  EXPECT_EQ(engine::ui::DecodeUtf8("A軌"), std::u32string(U"A軌"));
  // These are the first two bytes of a three-byte character, and each becomes its own replacement
  // mark.
  EXPECT_EQ(engine::ui::DecodeUtf8("\xE8\xBB"), std::u32string(U"\uFFFD\uFFFD"));  // cut short
  // The literal is split because a hex escape would otherwise swallow the "a" as another digit.
  EXPECT_EQ(engine::ui::DecodeUtf8("\xFF" "a"), std::u32string(U"\uFFFDa"));
}

// The shipped tables: every key the game looks up has a real translation in both Chinese tables.
TEST_F(LocalizationTest, ShippedTablesCoverEveryKeyOfTheGame) {
  auto& loc = Localization::Instance();
  ASSERT_TRUE(loc.LoadDirectory(kAssets / "lang"));
  auto required = nlohmann::json::parse(ReadFile(kAssets / "lang" / "required_keys.json"));
  ASSERT_TRUE(required.is_array());
  std::set<std::string> keys;
  for (auto& k : required) keys.insert(k.get<std::string>());
  // Guards against a required list that is nearly empty, with which the loops below would pass
  // while checking little.
  ASSERT_GT(keys.size(), 50u);
  std::set<std::string> fromCode = KeysUsedInCode();
  keys.insert(fromCode.begin(), fromCode.end());

  for (const char* lang : {"Chinese-T", "Chinese-S"}) {
    const auto* table = loc.Table(lang);
    ASSERT_NE(table, nullptr) << lang;
    for (const auto& k : keys) {
      auto it = table->find(k);
      if (it == table->end()) {
        ADD_FAILURE() << lang << " has no text for \"" << k << "\"";
        // Skips the read through the end iterator and goes on, so that one run names all the
        // missing keys.
        continue;
      }
      EXPECT_TRUE(HasCjk(it->second)) << lang << " text for \"" << k << "\" is not translated: " << it->second;
    }
  }
  // Placeholders survive translation.
  for (const char* lang : {"Chinese-T", "Chinese-S"})
    for (const auto& [k, v] : *loc.Table(lang))
      EXPECT_EQ(k.find("{0}") != std::string::npos, v.find("{0}") != std::string::npos) << lang << ": " << k;
}

TEST_F(LocalizationTest, CodeScanFindsLiteralKeys) {
  // The scan itself must see the lookups, or the coverage test above proves nothing: a key the
  // check screen marks for its layout, and one a menu looks up.
  std::set<std::string> keys = KeysUsedInCode();
  EXPECT_TRUE(keys.count("Widget Check")) << "found " << keys.size() << " keys";
  EXPECT_TRUE(keys.count("Clicked"));
  EXPECT_FALSE(keys.count("CoinManagerExitTime")) << "a preferences key is no text";
}
