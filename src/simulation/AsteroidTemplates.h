#pragma once
#include "simulation/Prefab.h"

// Templates of belts and free asteroids.
namespace SimulationTemplates {

Prefab SolarAsteroidBeltModel();   // belt around a system centre (bigger rocks)
Prefab PlanetAsteroidBeltModel();  // belt around a body
Prefab AsteroidModel();            // free asteroid: AsteroidBody, sphere volume, glow
Prefab InitialPlanetModel();       // growing seed: skeleton + InitialPlanetControl

}  // namespace SimulationTemplates
