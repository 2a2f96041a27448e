#pragma once
#include "simulation/Prefab.h"

// Templates of the star bodies: skeleton of SimulationTemplates::BuildBodySkeleton plus the
// kind's controllers, glow, flares, beams and the damage volume "DamageField".
namespace SimulationTemplates {

Prefab SunModel();         // "Sun": SunControl, DamageField, animated surface, glow and flares
Prefab NeutronModel();     // "NeutronStar": NeutronStarControl/Beam/System, DamageField
Prefab BlackHoleModel();   // "BlackHole": BlackHoleControl/System, DamageField, spinning disc

}  // namespace SimulationTemplates
