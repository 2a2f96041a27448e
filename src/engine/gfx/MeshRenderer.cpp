/*
 * Adds at most one draw-list entry for the node's mesh, culled by its world-space bounding sphere
 * and swapped for a coarser one when small on screen.
 */
#include "engine/gfx/MeshRenderer.h"

#include <algorithm>

#include "engine/Node.h"

namespace engine::gfx {

void MeshRenderer::Collect(const RenderView& view, DrawList& out) {
  if (!mesh_ || !material_ || mesh_->empty()) return;
  const glm::mat4& m = node()->LocalToWorld();
  glm::vec3 c = glm::vec3(m * glm::vec4(mesh_->boundsCenter(), 1.0f));
  // The largest axis scale keeps the sphere around an unevenly scaled mesh: scales 1, 2, 1 turn
  // radius 0.5 into 1.
  float s = std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
  float r = mesh_->boundsRadius() * s;
  if (!view.SphereVisible(c, r)) return;
  float depth = view.Depth(c);
  Mesh* mesh = mesh_.get();
  // Depth beyond the radius is positive, so the division holds; nearer or orthographic views keep
  // the full mesh.
  if (!view.orthographic && depth > r)
    mesh = mesh->ForPixelRadius(r / depth * view.pixelsPerUnitAtDistanceOne);
  out.Add({mesh, material_.get(), m, depth, material_->renderQueue, false});
}

}  // namespace engine::gfx
