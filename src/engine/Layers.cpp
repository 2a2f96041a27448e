/*
 * Keeps one process-wide table of 32 layer names and turns names into indices or bit masks,
 * claiming a slot for a name it has not met.
 */
#include "engine/Layers.h"

#include <array>

#include "engine/os/Log.h"

namespace engine {
namespace {
std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> n{};
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
  auto& names = Names();
  for (int i = 0; i < 32; ++i)
    if (names[i] == name) return i;
  if (name.empty()) return -1;
  // The first new name gets 8, the next 9, and so on up to 31.
  for (int i = 8; i < 32; ++i) {
    if (names[i].empty()) {
      names[i] = std::string(name);
      return i;
    }
  }
  LogError("no free render layer for '" + std::string(name) + "'");
  return -1;
}

std::string Layers::LayerToName(int layer) {
  if (layer < 0 || layer >= 32) return {};
  return Names()[layer];
}

std::uint32_t Layers::Mask(std::initializer_list<std::string_view> names) {
  std::uint32_t m = 0;
  // A name that gets no layer yields -1, for which Bit gives 0. "Default" and "UI" together give 1
  // | 32 = 33.
  for (auto n : names) m |= Bit(NameToLayer(n));
  return m;
}

}  // namespace engine
