#pragma once

namespace engine {
class Node;
}
class SolarEditorMenuControl;

// The layout of the editor's central-ring and orbit menus, with the selection marker and the
// axis line they and the body editor use. Sets the frame's mainOrbitMenu and subOrbitMenu.
namespace SolarOrbitMenusLayout {

void Build(engine::Node* overlay, SolarEditorMenuControl& frame);

}  // namespace SolarOrbitMenusLayout
