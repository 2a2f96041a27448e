#include "engine/gfx/DrawList.h"

#include <algorithm>

#include "engine/gfx/Material.h"

namespace engine::gfx {

void DrawList::Sort() {
  std::stable_sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.screenSpace != b.screenSpace) return !a.screenSpace;
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.screenSpace) return false;
    if (a.queue >= 2500) {
      if (a.depth != b.depth) return a.depth > b.depth;  // far first
      return a.material->LookKey() < b.material->LookKey();
    }
    if (a.material->shader() != b.material->shader()) return a.material->shader() < b.material->shader();
    // Alike materials next to each other, and within them the same meshes: they draw together.
    const std::uint64_t ka = a.material->LookKey(), kb = b.material->LookKey();
    if (ka != kb) return ka < kb;
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    return a.material < b.material;
  });
}

}  // namespace engine::gfx
