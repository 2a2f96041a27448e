#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// Named render layers 0..31. Unknown names get the next free layer, so game code can name its own.
struct Layers {
  static constexpr int kDefault = 0;
  static constexpr int kIgnoreRaycast = 2;
  static constexpr int kUI = 5;
  static int NameToLayer(std::string_view name);
  static std::string LayerToName(int layer);
  static std::uint32_t Mask(std::initializer_list<std::string_view> names);
  static constexpr std::uint32_t Bit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }
  static constexpr std::uint32_t kEverything = 0xffffffffu;
};

}  // namespace engine
