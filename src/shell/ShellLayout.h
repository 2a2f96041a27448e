#pragma once
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/Message.h"
#include "engine/ui/UiDraw.h"
#include "menu/LayoutKit.h"

namespace engine {
class Node;
class World;
namespace ui {
class Button;
class Label;
}  // namespace ui
}  // namespace engine

class MainSceneControl;

// The layouts of the start-up screen ("Startup") and the hub ("MainScene"): the node trees and
// the wiring that a scene editor would hold.
namespace ShellLayout {

inline constexpr const char* kStartupScreen = "Startup";
inline constexpr const char* kMainScreen = "MainScene";

void BuildStartup(engine::World& world);

// The hub's 3D pieces (the empty slot's placeholder and the sky) under a camera that draws into
// a corner of the screen before the start-up camera clears it. Drawn once during the start-up,
// they leave the driver nothing to compile in the hub's first frame. Every piece starts
// inactive, so they can be shown one a frame.
inline constexpr const char* kWarmUpLayer = "HubWarmUp";
struct HubWarmUp {
  engine::Node* root = nullptr;
  std::vector<engine::Node*> pieces;
};
HubWarmUp AddHubWarmUp(engine::World& world);
// What the hub shows while the current slot is empty: a lone world adrift in a faint nebula.
engine::Node* AddHubPlaceholder(engine::Node* parent);
void BuildMainScene(engine::World& world);
void RegisterScreens();

// The hub's other menus (slot list, points, options, language, quit ...) are made by their own
// builders: each is called with the overlay root and the controller once the hub's own menus are
// in place, and sets the controller's menu fields (targetControl = controller->node()).
using MenuBuilder = std::function<void(engine::Node* overlay, MainSceneControl& control)>;
void AddMainSceneMenuBuilder(MenuBuilder builder);

// --- small layout helpers shared by the shell's screens
using LayoutKit::AddLabel;
using LayoutKit::At;
// Deep space with two nebula glows and a few stars, on the overlay.
void AddSpaceBackdrop(engine::Node* parent);

}  // namespace ShellLayout
