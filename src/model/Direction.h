#pragma once
#include <cstdint>

namespace GameDefine {

// Sense of orbital travel; a new orbit record holds Direction{0} until one is assigned.
enum class Direction : std::int32_t {
  CLOCK_WISE = 1,
  ANTI_CLOCK_WISE = -1,
};

}  // namespace GameDefine
