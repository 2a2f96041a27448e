#pragma once
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Message.h"
#include "engine/gfx/Drawable.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Mesh.h"

namespace engine::gfx {

// A polyline drawn as a ribbon that faces the camera. Points are in world space unless
// useWorldSpace is false (then in the node's local space). Width goes from startWidth to
// endWidth and colour from startColor to endColor along the line. With 0 points it is hidden.
class LineRenderer : public Drawable {
 public:
  LineRenderer();

  void SetPositions(std::vector<glm::vec3> points) { points_ = std::move(points); }
  void SetPosition(int index, const glm::vec3& p);
  glm::vec3 GetPosition(int index) const;
  int positionCount() const { return static_cast<int>(points_.size()); }
  // Grows (with copies of the last point, or the origin) or shrinks the point list.
  void SetPositionCount(int n);
  const std::vector<glm::vec3>& positions() const { return points_; }

  float startWidth = 0.1f;
  float endWidth = -1;  // negative: same as startWidth
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 1};
  bool loop = false;
  bool useWorldSpace = true;

  const std::shared_ptr<Material>& material() const { return material_; }
  void SetMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }

  void Collect(const RenderView& view, DrawList& out) override;
  // The ribbon last built (for tests).
  const Mesh& ribbon() const { return *mesh_; }

 private:
  std::vector<glm::vec3> points_;
  std::vector<glm::vec3> scratch_;  // world points of this frame (kept to avoid reallocating)
  std::vector<float> along_;
  std::shared_ptr<Material> material_;
  std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine::gfx
