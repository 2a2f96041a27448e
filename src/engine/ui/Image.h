#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/ui/Widget.h"

namespace engine::gfx {
class Texture;
}

namespace engine::ui {

// A sprite: a cell of the toolkit's procedural atlas by name, or a texture (a graphics-layer
// texture or a bare GL texture name) with a uv rectangle; tinted by Widget::color.
class Image : public Widget {
 public:
  Image() { size = {100, 100}; }
  explicit Image(std::string sprite) : Image() { this->sprite = std::move(sprite); }

  std::string sprite = "white";
  std::shared_ptr<gfx::Texture> texture;
  std::uint32_t glTexture = 0;
  // The part of the picture shown: top-left and bottom-right, v counted down from the top row.
  glm::vec2 uv0{0, 0}, uv1{1, 1};
  float rounding = 0;
  bool flipX = false;

  void SetTexture(std::shared_ptr<gfx::Texture> t, glm::vec2 uvMin = {0, 0}, glm::vec2 uvMax = {1, 1});
  void SetGlTexture(std::uint32_t id, glm::vec2 uvMin = {0, 0}, glm::vec2 uvMax = {1, 1});
  void SetSprite(std::string name);

  void OnGui(UiSystem& ui) override;
};

}  // namespace engine::ui
