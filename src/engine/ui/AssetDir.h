#pragma once
#include <filesystem>

namespace engine::ui {

// The folder of the game's assets (lang/ tables): $KORVALE_ASSET_DIR, else assets/ beside the
// program's bin/ folder, else the source tree's assets/. Empty when none exists.
std::filesystem::path FindAssetDir();

}  // namespace engine::ui
