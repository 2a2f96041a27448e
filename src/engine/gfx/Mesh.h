#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine::gfx {

struct Vertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0, 1, 0};
  glm::vec2 uv{0.0f};
  glm::vec4 color{1.0f};
};

// Triangles with positions, normals, texture coordinates and vertex colours. The CPU copy is
// the truth; the GPU buffers follow it lazily.
class Mesh {
 public:
  explicit Mesh(std::string name = "Mesh") : name_(std::move(name)) {}
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }

  std::vector<Vertex>& vertices() { return vertices_; }
  const std::vector<Vertex>& vertices() const { return vertices_; }
  std::vector<uint32_t>& indices() { return indices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  std::size_t vertexCount() const { return vertices_.size(); }
  std::size_t triangleCount() const { return indices_.size() / 3; }
  bool empty() const { return indices_.empty(); }

  // Call after changing vertices or indices: the bounds are worked out again when next asked
  // for, and an upload is scheduled.
  void MarkChanged();
  // A new number at every MarkChanged, never shared with another mesh (even one later made at
  // the same address): copies made from a mesh know when they are stale.
  std::uint64_t version() const { return version_; }
  void Clear();
  std::shared_ptr<Mesh> Copy(std::string name) const;

  // Bounding sphere in the mesh's own space. Worked out on demand: a mesh rebuilt every frame
  // and merged into a draw (particles) is never asked.
  const glm::vec3& boundsCenter() const {
    if (boundsStale_) UpdateBounds();
    return boundsCenter_;
  }
  float boundsRadius() const {
    if (boundsStale_) UpdateBounds();
    return boundsRadius_;
  }

  // A coarser stand-in drawn when the mesh covers fewer than `belowPixels` pixels of radius on
  // screen (spheres far away need not cost thousands of triangles).
  void SetLod(std::shared_ptr<Mesh> coarser, float belowPixels) {
    lod_ = std::move(coarser);
    lodPixels_ = belowPixels;
  }
  const std::shared_ptr<Mesh>& lod() const { return lod_; }
  float lodPixels() const { return lodPixels_; }
  // The mesh to draw at this on-screen radius in pixels.
  Mesh* ForPixelRadius(float pixels) {
    Mesh* m = this;
    while (m->lod_ && pixels < m->lodPixels_) m = m->lod_.get();
    return m;
  }

  // Binds the vertex array (uploading if needed) and draws every triangle. GL context required.
  void Draw();
  // Draws `count` copies; attributes 4..8 (model matrix columns, sun) come per copy from the
  // bound-to-be buffer `instances` at `offset`, 20 floats each.
  void DrawInstanced(int count, unsigned instances, std::size_t offset);
  // Streaming meshes (lines, particles) are re-uploaded every change with GL_STREAM_DRAW.
  void SetStreaming(bool s) { streaming_ = s; }
  // Faces drawn from both sides even by back-culling materials, lit by the side in view: one
  // triangle instead of a copy facing the other way (the driver pays per vertex and triangle).
  void SetTwoSided(bool t) { twoSided_ = t; }
  bool twoSided() const { return twoSided_; }
  // Faces that cover no pixel centre are left out before drawing: a far belt has thousands of
  // faces under a pixel, and the driver pays for each one even when it colours nothing.
  void SetSkipTinyFaces(bool s) { skipTinyFaces_ = s; }
  bool skipTinyFaces() const { return skipTinyFaces_; }
  // Draws only these faces (indices into the vertices). GL context required.
  void DrawSubset(std::span<const uint32_t> indices);

 private:
  void Upload();

  std::string name_;
  std::shared_ptr<Mesh> lod_;
  float lodPixels_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<uint32_t> indices_;
  void UpdateBounds() const;
  mutable glm::vec3 boundsCenter_{0.0f};
  mutable float boundsRadius_ = 0;
  mutable bool boundsStale_ = false;
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0, subsetIbo_ = 0;
  std::size_t vboCapacity_ = 0, iboCapacity_ = 0;
  int generation_ = -1;
  std::uint64_t version_ = 0;
  bool dirty_ = true;
  bool streaming_ = false;
  bool twoSided_ = false;
  bool skipTinyFaces_ = false;
};

// One piece of a merge: a mesh and the transform that places it.
struct CombineInstance {
  const Mesh* mesh = nullptr;
  glm::mat4 transform{1.0f};
};

// Merges the pieces, each moved by its transform (normals by the inverse transpose), into one
// new mesh named "CombinedMess". Pieces without a mesh are skipped; the merge is two-sided, or
// skips tiny faces, when every piece does. When every piece has a
// coarser stand-in, the merge gets one too, made of theirs, drawn once the pieces themselves
// would be below their stand-ins' size on screen.
std::shared_ptr<Mesh> CombineMeshes(std::span<const CombineInstance> pieces);
// The on-screen radius of a merge of `merged` radius at which a piece of `pieceRadius` (both in
// the merge's space) reaches `piecePixels`.
inline float MergedLodPixels(float piecePixels, float pieceRadius, float merged) {
  return pieceRadius > 0 ? piecePixels * merged / pieceRadius : 0.0f;
}

}  // namespace engine::gfx
