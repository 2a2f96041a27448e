/*
 * Turns the JSON settings file into one object shared by the whole run. Get fills it on first use
 * through Load and Parse, and Set swaps in another. Failures are logged rather than thrown: a file
 * that cannot be read or parsed gives empty settings, while a bad entry loses only itself. Callers
 * therefore meet a failed entry as an empty text or a missing row.
 */
#include "platform/PlatformSettings.h"

#include <fstream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/os/Log.h"
#include "engine/ui/AssetDir.h"
#include "engine/os/FileIo.h"

namespace {
// A static inside a function is built at the first call, so the order in which source files are
// initialised does not matter. It holds null until Get or Set fills it.
std::unique_ptr<PlatformSettings>& Current() {
  static std::unique_ptr<PlatformSettings> s;
  return s;
}

// The length must match exactly, and both letter cases pass.
bool IsHex(const std::string& s, std::size_t digits) {
  if (s.size() != digits) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

// An address the bridge may hand to the system opener: only web and store schemes.
bool IsOpenableAddress(const std::string& s) {
  return s.rfind("https://", 0) == 0 || s.rfind("http://", 0) == 0 || s.rfind("market://", 0) == 0;
}
}  // namespace

PlatformSettings PlatformSettings::Parse(std::string_view text) {
  PlatformSettings s;
  // The last argument turns exceptions off, so malformed text comes back as a discarded value.
  const auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    engine::LogError(std::string("Platform settings \"") + kFileName + "\" are not a JSON object; adverts and links are off");
    return s;
  }
  // Leaves out untouched, and so empty, when the key is absent or holds something other than a
  // string.
  auto text_of = [&](const char* key, std::string& out) {
    const auto it = doc.find(key);
    if (it == doc.end()) {
      engine::LogWarning(std::string("Platform settings lack \"") + key + "\"");
    } else if (!it->is_string()) {
      engine::LogWarning(std::string("Platform setting \"") + key + "\" is not a text");
    } else {
      out = it->get<std::string>();
    }
  };
  text_of("fullScreenAdUnit", s.fullScreenAdUnit);
  text_of("rewardedAdUnit", s.rewardedAdUnit);
  text_of("mediationKey24", s.mediationKey24);
  text_of("mediationKey40", s.mediationKey40);
  text_of("storeWebPage", s.storeWebPage);
  text_of("developerPageMarket", s.developerPageMarket);
  text_of("developerPageWeb", s.developerPageWeb);
  text_of("privacyPolicy", s.privacyPolicy);
  text_of("currentGameName", s.currentGameName);
  // An empty key is passed over here, since text_of has already logged an absent or mistyped one.
  if (!s.mediationKey24.empty() && !IsHex(s.mediationKey24, 24)) {
    engine::LogWarning("Platform setting \"mediationKey24\" is not 24 hex digits; ignored");
    s.mediationKey24.clear();
  }
  if (!s.mediationKey40.empty() && !IsHex(s.mediationKey40, 40)) {
    engine::LogWarning("Platform setting \"mediationKey40\" is not 40 hex digits; ignored");
    s.mediationKey40.clear();
  }
  // The list holds pointers so that clear() acts on the fields of s and not on copies.
  for (std::string* url : {&s.storeWebPage, &s.developerPageMarket, &s.developerPageWeb, &s.privacyPolicy}) {
    if (!url->empty() && !IsOpenableAddress(*url)) {
      engine::LogWarning("Platform setting address \"" + *url + "\" is not a web or store address; ignored");
      url->clear();
    }
  }
  if (const auto it = doc.find("otherGames"); it != doc.end() && it->is_array()) {
    for (const auto& row : *it) {
      // The order matters: contains comes before the const [] lookup, which requires the key to
      // exist, and is_string comes before get, which throws on another type.
      if (row.is_object() && row.contains("icon") && row["icon"].is_string() && row.contains("package") &&
          row["package"].is_string() && !row["icon"].get<std::string>().empty() &&
          !row["package"].get<std::string>().empty()) {
        s.otherGames.push_back({row["icon"].get<std::string>(), row["package"].get<std::string>()});
      } else {
        engine::LogWarning("Platform settings: a row of \"otherGames\" is not {icon, package}; skipped");
      }
    }
  } else {
    engine::LogWarning("Platform settings lack the \"otherGames\" table");
  }
  return s;
}

PlatformSettings PlatformSettings::Load(const std::filesystem::path& file) {
  const engine::FileRead read = engine::ReadFile(file.string(), engine::kMaxTextFileBytes);
  if (!read.ok()) {
    engine::LogError("Cannot read the platform settings (" + engine::DescribeFailure(file.string(), read) +
                     "); adverts and links are off");
    return {};
  }
  return Parse(read.data);
}

const PlatformSettings& PlatformSettings::Get() {
  if (!Current()) {
    const auto dir = engine::ui::FindAssetDir();
    // Empty settings are kept too, so a failed load is tried and logged once, not at every call.
    Current() = std::make_unique<PlatformSettings>(dir.empty() ? PlatformSettings{} : Load(dir / kFileName));
    if (dir.empty()) engine::LogError("No asset folder; the platform settings are empty");
  }
  return *Current();
}

void PlatformSettings::Set(PlatformSettings settings) {
  // This frees the previous object: a reference taken from an earlier Get must not be used
  // afterwards.
  Current() = std::make_unique<PlatformSettings>(std::move(settings));
}
