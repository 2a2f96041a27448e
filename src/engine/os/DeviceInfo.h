#pragma once
#include <string>
#include <string_view>

namespace engine {

// The system language, as far as the game tells languages apart.
enum class SystemLanguage { Unknown, English, ChineseTraditional, ChineseSimplified, Other };

// Reads a POSIX or BCP-47 locale name ("zh_TW.UTF-8", "zh-Hant-HK", "en_US", "C") as a language.
// Chinese without a region or script counts as Simplified, the more common written form.
SystemLanguage LanguageFromLocale(std::string_view locale);

// Who the device is: its name, model and language. Injected so that tests can pretend.
class DeviceInfo {
 public:
  virtual ~DeviceInfo() = default;
  virtual std::string DeviceName() const = 0;
  virtual std::string DeviceModel() const = 0;
  virtual SystemLanguage Language() const = 0;
};

}  // namespace engine
