#pragma once
#include "engine/os/Clock.h"

namespace engine {

// A clock that stands still until told to move; for tests.
class FakeClock : public Clock {
 public:
  explicit FakeClock(DateTime utc = DateTime::FromCivil(2026, 1, 1, 12, 0, 0), std::int32_t localOffsetSeconds = 0)
      : utc_(utc), offset_(localOffsetSeconds) {}

  std::int64_t UtcUnixMillis() const override { return utc_.UnixMillis(); }
  std::int32_t LocalOffsetSeconds() const override { return offset_; }

  void SetUtc(DateTime utc) { utc_ = utc; }
  void SetLocalOffsetSeconds(std::int32_t s) { offset_ = s; }
  void AdvanceSeconds(double s) { utc_ = utc_.AddSeconds(s); }

 private:
  DateTime utc_;
  std::int32_t offset_;
};

}  // namespace engine
