#pragma once

namespace engine {
class Node;
}
class MainSceneControl;

// The layout of the hub's other menus (points, free points, slot list, options, language, quit)
// and of its turning backdrop: the node trees and wiring that a scene editor would hold.
namespace MainMenusLayout {

// Page size of the slot list.
inline constexpr int kSlotsPerPage = 12;

// Adds the builder below to the hub's layout (once, however often it is called).
void Register();
// Builds the menus on the hub's overlay and sets the controller's menu fields.
void Build(engine::Node* overlay, MainSceneControl& control);

}  // namespace MainMenusLayout
