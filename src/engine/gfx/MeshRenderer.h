#pragma once
#include <memory>

#include "engine/gfx/Drawable.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Mesh.h"

namespace engine::gfx {

// Draws a mesh with a material at its node's transform. Hidden when the component is disabled,
// the node is inactive, or the camera's layer mask leaves out the node's layer.
class MeshRenderer : public Drawable {
 public:
  MeshRenderer() = default;
  MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
      : mesh_(std::move(mesh)), material_(std::move(material)) {}

  const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); }
  // The material of this renderer (changing its properties changes only what uses it).
  const std::shared_ptr<Material>& material() const { return material_; }
  void SetMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }

  void Collect(const RenderView& view, DrawList& out) override;

 private:
  std::shared_ptr<Mesh> mesh_;
  std::shared_ptr<Material> material_;
};

}  // namespace engine::gfx
