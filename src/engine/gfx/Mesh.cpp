/*
 * Keeps triangles in CPU vectors and copies them to GL buffers only when something is drawn. After
 * editing vertices or indices, MarkChanged must be called, as it marks both the GL copy and the
 * bounds as out of date; the draw methods then go through Upload, which creates or refreshes the
 * buffers and leaves the vertex array bound. CombineMeshes bakes several placed meshes into one
 * and repeats this for their coarser levels.
 */
#include "engine/gfx/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/gfx/GL.h"

namespace engine::gfx {

// GL names mean something only in the context that made them. After a context change the same
// numbers may belong to other objects, so they are deleted only while their own generation is
// current.
Mesh::~Mesh() {
  if (GlContext::alive && generation_ == GlContext::generation) {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (subsetIbo_) glDeleteBuffers(1, &subsetIbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
  }
}

void Mesh::MarkChanged() {
  dirty_ = true;
  // One counter serves all meshes, so two different meshes never share a version number given
  // here.
  static std::atomic<std::uint64_t> next{0};
  version_ = ++next;
  boundsStale_ = true;
}

// The sphere is centred on the bounding box, but its radius reaches only the farthest vertex, not
// the box corner. Points (0,1), (4,1), (2,0) and (2,2) in a plane give centre (2,1) and radius 2,
// where the corner would give about 2.24.
void Mesh::UpdateBounds() const {
  boundsStale_ = false;
  if (vertices_.empty()) {
    boundsCenter_ = glm::vec3(0);
    boundsRadius_ = 0;
    return;
  }
  glm::vec3 lo = vertices_[0].position, hi = lo;
  for (const auto& v : vertices_) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  boundsCenter_ = (lo + hi) * 0.5f;
  float r2 = 0;
  for (const auto& v : vertices_) {
    glm::vec3 d = v.position - boundsCenter_;
    r2 = std::max(r2, glm::dot(d, d));
  }
  boundsRadius_ = std::sqrt(r2);
}

void Mesh::Clear() {
  vertices_.clear();
  indices_.clear();
  MarkChanged();
}

// Only the geometry is carried over; the level of detail, the flags and the GL buffers are not.
std::shared_ptr<Mesh> Mesh::Copy(std::string name) const {
  auto m = std::make_shared<Mesh>(std::move(name));
  m->vertices_ = vertices_;
  m->indices_ = indices_;
  m->MarkChanged();
  return m;
}

void Mesh::Upload() {
  // Names from an earlier context are forgotten, not deleted. Zero capacities and dirty_ make the
  // code below allocate and fill new buffers.
  if (generation_ != GlContext::generation) {
    vao_ = vbo_ = ibo_ = subsetIbo_ = 0;
    vboCapacity_ = iboCapacity_ = 0;
    generation_ = GlContext::generation;
    dirty_ = true;
  }
  if (!vao_) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
  } else {
    glBindVertexArray(vao_);
    // The vertex array remembers its index buffer but not the GL_ARRAY_BUFFER binding, which the
    // vertex upload below needs.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  }
  if (!dirty_) return;
  dirty_ = false;
  const GLenum usage = streaming_ ? GL_STREAM_DRAW : GL_STATIC_DRAW;
  const std::size_t vbytes = vertices_.size() * sizeof(Vertex);
  const std::size_t ibytes = indices_.size() * sizeof(uint32_t);
  // Grow buffers geometrically so streaming meshes do not reallocate every frame.
  if (vbytes > vboCapacity_ || !streaming_) {
    // A streaming buffer of 1000 bytes asked for 1200 grows to 2000, and asked for 3000 grows to
    // 3000; smaller data later reuses it. Other meshes get the exact size at each change.
    vboCapacity_ = streaming_ ? std::max(vbytes, vboCapacity_ * 2) : vbytes;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity_), nullptr, usage);
  }
  if (vbytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), vertices_.data());
  if (ibytes > iboCapacity_ || !streaming_) {
    iboCapacity_ = streaming_ ? std::max(ibytes, iboCapacity_ * 2) : ibytes;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(iboCapacity_), nullptr, usage);
  }
  if (ibytes) glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), indices_.data());
}

void Mesh::Draw() {
  if (indices_.empty()) return;
  Upload();
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, nullptr);
}

