/*
 * Keeps a window of cells filled with random stars around a parallax camera. Start sizes the cells
 * from the camera's view and fills the whole window, LateUpdate shifts the camera with the
 * followed node, and a check twice a second steps the window by one row or column towards the
 * camera's cell. The window's centre, its two boundaries and the star map describe the same cells,
 * so they have to change together.
 */
#include "galaxy/GalaxyBackground.h"

#include <cmath>
#include <cstdio>

#include "engine/Node.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/SpriteRenderer.h"
#include "galaxy/GalaxyRandomSolar.h"
#include "simulation/BufferControl.h"

using engine::Node;

namespace {
float RandomReal(float a, float b) { return GalaxyRandomSolar::RandomReal(a, b); }

// The .NET "0.##" form of a whole number is the number itself.
std::string Fixed(int v) { return std::to_string(v); }
}  // namespace

std::string GalaxyBackground::Location::ToString() const { return "(" + Fixed(x) + "," + Fixed(y) + ")"; }

void GalaxyBackground::Start() {
  const float s = cam ? cam->orthographicSize : 5.0f;
  range = step - shift;
  broundary1 = {range, range};
  broundary2 = {-range, -range};
  // Half a cell: stars scatter this far to either side of a cell's centre, and centres lie twice
  // as far apart, so neighbouring cells meet without a gap. A view size of 5 with step 5 gives 1
  // here and a spacing of 2.
  radius = s / step;
  grapDistance = 2 * s / step;
  for (int x = -range; x <= range; ++x)
    for (int y = -range; y <= range; ++y) CreateStar({x, y});
  StartSequence(CheckLoop());
}

void GalaxyBackground::OnDestroy() {
  // The pool may already be gone with the screen; the stars are children of starArea then.
  stars.clear();
}

void GalaxyBackground::CreateStar(Location location) {
  // A cell already in the map is left as it is, so asking for it again does not double its stars.
  if (stars.count(location) || !starPrefab) return;
  const int n = GalaxyRandomSolar::RandomInt(1, maxNumber - 1);
  std::vector<Node*>& list = stars[location];
  for (int i = 0; i < n; ++i) {
    Node* star = BufferControl::share ? BufferControl::share->GetBufferObject(starPrefab) : starPrefab.build(nullptr);
    if (!star) continue;
    star->SetParent(starArea);
    if (starArea) star->SetLayer(starArea->layer());
    star->SetLocalPosition(RandomPosition(location));
    star->SetLocalScale(RandomReal(minSizeRange, maxSizeRange));
    star->SetActive(true);
    if (auto* sprite = star->GetComponent<engine::gfx::SpriteRenderer>()) sprite->SetColor(RandomColor());
    list.push_back(star);
  }
}

void GalaxyBackground::RemoveStar(Location location) {
  auto it = stars.find(location);
  if (it == stars.end()) return;
  for (Node* star : it->second) BufferControl::Release(star);
  stars.erase(it);
}

glm::vec3 GalaxyBackground::RandomPosition(Location location) const {
  return glm::vec3(RandomReal(-radius, radius), RandomReal(-radius, radius), 0) +
         glm::vec3(grapDistance * location.x, grapDistance * location.y, 0);
}

engine::Color GalaxyBackground::RandomColor() {
  return engine::Color(RandomReal(0.65f, 1), RandomReal(0.65f, 1), RandomReal(0.65f, 1), 1);
}

void GalaxyBackground::LateUpdate() {
  if (!followTarget || !cam) return;
  const glm::vec3 p = followTarget->Position();
  targetTransaltePosition = {p.x, p.z, 0};
  // With ratio 10, a target at x 20, z 30 puts the camera at 2, 3. A ratio of zero counts as 1 to
  // avoid dividing by it.
  const float ratio = moveRatio != 0 ? moveRatio : 1.0f;
  // The camera keeps its depth offset in front of the stars.
  const glm::vec3 t = targetTransaltePosition / ratio;
  cam->node()->SetLocalPosition({t.x, t.y, cam->node()->LocalPosition().z});
}

void GalaxyBackground::CheckGrid() {
  if (!cam || grapDistance <= 0) return;
  const glm::vec3 local = cam->node()->LocalPosition();
  // Nearest integer, halves to even (the default rounding mode).
  offset = {static_cast<int>(std::nearbyint(local.x / grapDistance)),
            static_cast<int>(std::nearbyint(local.y / grapDistance))};
  // Rows go first; columns wait for a later check, once the row matches. A camera several cells
  // ahead is caught up one step per check.
  if (offset.y != current.y) {
    if (offset.y > current.y) {
      current.y += 1;
      // With range 4, a step up from centre 0 makes the centre 1 and the top boundary 5. Row 5 is
      // filled and row -4 returned; the bottom boundary becomes -3 only after the loop, which
      // still needs the old row number.
      if (current.y + range >= broundary1.y) broundary1.y += 1;
      for (int x = current.x - range; x <= current.x + range; ++x) {
        CreateStar({x, broundary1.y});
        RemoveStar({x, broundary2.y});
      }
      broundary2.y += 1;
    } else {
      current.y -= 1;
      if (broundary2.y >= current.y - range) broundary2.y -= 1;
      for (int x = current.x - range; x <= current.x + range; ++x) {
        CreateStar({x, broundary2.y});
        RemoveStar({x, broundary1.y});
      }
      broundary1.y -= 1;
    }
  } else if (offset.x != current.x) {
    if (offset.x > current.x) {
      current.x += 1;
      if (current.x + range >= broundary1.x) broundary1.x += 1;
      for (int y = current.y - range; y <= current.y + range; ++y) {
        CreateStar({broundary1.x, y});
        RemoveStar({broundary2.x, y});
      }
      broundary2.x += 1;
    } else {
      current.x -= 1;
      if (broundary2.x >= current.x - range) broundary2.x -= 1;
      for (int y = current.y - range; y <= current.y + range; ++y) {
        CreateStar({broundary2.x, y});
        RemoveStar({broundary1.x, y});
      }
      broundary1.x -= 1;
    }
  }
}

engine::Sequence GalaxyBackground::CheckLoop() {
  while (true) {
    co_await engine::WaitSeconds(0.5);
    CheckGrid();
  }
}
