#pragma once
#include "engine/os/Clock.h"

namespace engine {

// The operating system's clock and time zone.
class SystemClock : public Clock {
 public:
  std::int64_t UtcUnixMillis() const override;
  std::int32_t LocalOffsetSeconds() const override;
};

}  // namespace engine
