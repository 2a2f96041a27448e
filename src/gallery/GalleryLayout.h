#pragma once
#include <functional>

namespace engine {
class Node;
class World;
}  // namespace engine
class GalleryZoomIn;

// The layout of the screen "PlanetGallery": cameras, light, page of slots, close-up controls.
namespace GalleryLayout {

inline constexpr const char* kScreen = "PlanetGallery";

void BuildPlanetGallery(engine::World& world);
void RegisterScreen();

// The colour editors are made by their own builder (called with the overlay and the close-up
// once the screen is in place); it sets sunColorMenu, gasColorMenu and rockColorMenu.
using ColorMenuBuilder = std::function<void(engine::Node* overlay, GalleryZoomIn& zoom)>;
void SetColorMenuBuilder(ColorMenuBuilder builder);

}  // namespace GalleryLayout
