#pragma once

#include <functional>

namespace engine {
class Node;
class World;
}  // namespace engine
class TakePhotoGallery;

// The layout of the photo screen "TakePhoto": the live system, the camera rig with its ground
// plane, the normal view's controls, the capture menu and the album.
namespace PhotoLayout {

inline constexpr const char* kScreen = "TakePhoto";

void BuildTakePhoto(engine::World& world);
void RegisterScreen();

// The sharing menu is made by its own builder, called with the overlay and the album once the
// screen is in place: it sets album.shareMenu (which opens it) and returns the menu's node.
using ShareMenuBuilder = std::function<engine::Node*(engine::Node* overlay, TakePhotoGallery& album)>;
void SetShareMenuBuilder(ShareMenuBuilder builder);

}  // namespace PhotoLayout
