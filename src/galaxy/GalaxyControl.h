#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/Sequence.h"

class GalaxyHud;
class GalaxyCam;
class GalaxyRandomSolar;
class SolarSystem;

// Runs the galaxy screen: loads the player's current system and lets taps push it through
// space, brings in generated systems, other saved systems of the player and asteroid clouds,
// moves them, removes the dead ones and ends the run when the player's system loses its centre.
class GalaxyControl : public engine::Component {
 public:
  static inline GalaxyControl* share = nullptr;

  GalaxyHud* menu = nullptr;  // may be absent (then nothing is shown)
  GalaxyCam* cam = nullptr;
  GalaxyRandomSolar* generator = nullptr;

  std::vector<SolarSystem*> enemys;  // every other system, in order of arrival
  bool isRunning = false;
  float moveRatio = 1.0f;  // push multiplier, always in [1, 5]
  glm::vec3 speed{0.0f};
  int currentLevel = 0;
  std::uint64_t currentMass = 0;
  std::uint64_t currentSafeyMass = 0;
  float currentSolarRadius = 0;
  bool hasMonster = false;

  SolarSystem* mySolar() const { return mySolar_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

  void MoveDirection(glm::vec3 direction);
  void CreateRandomSolar();
  void CreateMySolar();
  void CreateAsteroid();
  void AddToEnemySolar(SolarSystem* solar, float moveSpeed = 0);
  static glm::vec3 RandomPosition(float radius);
  void FindCurrentState(SolarSystem* solar);
  void ConfigSolarHP(SolarSystem* solar);
  void RemoveSolorHP(SolarSystem* solar);
  void ShowNoMySolarMessage();
  static std::string GetString(const std::string& text);

  // Leaves for the hub: the player's system is saved to its slot first.
  void BackToMainScene();

  // The enemy motion of one frame (step 5 of the per-frame motion), exposed for tests.
  void MoveEnemys(float dt);

 private:
  engine::Sequence MainSequence();
  engine::Sequence EnemyCheck();
  // Takes a dead system out of the scene: list, HP labels, radar, node.
  void RemoveEnemy(SolarSystem* solar);

  SolarSystem* mySolar_ = nullptr;
};
