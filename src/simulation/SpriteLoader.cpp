/*
 * Finds sprites by name in an atlas assigned beforehand or, failing that, the shared one taken in
 * Awake.
 */
#include "simulation/SpriteLoader.h"

void SpriteLoader::Awake() {
  share = this;
  if (!atlas) atlas = engine::ui::UiAtlas::Shared();
}

void SpriteLoader::OnDestroy() {
  // A newer loader may own share by now.
  if (share == this) share = nullptr;
}

std::optional<engine::ui::UiAtlas::Sprite> SpriteLoader::GetSprite(std::string_view name) const {
  if (!atlas) return std::nullopt;
  return atlas->Find(name);
}
