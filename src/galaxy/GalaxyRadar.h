#pragma once
#include <map>
#include <string>

#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/Node.h"
#include "simulation/Prefab.h"
#include "simulation/SolarSystem.h"

namespace engine::ui {
class Image;
class Label;
}  // namespace engine::ui

class GalaxyCam;
class GalaxyEnemyRadarPoint;
class GalaxyMenu;

// The compass ring of the galaxy menu: the player's speed and heading, and one marker per other
// system pointing at it. The ring lights up while the HP labels are shown.
class GalaxyRadar : public engine::Component {
 public:
  GalaxyMenu* menu = nullptr;
  GalaxyCam* cam = nullptr;
  engine::ui::Image* image = nullptr;
  engine::ui::Label* speedLabel = nullptr;
  engine::Node* arrow = nullptr;
  Prefab radarPointPrefab;
  engine::Node* pointsArea = nullptr;
  engine::Handle<SolarSystem> mySolar;
  std::map<SolarSystem*, GalaxyEnemyRadarPoint*> enemyPoint;

  void AddEnemy(SolarSystem* enemy);
  void RemoveEnemy(SolarSystem* enemy);
  void HighLight(bool state);
  void ShowSpeed(glm::vec3 speedVector);
  // Degrees: world +x is 0, world +z is 90.
  static float FindArrowAngle(glm::vec3 direction);
  // The speed read-out of a speed vector's length (world units per second).
  static std::string SpeedText(float length);
  // How far out a system at distance d lies for a view of radius camRadius: 0 in view, 1 at
  // four view radii.
  static float DistanceRatio(float d, float camRadius);
  void OnPressButton();

  void Update() override;
};
