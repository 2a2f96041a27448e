/*
 * Answers from the host's system calls and environment, falling back to an unknown value when a
 * source gives nothing.
 */
#include "engine/os/SystemDeviceInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>

namespace engine {

SystemDeviceInfo::SystemDeviceInfo() : env_([](const char* n) { return std::getenv(n); }) {}
SystemDeviceInfo::SystemDeviceInfo(EnvLookup env) : env_(std::move(env)) {}

std::string SystemDeviceInfo::DeviceName() const {
  char buf[256] = {};
  // The zeroed buffer's last byte is not offered, so even a truncated name ends in a null.
  if (gethostname(buf, sizeof buf - 1) != 0 || buf[0] == 0) return "unknown";
  return buf;
}

std::string SystemDeviceInfo::DeviceModel() const {
  utsname u{};
  if (uname(&u) != 0) return "unknown";
  return std::string(u.sysname) + " " + u.machine;
}

SystemLanguage SystemDeviceInfo::Language() const {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = env_(name);
    // An empty variable counts as unset, so the search moves on to the next name.
    if (v && *v) return LanguageFromLocale(v);
  }
  return SystemLanguage::Unknown;
}

}  // namespace engine
