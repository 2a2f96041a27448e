#pragma once
#include <functional>

#include "engine/os/DeviceInfo.h"

namespace engine {

// The host's name and machine type; the language from the locale variables, in POSIX order of
// precedence (LC_ALL, then LC_MESSAGES, then LANG).
class SystemDeviceInfo : public DeviceInfo {
 public:
  using EnvLookup = std::function<const char*(const char*)>;
  SystemDeviceInfo();
  explicit SystemDeviceInfo(EnvLookup env);

  std::string DeviceName() const override;
  std::string DeviceModel() const override;
  SystemLanguage Language() const override;

 private:
  EnvLookup env_;
};

}  // namespace engine