void Mesh::DrawSubset(std::span<const uint32_t> indices) {
  if (indices.empty()) return;
  Upload();
  // This has to follow Upload, which zeroes a name left from an earlier context.
  if (!subsetIbo_) glGenBuffers(1, &subsetIbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, subsetIbo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()), indices.data(), GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
  // The vertex array keeps its own faces for whole draws.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
}

namespace {
std::shared_ptr<Mesh> Combine(std::span<const CombineInstance> pieces) {
  auto out = std::make_shared<Mesh>("CombinedMess");
  std::size_t nv = 0, ni = 0;
  bool any = false, twoSided = true, skipTiny = true;
  for (const auto& p : pieces) {
    if (!p.mesh) continue;
    const Mesh& m = *p.mesh;
    any = true;
    twoSided = twoSided && m.twoSided();
    skipTiny = skipTiny && m.skipTinyFaces();
    nv += m.vertexCount();
    ni += m.indices().size();
  }
  // Both flags start true and survive only if every piece has them; `any` turns them off when
  // there was no piece at all.
  out->SetTwoSided(any && twoSided);
  out->SetSkipTinyFaces(any && skipTiny);
  auto& verts = out->vertices();
  auto& idx = out->indices();
  verts.reserve(nv);
  idx.reserve(ni);
  for (const auto& p : pieces) {
    if (!p.mesh) continue;
    const Mesh& m = *p.mesh;
    // Indices shift by the vertices already added: after a first piece of 4 vertices, index 2 of
    // the second becomes 6.
    const auto base = static_cast<uint32_t>(verts.size());
    const glm::mat3 m3(p.transform);
    // A flattened piece (zero scale) has no inverse; its normals keep the plain rotation.
    const glm::mat3 normalMat = std::fabs(glm::determinant(m3)) > 1e-12f ? glm::transpose(glm::inverse(m3)) : m3;
    for (Vertex v : m.vertices()) {
      v.position = glm::vec3(p.transform * glm::vec4(v.position, 1.0f));
      glm::vec3 n = normalMat * v.normal;
      float len = glm::length(n);
      v.normal = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
      verts.push_back(v);
    }
    for (uint32_t i : m.indices()) idx.push_back(base + i);
  }
  out->MarkChanged();
  return out;
}
}  // namespace

void Mesh::DrawInstanced(int count, unsigned instances, std::size_t offset) {
  if (indices_.empty() || count <= 0) return;
  Upload();
  // Bound after Upload, which binds the mesh's own vertices to the same target;
  // glVertexAttribPointer takes whichever buffer is bound when it is called.
  glBindBuffer(GL_ARRAY_BUFFER, instances);
  constexpr GLsizei stride = 20 * sizeof(float);
  // Each instance is 20 floats, read as five vec4 in attributes 4 to 8; k = 2 starts 32 bytes into
  // the instance. Divisor 1 moves on once per instance instead of once per vertex.
  for (GLuint k = 0; k < 5; ++k) {
    glEnableVertexAttribArray(4 + k);
    glVertexAttribPointer(4 + k, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset + k * 4 * sizeof(float)));
    glVertexAttribDivisor(4 + k, 1);
  }
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, nullptr, count);
  // Plain draws of this mesh take one value for the whole draw again.
  for (GLuint k = 0; k < 5; ++k) {
    glVertexAttribDivisor(4 + k, 0);
    glDisableVertexAttribArray(4 + k);
  }
}

std::shared_ptr<Mesh> CombineMeshes(std::span<const CombineInstance> pieces) {
  auto out = Combine(pieces);
  std::vector<CombineInstance> coarse;
  float pixels = 0;
  for (const auto& p : pieces) {
    if (!p.mesh) continue;
    // One piece without a coarser level ends the chain for the whole merged mesh, so pieces with 2
    // and 3 further levels give 2.
    if (!p.mesh->lod()) return out;
    const glm::mat3 m3(p.transform);
    // With axis scales of 1, 3 and 2 the radius is multiplied by 3, so a stretched piece counts at
    // its longest axis.
    const float scale = std::max({glm::length(m3[0]), glm::length(m3[1]), glm::length(m3[2])});
    pixels = std::max(pixels, MergedLodPixels(p.mesh->lodPixels(), p.mesh->boundsRadius() * scale, out->boundsRadius()));
    coarse.push_back({p.mesh->lod().get(), p.transform});
  }
  // The empty check also ends the recursion when there are no pieces or all of them are null.
  if (!coarse.empty()) out->SetLod(CombineMeshes(coarse), pixels);
  return out;
}

}  // namespace engine::gfx
