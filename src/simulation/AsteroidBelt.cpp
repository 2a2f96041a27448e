/*
 * Scatters copies of one reference rock around a ring, merges them into a single mesh and turns
 * that mesh every frame. The belt body holds the tilt and the image below it holds the turn, so
 * the ring spins within its tilted plane. AddAmount appends to what is there, while Rebuild
 * empties the mesh and the count first. The same radius also sizes the line that highlights the
 * orbit.
 */
#include "simulation/AsteroidBelt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "engine/Time.h"
#include "engine/gfx/LineRenderer.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/os/Os.h"
#include "simulation/RockMerge.h"

float AsteroidBelt::EffectiveRadius() const { return basicRadius + (detail ? detail->radius : 0.0f); }

// A negative amount means the amount in detail; zero adds nothing.
void AsteroidBelt::AddAmount(int amount) {
  if (amount == 0 || !image || !imageMesh) return;
  const int n = amount < 0 ? (detail ? detail->amount : 0) : amount;
  if (n <= 0) return;
  if (!imageMesh->mesh()) imageMesh->SetMesh(std::make_shared<engine::gfx::Mesh>("CombinedMess"));

  // The merge happens in the belt's own untilted frame: the tilt is taken off while merging and
  // the turn of the image starts again from zero.
  const glm::vec3 tilt = beltbody ? beltbody->LocalEulerAngles() : glm::vec3(0);
  if (beltbody) beltbody->SetLocalEulerAngles({0, 0, 0});
  image->SetLocalEulerAngles({0, 0, 0});

  engine::Random& rnd = engine::Os::Get().random();
  const float R = EffectiveRadius();
  engine::Node* rock = referenceMesh ? referenceMesh->node() : nullptr;
  const engine::gfx::Mesh* rockMesh = referenceMesh ? referenceMesh->mesh().get() : nullptr;
  // The reference rock sits under the image, so its local matrix is the piece's place in the
  // image's frame, wherever the belt itself is in the world.
  const glm::mat4 toImage = rock && rock->parent() != image
                                ? image->WorldToLocal() * (rock->parent() ? rock->parent()->LocalToWorld() : glm::mat4(1))
                                : glm::mat4(1);

  std::vector<glm::mat4> pieces;
  pieces.reserve(static_cast<std::size_t>(std::min(n, kMaxShownRocks)));
  int i = 0;
  for (; i < n && numberOfAsteroid < kMaxShownRocks; ++i) {
    if (rock && rockMesh) {
      // The reference rock itself is moved about to get each matrix, and stays where the last copy
      // was placed.
      rock->SetLocalPosition(RandomPosition(R));
      const float x = static_cast<float>(rnd.Range(0, 360));
      const float z = static_cast<float>(rnd.Range(0, 360));
      rock->SetLocalEulerAngles({x, 0, z});
      pieces.push_back(toImage * rock->LocalMatrix());
    }
    ++numberOfAsteroid;
  }
  // Beyond the 400 shown, the rest is only counted (at once: a damaged record may ask for
  // billions).
  const std::int64_t counted = static_cast<std::int64_t>(numberOfAsteroid) + (n - i);
  // With 390 rocks present and n = 50, the loop places 10 and the other 40 are only added to the
  // count, giving 440. The 64-bit sum is capped so it cannot overflow an int.
  numberOfAsteroid = static_cast<int>(std::min<std::int64_t>(counted, INT32_MAX));
  if (rockMesh) {
    std::shared_ptr<engine::gfx::Mesh> old = imageMesh->mesh();
    // The renderer lets go of its mesh first, so that the pointer handed to MergeRocks can be the
    // only owner.
    imageMesh->SetMesh(nullptr);
    imageMesh->SetMesh(MergeRocks(std::move(old), *rockMesh, pieces));
  }

  if (beltbody) {
    beltbody->SetLocalEulerAngles(tilt);
    beltbody->SetLocalPosition({0, 0, 0});
  }
}

void AsteroidBelt::Rebuild() {
  // Reset first, or the old count would use up the room below kMaxShownRocks.
  numberOfAsteroid = 0;
  if (imageMesh) {
    // Emptied rather than replaced, so the rebuild can reuse its memory.
    const auto& m = imageMesh->mesh();
    // Emptied in place only if the renderer is the sole owner; another holder would see its mesh
    // vanish.
    if (m && m.use_count() == 1) {
      m->vertices().clear();
      m->indices().clear();
      m->MarkChanged();
    } else {
      imageMesh->SetMesh(std::make_shared<engine::gfx::Mesh>("CombinedMess"));
    }
  }
  AddAmount(detail ? detail->amount : 0);
}

// The angle covers a quarter circle and the two signs choose the quadrant. For radius 10 the rocks
// lie 9.1 to 10.9 from the centre, and 1.09 is also the factor in BeltRadius. The height does not
// grow with the radius.
glm::vec3 AsteroidBelt::RandomPosition(float radius) {
  engine::Random& rnd = engine::Os::Get().random();
  const float theta = glm::radians(rnd.Range(0.0f, 90.0f));
  const float x = (rnd.Range(0, 2) == 0 ? 1.0f : -1.0f) * std::sin(theta);
  const float z = (rnd.Range(0, 2) == 0 ? 1.0f : -1.0f) * std::cos(theta);
  glm::vec3 p = glm::vec3(x, 0, z) * radius * rnd.Range(0.91f, 1.09f);
  p.y = rnd.Range(-0.2f, 0.2f);
  return p;
}

void AsteroidBelt::HighLightOrbit() {
  auto* line = image ? image->GetComponent<engine::gfx::LineRenderer>() : nullptr;
  if (!line) return;
  const float R = EffectiveRadius();
  // Larger rings get more points: R = 5 gives 50, R = 3 is raised from 18 to 30, and R = 20 is cut
  // from 800 to 360.
  const int n = std::clamp(static_cast<int>(2.0f * R * R), 30, 360);
  // As wide as the band of rocks, which runs from 0.91 R to 1.09 R.
  line->startWidth = 0.18f * R;
  line->useWorldSpace = false;
  CreatePoints(line, R, n);
  line->SetEnabled(true);
}

void AsteroidBelt::HiddenOrbit() {
  auto* line = image ? image->GetComponent<engine::gfx::LineRenderer>() : nullptr;
  if (!line) return;
  line->SetPositionCount(0);
  line->SetEnabled(false);
}

// The first point is not repeated at the end. A count of zero or less empties the line.
void AsteroidBelt::CreatePoints(engine::gfx::LineRenderer* line, float radius, int numberOfPoint) {
  if (!line) return;
  std::vector<glm::vec3> points;
  if (numberOfPoint > 0) {
    points.reserve(static_cast<std::size_t>(numberOfPoint));
    const float step = 360.0f / static_cast<float>(numberOfPoint);
    float a = 0;
    for (int i = 0; i < numberOfPoint; ++i, a += step) {
      const float r = glm::radians(a);
      points.emplace_back(std::sin(r) * radius, 0.0f, std::cos(r) * radius);
    }
  }
  line->SetPositions(std::move(points));
}

void AsteroidBelt::Update() {
  if (!image || !detail) return;
  // The speed is in turns per second: 0.01 gives 3.6 degrees each second.
  image->Rotate(glm::vec3(0, 1, 0), 360.0f * detail->selfRotateSpeed * engine::Time::deltaTime, engine::Space::Self);
}
