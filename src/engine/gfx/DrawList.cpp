#include "engine/gfx/DrawList.h"

#include <algorithm>

#include "engine/gfx/Material.h"

namespace engine::gfx {

void DrawList::Sort() {
  // The items are large and comparing them asks their materials for shader and look: sort small
  // keys holding what the order needs, then move each item once.
  keys_.clear();
  keys_.reserve(items_.size());
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const DrawItem& it = items_[i];
    // Asked once per item, and only where the order uses them.
    const bool opaque = !it.screenSpace && it.queue < 2500;
    keys_.push_back({it.mesh, it.material, opaque ? it.material->shader() : nullptr,
                     it.screenSpace ? 0 : it.material->LookKey(), it.depth, it.queue, static_cast<std::uint32_t>(i),
                     it.screenSpace});
  }
  std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) {
    if (a.screenSpace != b.screenSpace) return !a.screenSpace;
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.screenSpace) return false;
    if (a.queue >= 2500) {
      if (a.depth != b.depth) return a.depth > b.depth;  // far first
      return a.look < b.look;
    }
    if (a.shader != b.shader) return a.shader < b.shader;
    // Alike materials next to each other, and within them the same meshes: they draw together.
    if (a.look != b.look) return a.look < b.look;
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    return a.material < b.material;
  });
  sorted_.clear();
  sorted_.reserve(items_.size());
  for (const Key& k : keys_) sorted_.push_back(items_[k.index]);
  items_.swap(sorted_);
}

}  // namespace engine::gfx
