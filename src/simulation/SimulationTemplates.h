#pragma once
#include <string>

#include "simulation/Prefab.h"

namespace engine {
class Node;
}

// The templates of the live objects (builder functions), as the factories use them.
namespace SimulationTemplates {

// Skeleton of every body template: root (PlanetSystem, PlanetRotation when it spins) with the
// children "Image" (tilt) / "Image/Body" (spinning picture, returned through `image`), "Body"
// (PlanetBody + sphere volume) and "GravityField" (gravity volume). The kind's appearance
// controller is added by the caller after this returns.
engine::Node* BuildBodySkeleton(engine::Node* parent, const std::string& name, bool spins, engine::Node** image);

// The factories a screen with live systems needs, under one node "Simulation": Creator,
// PrefabControl and SpriteLoader with the game's templates, the pool (BufferControl) and the zones
// "SolarZone", "AsteroidZone", "PlanetZone" and "OtherZone".
engine::Node* BuildFactories(engine::Node* parent = nullptr);

// The layer of free asteroids' volumes; BuildFactories tells the physics world that it ignores
// itself.
inline constexpr const char* kAsteroidLayer = "Asteroid";

Prefab SolarSystemModel();
Prefab OrbitModel();
Prefab GasModel();
Prefab RockModel();
Prefab SubPlanetModel();
Prefab RingModel();
Prefab LineModel();

}  // namespace SimulationTemplates
