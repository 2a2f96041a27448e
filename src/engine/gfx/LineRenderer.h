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
// The ribbon is turned towards each camera on the GPU; its buffers are rebuilt only when the
// points or the settings change. Far away a long line is drawn through every 2nd, 4th, ... of
// its points, as long as no dropped point would stray a quarter pixel from the drawn line.
class LineRenderer : public Drawable {
 public:
  LineRenderer();

  void SetPositions(std::vector<glm::vec3> points) {
    points_ = std::move(points);
    dirty_ = true;
  }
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
  bool thinWhenFar = true;  // false: every point is drawn at any distance

  const std::shared_ptr<Material>& material() const { return material_; }
  void SetMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }

  void Collect(const RenderView& view, DrawList& out) override;
  // The ribbon's centre line with widths and sides (for tests): see the "Line" shader.
  const Mesh& ribbon() const { return *mesh_; }
  // The ribbon drawn for a line seen at this many pixels per unit of its own space (tests).
  const Mesh& RibbonAt(float pixelsPerUnit);

 private:
  std::vector<glm::vec3> points_;
  void Rebuild();
  void BuildRibbon(std::size_t stride, Mesh& out);
  std::vector<float> along_;
  // Thinned ribbons: level k keeps every 2^(k+1)-th point; built when first drawn.
  static constexpr int kThinLevels = 5;
  struct Thin {
    std::shared_ptr<Mesh> mesh;
    float error = 0;  // farthest a dropped point lies from the thinned line, in line units
    bool built = false;
  };
  Thin thin_[kThinLevels];
  bool dirty_ = true;
  // The settings the ribbon was built with.
  float builtStart_ = -1, builtEnd_ = -1;
  Color builtStartColor_, builtEndColor_;
  bool builtLoop_ = false;
  std::shared_ptr<Material> material_;
  std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine::gfx
