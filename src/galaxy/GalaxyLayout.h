#pragma once
#include <functional>

namespace engine {
class Node;
class World;
}  // namespace engine

class GalaxyControl;
class GalaxyHud;

// The layout of the galaxy screen "myGalaxy": factories, slot store, generator, camera rig,
// star field and controller, the node tree a scene editor would hold.
namespace GalaxyLayout {

inline constexpr const char* kScreen = "myGalaxy";

// Tests replace the galaxy menu with their own builder, called with the overlay root and the
// controller once the scene is in place; it returns the controller's `menu`. Without one the
// screen gets its real menu (GalaxyMenu).
using MenuBuilder = std::function<GalaxyHud*(engine::Node* overlay, GalaxyControl& control)>;
void SetMenuBuilder(MenuBuilder builder);

void BuildGalaxy(engine::World& world);
void RegisterScreen();

// The camera's distance above the system (world units).
inline constexpr float kCamDistance = 80.0f;

}  // namespace GalaxyLayout
