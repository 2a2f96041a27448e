#pragma once
#include <cstdint>
#include <vector>

namespace GameDefine {

// Root record of the slot-order file: slot numbers in the order of their first save.
struct SolarIndex {
  std::vector<std::int32_t> order;
};

}  // namespace GameDefine
