#pragma once
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/Message.h"
#include "engine/gfx/Drawable.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Texture.h"

namespace engine::gfx {

// A named picture: a texture, or a rectangle of an atlas texture (uv x, y, width, height).
struct Sprite {
  std::string name;
  std::shared_ptr<Texture> texture;
  glm::vec4 uvRect{0, 0, 1, 1};
};

// Draws a sprite as a quad: facing the camera (Billboard), in the node's own x-y plane (World),
// or in screen pixels (Screen: node x, y are pixels from the bottom-left, size in pixels).
class SpriteRenderer : public Drawable {
 public:
  enum class Mode { Billboard, World, Screen };
  SpriteRenderer();
  // With its own material from the start, as SetMaterial would leave it: pooled copies are built
  // by the thousand, and the default material would only be thrown away.
  explicit SpriteRenderer(std::shared_ptr<Material> m);

  void SetSprite(const Sprite& s);
  const Sprite& sprite() const { return sprite_; }
  void SetColor(const Color& c);
  Color color() const { return color_; }
  Mode mode = Mode::Billboard;
  glm::vec2 size{1, 1};  // world units (pixels in Screen mode), times the node's scale
  const std::shared_ptr<Material>& material() const { return material_; }
  void SetMaterial(std::shared_ptr<Material> m);

  void Collect(const RenderView& view, DrawList& out) override;

 private:
  Sprite sprite_;
  Color color_{1, 1, 1, 1};
  std::shared_ptr<Material> material_;
};

}  // namespace engine::gfx
