#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gfx/SpriteRenderer.h"

namespace engine::gfx {

// Named sprites: whole textures or rectangles of one atlas texture.
class SpriteAtlas {
 public:
  void Add(const Sprite& s) { sprites_[s.name] = s; }
  // Adds a sprite for a rectangle of `texture` given in pixels (x, y from the top-left).
  void AddRect(const std::string& name, std::shared_ptr<Texture> texture, int x, int y, int w, int h);
  // nullptr when there is no sprite of that name.
  const Sprite* Find(std::string_view name) const;
  std::vector<std::string> Names() const;

  // The game's own sprites from the texture library: icons, "Glow", "Flare", "StarDot".
  static SpriteAtlas FromTextureLibrary();

 private:
  std::map<std::string, Sprite, std::less<>> sprites_;
};

}  // namespace engine::gfx
