/*
 * Shows a seed's mass as a shrinking core and five stages of rock debris. CreatePlanet rebuilds
 * the whole look from the detail's masses, while AddDisplayMass adds pieces to the current stage
 * as mass arrives; both go through CreateSubImage, which merges rocks into the stage's single
 * mesh. currentLevel and currentCount tell where the filling stands and must be set before the
 * core is scaled. Update only spins the core and the stages.
 */
#include "simulation/InitialPlanetControl.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "engine/Time.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/os/Os.h"
#include "simulation/RockMerge.h"

namespace {
// Turn rates per second, from the innermost stage outward.
constexpr std::array<float, InitialPlanetControl::kStages> kStageTurn{120, 80, 35, 15, 5};
}

void InitialPlanetControl::Config(std::shared_ptr<GameDefine::InitialPlanetDetail> d) {
  detail = std::move(d);
  CreatePlanet();
}

void InitialPlanetControl::CreatePlanet() {
  if (!detail) return;
  // Only the low 32 bits of the waiting mass count, as a signed number.
  const auto waiting = static_cast<std::int32_t>(static_cast<std::uint32_t>(detail->earningMass & 0xffffffffu));
  // Summed in 64 bits, so it cannot overflow; a negative waiting mass can lower the total, but the
  // clamp stops it at 0.
  std::int64_t sum = static_cast<std::int64_t>(detail->displayMass) + waiting;
  sum = std::clamp<std::int64_t>(sum, 0, std::max<std::int32_t>(detail->targetMass, 0));
  auto a = static_cast<std::int32_t>(sum);
  detail->displayMass = a;
  detail->absorbedMass = a;
  // Already counted above; left in place it would be added again on the next rebuild.
  detail->earningMass = 0;

  for (int i = 0; i < kStages; ++i) {
    // CreateSubImage adds to the mesh it finds, so each stage starts from an empty one.
    if (sub[i]) sub[i]->SetMesh(std::make_shared<engine::gfx::Mesh>("CombinedMess"));
    pieces_[i] = 0;
  }
  for (int i = 0; i < kStages; ++i) {
    if (levelMass[i] >= a) {
      currentLevel = i;
      // One piece per full step: at stage 0 a mass of 230 with step 10 shows 23.
      currentCount = std::min(a / levelMassStep[i], subNumber[i]);
      CreateSubImage(i, currentCount);
      break;
    }
    CreateSubImage(i, subNumber[i]);
    currentLevel = i;
    currentCount = subNumber[i];
    a -= levelMass[i];
  }
  // Must follow the loop, since the core's scale depends on currentCount.
  ConfigPlanetSize(currentLevel);
  if (image) image->SetLocalEulerAngles(detail->axis.angle());
}

// Clears the look only; the masses in detail stay, so CreatePlanet can build it again.
void InitialPlanetControl::ResetPlanet() {
  currentCount = 0;
  currentLevel = 0;
  for (int i = 0; i < kStages; ++i) {
    if (sub[i]) sub[i]->SetMesh(nullptr);
    pieces_[i] = 0;
  }
  if (core) core->SetLocalScale(glm::vec3(1));
}

void InitialPlanetControl::AddDisplayMass(std::int32_t addMass) {
  if (addMass <= 0 || !detail) return;
  const std::int64_t shown = static_cast<std::int64_t>(detail->displayMass) + addMass;
  detail->displayMass = static_cast<std::int32_t>(std::min<std::int64_t>(shown, detail->targetMass));
  // Once the last stage is full, only displayMass still grows.
  if (currentLevel > kStages - 1) return;

  const std::int64_t remain = static_cast<std::int64_t>(detail->remainMass) + addMass;
  const auto n = static_cast<std::int32_t>(remain / levelMassStep[currentLevel]);
  if (n == 0) {
    // Mass too small for a piece is saved: 6 and then 6 more at step 10 make one piece on the
    // second call.
    detail->remainMass = static_cast<std::int32_t>(std::min<std::int64_t>(remain, INT32_MAX));
    return;
  }
  detail->absorbedMass =
      static_cast<std::int32_t>(std::min<std::int64_t>(detail->absorbedMass + remain, detail->targetMass));
  // Every piece the addition pays for is shown, even past the stage's own number. The bound only
  // stops a tampered record (a huge waiting mass) from merging millions of rocks.
  const int newPieces = std::min(n, kMostPiecesPerAddition);
  currentCount += n;
  detail->remainMass = 0;  // the part below one step leaves the look, not displayMass

  CreateSubImage(currentLevel, newPieces);
  if (currentLevel == 0) ConfigCoreImage();
  // At most one stage is finished per call: 48 of 50 plus 5 pieces starts the next stage at 0, not
  // at 3.
  if (currentCount >= subNumber[currentLevel]) {
    currentCount = 0;
    currentLevel += 1;
    ConfigPlanetSize(currentLevel);
  }
}

