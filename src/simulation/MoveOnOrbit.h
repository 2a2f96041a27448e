#pragma once
#include <glm/vec3.hpp>

#include "engine/Component.h"

class OrbitControl;

// Moves an orbit's travelling ring along its ellipse every frame, at constant path speed or, for
// a variable-speed orbit, faster near the centre.
class MoveOnOrbit : public engine::Component {
 public:
  OrbitControl* orbit = nullptr;
  bool allowMove = false;
  float basicDistance = 0;
  float basicStepLength = 0;
  float basicStepAngle = 0;
  float deltaLength = 0;
  float deltaAngle = 0;
  float tmpAngle = 0;
  glm::vec3 tmpPosition{0.0f};
  float tmpDistance = 0;
  float centerDistance = 0;
  float currentAngle = 0;
  glm::vec3 currentPosition{0.0f};

  void ConfigPosition(float angle = -1);
  void CalculateParameter();
  void StartMoveOn(float angle);
  void StopMove() { allowMove = false; }
  bool hasMovement() const;

  // One step of travel by dt seconds (what Update does with the frame's scaled time).
  void Step(float dt);
  void Update() override;
};
