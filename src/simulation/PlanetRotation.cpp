/*
 * Spins the image node about its own y axis every running frame, at a speed and tilt that arrive
 * as messages.
 */
#include "simulation/PlanetRotation.h"

#include "engine/Node.h"
#include "engine/Time.h"

void PlanetRotation::Awake() {
  OnMessage("ConfigRotationPeroid", &PlanetRotation::ConfigRotationPeroid);
  OnMessage("ConfigPlanetAxis", &PlanetRotation::ConfigPlanetAxis);
}

void PlanetRotation::ConfigPlanetAxis(glm::vec3 axis) {
  if (image && image->parent()) image->parent()->SetLocalEulerAngles(axis);
}

void PlanetRotation::Update() {
  if (isPause || !image) return;
  const float dt = engine::Time::deltaTime;
  if (dt <= 0) return;
  // At 0.25 turns per second, a 0.02 s frame turns it 1.8 degrees.
  image->Rotate({0, 1, 0}, dt * rotateSpeed * 360.0f, engine::Space::Self);
}
