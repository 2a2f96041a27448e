#pragma once

namespace engine {
class Node;
}
class SolarEditorMenuControl;

// The layout of the solar editor's body editor (main page, axis and spin page, satellite, ring
// and belt pages, the confirmation panels) and of the solar belt editor.
namespace SolarPlanetMenusLayout {

// Prices the layout sets.
inline constexpr int kEditPlanetAP = 5;
inline constexpr int kBodyBeltRocksGP = 20;
inline constexpr int kSolarBeltRocksGP = 30;
inline constexpr int kSolarBeltEditAP = 3;
// The band at the bottom of the screen the body editor's pages cover.
inline constexpr float kPageUnits = 600;

void Build(engine::Node* overlay, SolarEditorMenuControl& frame);

}  // namespace SolarPlanetMenusLayout
