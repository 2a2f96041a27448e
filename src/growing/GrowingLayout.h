#pragma once

namespace engine {
class World;
}

// The layout of the screen "PlanetGrowing": the camera on the seed, the row of rooms, the
// create, unlock and detail panels and the panel of a converted body.
namespace GrowingLayout {

inline constexpr const char* kScreen = "PlanetGrowing";
inline constexpr int kRooms = 4;
inline constexpr int kUnlockPrice = 150;

void BuildPlanetGrowing(engine::World& world);
void RegisterScreen();

}  // namespace GrowingLayout