// The level equals kStages once the last stage is full; the clamp then keeps the last size.
void InitialPlanetControl::ConfigPlanetSize(int level) {
  const int L = std::clamp(level, 0, kStages - 1);
  if (L == 0)
    ConfigCoreImage();
  else if (core)
    core->SetLocalScale(glm::vec3(0));
  if (detail) detail->radius = levelSize[L];
}

void InitialPlanetControl::ConfigCoreImage() {
  if (!core) return;
  // With 20 of 50 pieces placed, the core is left at scale 0.6.
  const float s = 1.0f - static_cast<float>(currentCount) / static_cast<float>(subNumber[0]);
  core->SetLocalScale(glm::vec3(s));
}

void InitialPlanetControl::CreateSubImage(int index, int number) {
  if (number <= 0 || index < 0 || index >= kStages || !sub[index]) return;
  engine::Node* stage = sub[index]->node();
  const glm::vec3 stageTurn = stage->LocalEulerAngles();
  if (image) {
    image->SetLocalEulerAngles({0, 0, 0});
    image->SetLocalPosition({0, 0, 0});
  }
  // The stage's spin is taken out while pieces are placed, so that toStage does not contain it,
  // and put back at the end.
  stage->SetLocalEulerAngles({0, 0, 0});

  engine::Random& rnd = engine::Os::Get().random();
  engine::Node* rock = referenceRock ? referenceRock->node() : nullptr;
  const engine::gfx::Mesh* rockMesh = referenceRock ? referenceRock->mesh().get() : nullptr;
  // The rock and the stage share the image as parent; the merge happens in the stage's frame.
  const glm::mat4 toStage = glm::inverse(stage->LocalMatrix());

  std::vector<glm::mat4> pieces;
  if (rock && rockMesh) {
    pieces.reserve(static_cast<std::size_t>(number));
    for (int i = 0; i < number; ++i) {
      // The reference rock itself is moved about, and its matrix is read for each piece.
      rock->SetLocalPosition(index == 0 ? RandomPosition(subPlaneRadius[0])
                                        : RandomSubPlanePosition(subPlaneRadius[index]));
      const float x = static_cast<float>(rnd.Range(0, 360));
      const float z = static_cast<float>(rnd.Range(0, 360));
      rock->SetLocalEulerAngles({x, 0, z});
      pieces.push_back(toStage * rock->LocalMatrix());
    }
    pieces_[index] += number;
    std::shared_ptr<engine::gfx::Mesh> old = sub[index]->mesh();
    sub[index]->SetMesh(nullptr);
    sub[index]->SetMesh(MergeRocks(std::move(old), *rockMesh, pieces));
  }

  if (image) {
    image->SetLocalPosition({0, 0, 0});
    image->SetLocalEulerAngles(detail ? detail->axis.angle() : glm::vec3(0));
  }
  stage->SetLocalEulerAngles(stageTurn);
}

glm::vec3 InitialPlanetControl::RandomPosition(float radius) {
  engine::Random& rnd = engine::Os::Get().random();
  return {rnd.Range(-radius, radius), rnd.Range(-radius, radius), rnd.Range(-radius, radius)};
}

glm::vec3 InitialPlanetControl::RandomSubPlanePosition(float radius) {
  engine::Random& rnd = engine::Os::Get().random();
  // The angle covers a quarter turn and the two random signs choose the quadrant; for radius 0.7
  // the distance in the plane runs from about 0.58 to 0.82.
  const float theta = glm::radians(rnd.Range(0.0f, 90.0f));
  const float x = (rnd.Range(0, 2) == 0 ? 1.0f : -1.0f) * std::sin(theta);
  const float z = (rnd.Range(0, 2) == 0 ? 1.0f : -1.0f) * std::cos(theta);
  const float y = rnd.Range(-0.1f, 0.1f);
  return glm::vec3(x, y, z) * radius * rnd.Range(0.83f, 1.17f);
}

int InitialPlanetControl::PiecesInStage(int index) const {
  return index >= 0 && index < kStages ? pieces_[index] : 0;
}

void InitialPlanetControl::Update() {
  const float dt = engine::Time::deltaTime;
  if (core) core->Rotate(glm::vec3(0, 1, 0), 200.0f * dt, engine::Space::Self);
  for (int i = 0; i < kStages; ++i)
    if (sub[i]) sub[i]->node()->Rotate(glm::vec3(0, 1, 0), kStageTurn[i] * dt, engine::Space::Self);
}
