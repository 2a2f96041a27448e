#pragma once
#include "simulation/Prefab.h"

// Templates of the pooled effects.
namespace SimulationTemplates {

// The seven explosion slots (0 asteroid crash, 1 beam kills asteroid, 2 beam burns body, 3 volumes
// touch, 4 spheres intersect (ring), 5 body destroyed, 6 star destroyed); EffectControl on each.
Prefab ExplosionModel(int slot);
Prefab ImpactEffectModel();  // PlanetImpactEffect marker
Prefab AbsorbEffectModel();  // AbsorbEffect stream

}  // namespace SimulationTemplates
