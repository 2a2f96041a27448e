#pragma once
#include <memory>
#include <optional>
#include <string_view>

#include "engine/Component.h"
#include "engine/ui/UiAtlas.h"

// Named sprites of the game's sprite atlas, for the screen that holds it.
class SpriteLoader : public engine::Component {
 public:
  static inline SpriteLoader* share = nullptr;
  std::shared_ptr<const engine::ui::UiAtlas> atlas;

  void Awake() override;
  void OnDestroy() override;
  std::optional<engine::ui::UiAtlas::Sprite> GetSprite(std::string_view name) const;
};
