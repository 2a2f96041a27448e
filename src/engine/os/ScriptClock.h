#pragma once
#include <cmath>
#include <memory>

#include "engine/os/Clock.h"

namespace engine {

// The wall clock of a scripted run: another clock's time plus what the script's `clock` lines
// added. Only a script player moves it; a run without a script uses the system clock alone.
class ScriptClock : public Clock {
 public:
  explicit ScriptClock(std::unique_ptr<Clock> base) : base_(std::move(base)) {}

  std::int64_t UtcUnixMillis() const override { return base_->UtcUnixMillis() + offsetMillis_; }
  std::int32_t LocalOffsetSeconds() const override { return base_->LocalOffsetSeconds(); }

  void MoveOn(double seconds) {
    if (std::isfinite(seconds) && seconds > 0) offsetMillis_ += std::llround(seconds * 1000.0);
  }
  std::int64_t offsetMillis() const { return offsetMillis_; }

 private:
  std::unique_ptr<Clock> base_;
  std::int64_t offsetMillis_ = 0;
};

}  // namespace engine
