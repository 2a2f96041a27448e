#include "engine/gfx/DrawList.h"

#include <algorithm>

#include "engine/gfx/Material.h"

namespace engine::gfx {

void DrawList::Sort() {
  std::stable_sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.screenSpace != b.screenSpace) return !a.screenSpace;
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.screenSpace) return false;
    if (a.queue >= 2500) return a.depth > b.depth;  // far first
    if (a.material->shader() != b.material->shader()) return a.material->shader() < b.material->shader();
    return a.material < b.material;
  });
}

}  // namespace engine::gfx
