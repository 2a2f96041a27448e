/*
 * Keeps sprites by name and converts pixel rectangles of an atlas into uv rectangles; adding a
 * name again replaces the earlier sprite.
 */
#include "engine/gfx/SpriteAtlas.h"

#include "engine/gfx/TextureLibrary.h"

namespace engine::gfx {

// A texture that is null or has no size adds nothing, which also avoids dividing by zero. In a 256
// x 128 texture, x 64, y 32, w 64, h 32 gives uv 0.25, 0.5 and size 0.25, 0.25.
void SpriteAtlas::AddRect(const std::string& name, std::shared_ptr<Texture> texture, int x, int y, int w, int h) {
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return;
  const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
  // uv has v up: the rectangle's bottom edge is at (y + h) pixels from the top.
  Add({name, std::move(texture), {x / tw, 1.0f - (y + h) / th, w / tw, h / th}});
}

const Sprite* SpriteAtlas::Find(std::string_view name) const {
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : &it->second;
}

std::vector<std::string> SpriteAtlas::Names() const {
  std::vector<std::string> out;
  for (const auto& [k, v] : sprites_) out.push_back(k);
  return out;
}

SpriteAtlas SpriteAtlas::FromTextureLibrary() {
  SpriteAtlas a;
  auto& lib = TextureLibrary::Get();
  for (const char* n : {"Circle", "Ring", "Star", "Plus", "Minus", "Cross", "Check", "ArrowLeft", "ArrowRight"})
    a.Add({n, lib.icon(n), {0, 0, 1, 1}});
  a.Add({"Glow", lib.glow(), {0, 0, 1, 1}});
  a.Add({"Flare", lib.flare(), {0, 0, 1, 1}});
  a.Add({"StarDot", lib.starDot(), {0, 0, 1, 1}});
  return a;
}

}  // namespace engine::gfx
