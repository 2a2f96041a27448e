/*
 * Sorts a locale name into the few languages the game tells apart. The name is cut, lower-cased
 * and split at underscores, and Chinese alone needs more than its first part.
 */
#include "engine/os/DeviceInfo.h"

#include <cctype>
#include <string>

namespace engine {

SystemLanguage LanguageFromLocale(std::string_view locale) {
  // Cut off the encoding and modifier ("zh_TW.UTF-8@euro") and normalise separators and case.
  const auto cut = locale.find_first_of(".@");
  if (cut != std::string_view::npos) locale = locale.substr(0, cut);
  std::string s;
  for (char c : locale) s += c == '-' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (s.empty()) return SystemLanguage::Unknown;
  if (s == "c" || s == "posix") return SystemLanguage::English;

  const auto sep = s.find('_');
  const std::string lang = s.substr(0, sep);
  if (lang == "en") return SystemLanguage::English;
  if (lang != "zh") return SystemLanguage::Other;
  // Has to return before the substr below, because npos + 1 wraps to 0 and would take "zh" itself
  // as the rest.
  if (sep == std::string::npos) return SystemLanguage::ChineseSimplified;

  // The rest: an optional script (hant/hans) and an optional region.
  std::string rest = s.substr(sep + 1);
  std::string script, region;
  const auto sep2 = rest.find('_');
  std::string first = rest.substr(0, sep2);
  // Four letters mean a script: "zh-Hant-HK" gives hant and hk, while "zh_TW" gives just the
  // region tw.
  if (first.size() == 4) {
    script = first;
    if (sep2 != std::string::npos) region = rest.substr(sep2 + 1);
  } else {
    region = first;
  }
  // The script outranks the region, so "zh-Hans-HK" is Simplified although hk alone means
  // Traditional.
  if (script == "hant") return SystemLanguage::ChineseTraditional;
  if (script == "hans") return SystemLanguage::ChineseSimplified;
  if (region == "tw" || region == "hk" || region == "mo") return SystemLanguage::ChineseTraditional;
  return SystemLanguage::ChineseSimplified;
}

}  // namespace engine
