/*
 * Sizes a body's gravity sphere and sets its power from the body's kind and radius, or from values
 * given by hand.
 */
#include "simulation/GravityField.h"

#include <algorithm>

#include "engine/physics/SphereCollider.h"
#include "simulation/PlanetSystem.h"

using GameDefine::PlanetType;

void GravityField::Config(PlanetSystem* p) {
  planet = p;
  // Without a detail the planet is still stored, but power and sphere stay as they were.
  if (!planet || !planet->hasDetail()) return;
  const float r = planet->detail()->radius;
  float radius = 1;
  switch (planet->type()) {
    case PlanetType::initialPlanet: power = 17; radius = r + 5.5f; break;
    case PlanetType::sun: power = 15; radius = 5 * r; break;
    case PlanetType::gas: power = 10; radius = 4 * r; break;
    case PlanetType::rock: power = 8.5f; radius = 3.5f * r; break;
    // Capped at 3: a body radius of 0.1 gives 1.5, while 0.2 and above give 3.
    case PlanetType::neutron: power = 75; radius = std::min(15 * r, 3.0f); break;
    case PlanetType::blackhole: power = 1000; radius = r / 0.3f * 3; break;
    default: break;  // power unchanged
  }
  if (sphere) sphere->SetRadius(radius);
}

void GravityField::FieldEnable(bool state) {
  if (sphere) sphere->SetEnabled(state);
}

void GravityField::ManualConfigField(float newPower, float radius) {
  power = newPower;
  if (sphere) sphere->SetRadius(radius);
}
