/*
 * Turns a node and its sprite into one quad in the draw list. The setters keep the sprite and
 * colour here and also write them into the material, so a shared material shows the last values
 * set. Collect() then reads the node's transform, builds the model matrix for the mode and adds
 * the item.
 */
#include "engine/gfx/SpriteRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Node.h"
#include "engine/gfx/MeshFactory.h"
#include "engine/gfx/Shader.h"

namespace engine::gfx {

SpriteRenderer::SpriteRenderer() : material_(Material::Create("Sprite")) {}

SpriteRenderer::SpriteRenderer(std::shared_ptr<Material> m) { SetMaterial(std::move(m)); }

void SpriteRenderer::SetSprite(const Sprite& s) {
  sprite_ = s;
  static const int mainTex = PropertyToId("_MainTex");
  if (material_) material_->SetTexture(mainTex, s.texture, {s.uvRect.z, s.uvRect.w}, {s.uvRect.x, s.uvRect.y});
}

void SpriteRenderer::SetColor(const Color& c) {
  color_ = c;
  if (material_) material_->SetColor(c);
}

// A new material knows nothing of the current sprite and colour, so both are written into it
// again.
void SpriteRenderer::SetMaterial(std::shared_ptr<Material> m) {
  material_ = std::move(m);
  if (material_) {
    SetSprite(sprite_);
    SetColor(color_);
  }
}

void SpriteRenderer::Collect(const RenderView& view, DrawList& out) {
  if (!material_ || !sprite_.texture) return;
  static const std::shared_ptr<Mesh> quad = MeshFactory::Quad(1.0f);
  const glm::vec3 pos = node()->Position();
  const glm::vec3 scale = node()->LossyScale();
  glm::vec2 sz = size * glm::vec2(scale.x, scale.y);
  glm::mat4 model;
  switch (mode) {
    case Mode::Billboard:
      model = glm::translate(glm::mat4(1.0f), pos) * glm::mat4_cast(view.rotation) *
              glm::scale(glm::mat4(1.0f), glm::vec3(sz, 1.0f));
      break;
    case Mode::World:
      model = node()->LocalToWorld() * glm::scale(glm::mat4(1.0f), glm::vec3(size, 1.0f));
      break;
    case Mode::Screen:
      // Pixel space; the renderer draws these with a pixel projection. The quad faces -z, which
      // the pixel projection sees from the front.
      model = glm::translate(glm::mat4(1.0f), glm::vec3(pos.x, pos.y, 0)) *
              glm::scale(glm::mat4(1.0f), glm::vec3(sz, 1.0f));
      // Screen items skip the visibility test and carry the node's z as their depth instead of a
      // view depth.
      out.Add({quad.get(), material_.get(), model, pos.z, material_->renderQueue, true});
      return;
  }
  // 0.71 is just over half the diagonal of a unit square (0.7071), so the sphere encloses the
  // quad: a 2 x 1 sprite gets 1.42 against a true 1.12.
  float r = 0.71f * std::max(sz.x, sz.y);
  if (!view.SphereVisible(pos, r)) return;
  out.Add({quad.get(), material_.get(), model, view.Depth(pos), material_->renderQueue, false});
}

}  // namespace engine::gfx
