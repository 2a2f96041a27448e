#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace engine::ui {

// Text tables keyed by the English text, one per language ("English", "Chinese-T", "Chinese-S").
// A key without an entry in the current language yields the key itself, so an untranslated
// text shows in English.
class Localization {
 public:
  // The one table set of the run.
  static Localization& Instance();

  // Reads <dir>/<language>.json for every known language; a missing or damaged table is logged
  // and left empty (the keys then show). False when any table failed.
  bool LoadDirectory(const std::filesystem::path& dir);
  // Replaces one table from JSON text (an object of key: text); false and a log line on bad text.
  bool LoadTable(std::string_view language, std::string_view json);
  void Clear();
  // Loads the shipped tables (assets/lang) unless some are loaded already; false when none load.
  bool EnsureLoaded();

  void SetCurrentLanguage(std::string_view language);
  const std::string& CurrentLanguage() const { return current_; }

  // The text for `key` in the current language; the key itself when the table has no entry.
  // warnMissing logs the first miss of each key once.
  std::string Get(std::string_view key, bool warnMissing = false) const;
  bool Has(std::string_view language, std::string_view key) const;
  const std::map<std::string, std::string, std::less<>>* Table(std::string_view language) const;

  // Every code point the tables can show (keys and texts of all languages), for the font.
  std::set<char32_t> CodePoints() const;

  // Bumped on every change of table or language, so that cached label texts can refresh.
  unsigned revision() const { return revision_; }

 private:
  using Table_ = std::map<std::string, std::string, std::less<>>;
  std::map<std::string, Table_, std::less<>> tables_;
  std::string current_ = "English";
  mutable std::set<std::string, std::less<>> warned_;
  unsigned revision_ = 0;
};

// Language numbers of the preferences: 0 English, 1 Traditional Chinese, 2 Simplified Chinese.
// Any other number is English.
std::string_view LanguageName(int language);
inline constexpr std::string_view kLanguageNames[] = {"English", "Chinese-T", "Chinese-S"};

// A language chosen on the command line for this run only (screenshots): the preferences code
// applies it instead of the stored one and never stores it.
void SetLanguageForRun(std::optional<int> language);
std::optional<int> LanguageForRun();

// Shorthand for Localization::Instance().Get(key).
std::string GetString(std::string_view key);

// Marks a literal as a localisation key that layout code hands on (a caption set by key), so
// that the check of the tables against the code finds it. Returns the key unchanged.
constexpr std::string_view Key(std::string_view key) { return key; }

// Decodes UTF-8 (invalid bytes become U+FFFD).
std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine::ui
