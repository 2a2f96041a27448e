/*
 * Reads the wall clock as milliseconds since the Unix epoch, and the local zone's present offset
 * from UTC.
 */
#include "engine/os/SystemClock.h"

#include <chrono>
#include <ctime>

namespace engine {

std::int64_t SystemClock::UtcUnixMillis() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int32_t SystemClock::LocalOffsetSeconds() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return 0;
  // East of UTC is positive: one hour ahead gives 3600.
  return static_cast<std::int32_t>(local.tm_gmtoff);
}

}  // namespace engine
