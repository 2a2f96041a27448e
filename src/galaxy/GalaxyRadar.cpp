/*
 * Shows the player's speed and heading, and turns each other system's position into a marker angle
 * and colour ratio. AddEnemy and RemoveEnemy keep enemyPoint in step with the systems present, and
 * Update refreshes the markers from the player's position. A system must be taken out with
 * RemoveEnemy before it is destroyed, since Update reads the position of every entry.
 */
#include "galaxy/GalaxyRadar.h"

#include <cmath>

#include <SDL_keycode.h>
#include <glm/glm.hpp>

#include "engine/input/CurrentInput.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "galaxy/GalaxyCam.h"
#include "galaxy/GalaxyControl.h"
#include "galaxy/GalaxyEnemyRadarPoint.h"
#include "galaxy/GalaxyMenu.h"
#include "menu/NumberFormat.h"
#include "simulation/BufferControl.h"
#include "simulation/SolarSystem.h"

namespace {
constexpr float kRadToDeg = 57.29578f;
}

void GalaxyRadar::AddEnemy(SolarSystem* enemy) {
  if (!enemy || enemyPoint.count(enemy) || !radarPointPrefab) return;
  engine::Node* n = BufferControl::share ? BufferControl::share->GetBufferObject(radarPointPrefab)
                                         : engine::Instantiate(radarPointPrefab.build, nullptr);
  if (!n) return;
  n->SetParent(pointsArea);
  // A pooled marker can carry the turn and scale of its last use, so its transform is reset before
  // it is shown.
  n->SetLocalPosition({0, 0, 0});
  n->SetLocalEulerAngles({0, 0, 0});
  n->SetLocalScale(1.0f);
  n->SetActive(true);
  auto* point = n->GetComponent<GalaxyEnemyRadarPoint>();
  if (!point) return;
  const GalaxyControl* control = menu ? menu->control : nullptr;
  // Judged once, on arrival, against the limit at that moment; without a controller the system
  // counts as safe. A safe marker gets its colour from the next Config call.
  point->ConfigIsSafe(!control || enemy->MaxPlanetMass() < control->currentSafeyMass);
  enemyPoint[enemy] = point;
}

void GalaxyRadar::RemoveEnemy(SolarSystem* enemy) {
  auto it = enemyPoint.find(enemy);
  if (it == enemyPoint.end()) return;
  BufferControl::Release(it->second->node());
  enemyPoint.erase(it);
}

void GalaxyRadar::HighLight(bool state) {
  if (image) image->color = state ? engine::Color{1, 1, 100.0f / 255, 200.0f / 255} : engine::Color{1, 1, 1, 200.0f / 255};
}

// The camera looks straight down with +z as screen up, so z takes the place of y: a direction of
// (0, 0, 1) gives 90 degrees.
float GalaxyRadar::FindArrowAngle(glm::vec3 direction) { return std::atan2(direction.z, direction.x) * kRadToDeg; }

std::string GalaxyRadar::SpeedText(float length) {
  // Fewer decimals as the number grows: a length of 0.05 reads 5.00, 0.5 reads 50.0 and 2 reads
  // 200.
  const double m = static_cast<double>(length) * 100.0;
  if (m > 100) return NumberFormat::Fixed(m, 0);
  if (m > 10) return NumberFormat::Fixed(m, 1);
  return NumberFormat::Fixed(m, 2);
}

void GalaxyRadar::ShowSpeed(glm::vec3 v) {
  const float len = glm::length(v);
  if (speedLabel) speedLabel->SetText(SpeedText(len));
  if (!arrow) return;
  // Written as a negation so that a NaN length hides the arrow too.
  if (!(len >= 0.0001f)) {
    arrow->SetActive(false);
    return;
  }
  arrow->SetActive(true);
  arrow->SetLocalEulerAngles({0, 0, FindArrowAngle(v)});
}

float GalaxyRadar::DistanceRatio(float d, float camRadius) {
  // With a view radius of 10, a distance of 10 gives 0, 25 gives 0.5 and 40 gives 1; further out
  // it passes 1 and Config caps it. A zero radius returns here, before the division.
  if (!(d > camRadius) || !(camRadius > 0)) return 0;
  return (d - camRadius) / (3 * camRadius);
}

void GalaxyRadar::OnPressButton() {
  if (menu) menu->OnPressHPButton();
}

void GalaxyRadar::Update() {
  const engine::input::Input* in = engine::input::CurrentInput();
  if (in && in->WasKeyPressed(SDLK_SPACE)) OnPressButton();
  SolarSystem* mine = mySolar.get();
  if (!mine || mine->isDead) {
    // Zero speed also hides the arrow; the markers keep their last angle and colour.
    ShowSpeed(glm::vec3(0.0f));
    return;
  }
  ShowSpeed(mine->speed);
  const glm::vec3 home = mine->node()->Position();
  const float camRadius = cam ? cam->CamRadius : 0.0f;
  for (auto& [enemy, point] : enemyPoint) {
    const glm::vec3 to = enemy->node()->Position() - home;
    point->Config(FindArrowAngle(to), DistanceRatio(glm::length(to), camRadius));
  }
}
