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
// points or the settings change. Far away a long line is drawn through every 2nd, 3rd, 4th, 5th,
// ... of its points, as long as no point would stray a quarter pixel from the drawn line (the
// steps between powers of two matter: a thin far ribbon costs the driver per triangle); the kept
// points move out a little, so that the drawn line lies astride a curve instead of inside it. A long
// line is drawn in pieces of a few dozen points: pieces out of view are not drawn, and each is
// thinned by its own distance, so an orbit passing the camera keeps every point only near it.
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
  bool thinWhenFar = true;  // false: the whole line, every point, at any distance

  const std::shared_ptr<Material>& material() const { return material_; }
  void SetMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }

  void Collect(const RenderView& view, DrawList& out) override;
  // The ribbon's centre line with widths and sides (for tests): see the "Line" shader.
  const Mesh& ribbon() const { return *whole_.mesh[0]; }
  // The ribbon drawn for a line seen at this many pixels per unit of its own space (tests).
  const Mesh& RibbonAt(float pixelsPerUnit);

 private:
  // Thinned ribbons: level k keeps every kStrides[k]-th point of a piece, counted from its start,
  // and always its end; built when first drawn.
  static constexpr int kLevels = 16;
  static constexpr std::size_t kStrides[kLevels] = {1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 14, 16, 20, 24, 28, 32};
  static constexpr std::size_t kPiecePoints = 32;
  struct Piece {
    std::size_t from = 0, to = 0;  // indices into the closed point list; `to` starts the next one
    glm::vec3 centre{0.0f};
    float radius = 0;
    // Farthest a point lies from the thinned line, in line units (infinite: not allowed), once
    // measured.
    float error[kLevels] = {};
    bool measured[kLevels] = {};
    std::shared_ptr<Mesh> mesh[kLevels];
    bool built[kLevels] = {};
  };
  std::vector<glm::vec3> points_;
  void Rebuild();
  // The piece's centre line from `from` to `to` through every stride-th point from `from`.
  void BuildRibbon(std::size_t stride, std::size_t from, std::size_t to, Mesh& out);
  void MeasurePiece(Piece& piece, const bool (&tooShort)[kLevels]);
  float LevelError(Piece& piece, int level);
  // A point of the closed list (index n is point 0 again).
  const glm::vec3& At(std::size_t i) const { return points_[i < points_.size() ? i : i - points_.size()]; }
  // The farthest skipped point's offset from the chord from point a to point b (a < b, indices
  // into the closed list); with feet, each skipped point's offset and place along the chord,
  // from feet[1] on.
  glm::vec3 Bulge(std::size_t a, std::size_t b, glm::vec4* feet) const;
  // How far each point kept at this stride moves: see the .cpp.
  void Straddle(std::size_t stride, std::size_t from, std::size_t to, std::vector<glm::vec3>& moved);
  std::vector<glm::vec3> moved_, bulge_;  // scratch of Straddle and its callers
  std::vector<glm::vec4> foot_;             // the piece's points' offsets from their chords
  Mesh& PieceAt(Piece& piece, float pixelsPerUnit);
  std::vector<float> along_;
  Piece whole_;
  std::vector<Piece> pieces_;  // empty when the whole line is one piece
  bool dirty_ = true;
  // The settings the ribbon was built with.
  float builtStart_ = -1, builtEnd_ = -1;
  Color builtStartColor_, builtEndColor_;
  bool builtLoop_ = false;
  std::shared_ptr<Material> material_;
};

}  // namespace engine::gfx
