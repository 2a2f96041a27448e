#pragma once
#include <functional>

namespace engine {
class Node;
class World;
}  // namespace engine
class SolarEditorMenuControl;

// The layout of the screen "SolarEditor": factories, slot store, camera and touch, the frame,
// the solar menu with its four panels, and the planet picker.
namespace SolarEditorLayout {

inline constexpr const char* kScreen = "SolarEditor";

void BuildSolarEditor(engine::World& world);
void RegisterScreen();

// The editor's other menus (central ring, orbit, body, belt editors) are made by their own
// builders: each is called with the overlay root and the frame once the solar menu and the
// picker are in place, and sets the frame's menu fields (targetControl = frame.node()).
using MenuBuilder = std::function<void(engine::Node* overlay, SolarEditorMenuControl& frame)>;
// Returns an id for RemoveMenuBuilder (tests add and remove their own).
int AddMenuBuilder(MenuBuilder builder);
void RemoveMenuBuilder(int id);

}  // namespace SolarEditorLayout
