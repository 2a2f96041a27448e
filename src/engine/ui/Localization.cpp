/*
 * Keeps one text table per language and looks keys up in the table of the current one. Loading a
 * directory reads each file and hands its text to LoadTable, which parses it aside and then swaps
 * the finished table in. The revision counter rises when a table is replaced or cleared and when
 * the language really changes, so that holders of copied texts know to fetch them again. The UTF-8
 * decoder at the end supplies the characters that the font has to cover.
 */
#include "engine/ui/Localization.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/os/Log.h"
#include "engine/ui/AssetDir.h"
#include "engine/os/FileIo.h"

namespace engine::ui {

Localization& Localization::Instance() {
  static Localization instance;
  return instance;
}

bool Localization::LoadTable(std::string_view language, std::string_view json) {
  auto parsed = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    LogError("Localisation table " + std::string(language) + " is not a JSON object; its texts show in English");
    // Subscripting creates the entry when it is absent, so after a failed load the table exists
    // but is empty and lookups fall back to the key.
    tables_[std::string(language)].clear();
    ++revision_;
    return false;
  }
  // Built aside and moved in whole, so entries of the old table that the new JSON lacks disappear.
  // An entry that is not a string is skipped and turns the result false, but the others are still
  // kept.
  Table_ table;
  bool ok = true;
  for (auto it = parsed.begin(); it != parsed.end(); ++it) {
    if (!it.value().is_string()) {
      LogWarning("Localisation table " + std::string(language) + ": entry \"" + it.key() + "\" is not a text");
      ok = false;
      continue;
    }
    table[it.key()] = it.value().get<std::string>();
  }
  tables_[std::string(language)] = std::move(table);
  ++revision_;
  return ok;
}

bool Localization::LoadDirectory(const std::filesystem::path& dir) {
  bool ok = true;
  for (std::string_view language : kLanguageNames) {
    auto path = dir / (std::string(language) + ".json");
    const FileRead read = ReadFile(path.string(), kMaxTextFileBytes);
    if (!read.ok()) {
      LogError("Localisation table missing: " + DescribeFailure(path.string(), read));
      tables_[std::string(language)].clear();
      ok = false;
      continue;
    }
    // LoadTable stands left of && so that it still runs after an earlier language has failed.
    ok = LoadTable(language, read.data) && ok;
  }
  ++revision_;
  return ok;
}

bool Localization::EnsureLoaded() {
  if (!tables_.empty()) return true;
  std::filesystem::path dir = FindAssetDir();
  if (dir.empty()) {
    LogError("No assets folder found; texts show in English");
    return false;
  }
  return LoadDirectory(dir / "lang");
}

void Localization::Clear() {
  tables_.clear();
  warned_.clear();
  ++revision_;
}

void Localization::SetCurrentLanguage(std::string_view language) {
  if (current_ == language) return;
  current_ = std::string(language);
  ++revision_;
}

// insert() tells whether the key is new to warned_, so a label asking on each draw logs a miss
// once. The set does not record the language: a key missed in one language is not logged again for
// another until Clear.
std::string Localization::Get(std::string_view key, bool warnMissing) const {
  auto t = tables_.find(current_);
  if (t != tables_.end()) {
    auto e = t->second.find(key);
    if (e != t->second.end()) return e->second;
  }
  // English is keyed by itself; a missing English entry is not a miss.
  if (warnMissing && current_ != "English" && warned_.insert(std::string(key)).second)
    LogWarning("No " + current_ + " text for \"" + std::string(key) + "\"");
  return std::string(key);
}

bool Localization::Has(std::string_view language, std::string_view key) const {
  auto t = tables_.find(language);
  return t != tables_.end() && t->second.count(key) > 0;
}

// The pointer leads into tables_: loading another language leaves it valid, Clear does not.
const std::map<std::string, std::string, std::less<>>* Localization::Table(std::string_view language) const {
  auto t = tables_.find(language);
  return t == tables_.end() ? nullptr : &t->second;
}

std::set<char32_t> Localization::CodePoints() const {
  std::set<char32_t> out;
  for (const auto& [lang, table] : tables_)
    for (const auto& [key, text] : table) {
      for (char32_t c : DecodeUtf8(key)) out.insert(c);
      for (char32_t c : DecodeUtf8(text)) out.insert(c);
    }
  return out;
}

std::string_view LanguageName(int language) {
  if (language == 1) return kLanguageNames[1];
  if (language == 2) return kLanguageNames[2];
  return kLanguageNames[0];
}

namespace {
std::optional<int> g_runLanguage;
}

void SetLanguageForRun(std::optional<int> language) { g_runLanguage = language; }
std::optional<int> LanguageForRun() { return g_runLanguage; }

std::string GetString(std::string_view key) { return Localization::Instance().Get(key); }

// The lead byte gives the length and the top bits, and each continuation byte adds six more: E4 B8
// AD goes 0x4, 0x138, 0x4E2D.
std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // A stray byte or a sequence cut off by the end costs one U+FFFD and one byte, so decoding
    // resumes at the very next byte.
    if (len == 0 || i + len > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool bad = false;
    for (int k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc >> 6) != 2) { bad = true; break; }
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (bad) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

}  // namespace engine::ui
