#include "engine/gfx/LineRenderer.h"

#include <cmath>

#include "engine/Node.h"

namespace engine::gfx {

LineRenderer::LineRenderer() : material_(Material::Create("Line")), mesh_(std::make_shared<Mesh>("Line")) {
  mesh_->SetStreaming(true);
}

void LineRenderer::SetPosition(int index, const glm::vec3& p) {
  if (index >= 0 && index < positionCount()) points_[index] = p;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? points_[index] : glm::vec3(0);
}

void LineRenderer::SetPositionCount(int n) {
  n = std::max(0, n);
  points_.resize(static_cast<size_t>(n), points_.empty() ? glm::vec3(0) : points_.back());
}

void LineRenderer::Collect(const RenderView& view, DrawList& out) {
  const size_t n = points_.size();
  if (n < 2 || !material_) return;
  std::vector<glm::vec3>& p = scratch_;
  p.assign(points_.begin(), points_.end());
  if (!useWorldSpace) {
    const glm::mat4& m = node()->LocalToWorld();
    for (auto& q : p) q = glm::vec3(m * glm::vec4(q, 1.0f));
  }
  if (loop) p.push_back(p.front());
  const size_t count = p.size();
  // Fraction along the line by length, for colour and width.
  std::vector<float>& along = along_;
  along.assign(count, 0.0f);
  for (size_t i = 1; i < count; ++i) along[i] = along[i - 1] + glm::length(p[i] - p[i - 1]);
  float total = along.back() > 0 ? along.back() : 1.0f;
  const float w1 = endWidth < 0 ? startWidth : endWidth;
  auto& verts = mesh_->vertices();
  auto& idx = mesh_->indices();
  verts.clear();
  idx.clear();
  verts.reserve(count * 2);
  idx.reserve((count - 1) * 6);
  for (size_t i = 0; i < count; ++i) {
    glm::vec3 prev = p[i > 0 ? i - 1 : (loop ? count - 2 : 0)];
    glm::vec3 next = p[i + 1 < count ? i + 1 : (loop ? 1 : count - 1)];
    glm::vec3 t = next - prev;
    if (glm::dot(t, t) < 1e-12f) t = view.right;
    glm::vec3 toCam = view.orthographic ? -view.forward : view.position - p[i];
    glm::vec3 side = glm::cross(t, toCam);
    float sl = glm::length(side);
    side = sl > 1e-9f ? side / sl : view.up;
    float f = along[i] / total;
    float half = 0.5f * (startWidth + (w1 - startWidth) * f);
    glm::vec4 col = glm::mix(startColor.vec(), endColor.vec(), f);
    verts.push_back({p[i] - side * half, -view.forward, {f, 0}, col});
    verts.push_back({p[i] + side * half, -view.forward, {f, 1}, col});
  }
  for (uint32_t i = 0; i + 1 < count; ++i) {
    uint32_t a = i * 2;
    idx.insert(idx.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
  }
  mesh_->MarkChanged();
  if (!view.SphereVisible(mesh_->boundsCenter(), mesh_->boundsRadius())) return;
  out.Add({mesh_.get(), material_.get(), glm::mat4(1.0f), view.Depth(mesh_->boundsCenter()), material_->renderQueue, false});
}

}  // namespace engine::gfx
