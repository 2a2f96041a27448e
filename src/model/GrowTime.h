#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/os/DateTime.h"

namespace GameDefine {

// Real-time timer of a body's level-up. Times are local date-times kept as text
// "yyyy-MM-dd HH:mm:ss" (whole seconds); text that does not parse is the earliest date-time.
// "Now" is the local time of the injected clock (engine::Os).
struct GrowTime {
  static constexpr std::int64_t maxTime = 10000000;

  bool isGrowing = false;
  std::optional<std::string> startTime;
  std::optional<std::string> stopTime;

  void ConfigRequiredTime(std::int64_t second);
  void Stop() { isGrowing = false; }
  void ReduceStopTime(std::int64_t second);

  std::int64_t totalRequiredTime() const;
  std::int64_t timePassed() const;
  std::int64_t timeLeft() const;

  static engine::DateTime GetTime(const std::optional<std::string>& time);
};

}  // namespace GameDefine
