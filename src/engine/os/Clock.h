#pragma once
#include <cstdint>
#include <string>

#include "engine/os/DateTime.h"

namespace engine {

// The wall clock, in UTC and in the device's local time. Injected so that tests can set it.
class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since 1970-01-01 00:00:00 UTC.
  virtual std::int64_t UtcUnixMillis() const = 0;
  // Local time minus UTC, in seconds, at the current instant.
  virtual std::int32_t LocalOffsetSeconds() const = 0;

  DateTime UtcNow() const { return DateTime::FromUnixMillis(UtcUnixMillis()); }
  DateTime LocalNow() const { return UtcNow().AddMillis(LocalOffsetSeconds() * 1000LL); }
  std::string UtcNowText() const { return UtcNow().ToText(); }
  std::string LocalNowText() const { return LocalNow().ToText(); }
};

}  // namespace engine
