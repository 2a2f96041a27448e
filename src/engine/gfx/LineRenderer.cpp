#include "engine/gfx/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"

namespace engine::gfx {

LineRenderer::LineRenderer() : material_(Material::Create("Line")), mesh_(std::make_shared<Mesh>("Line")) {
}

void LineRenderer::SetPosition(int index, const glm::vec3& p) {
  if (index >= 0 && index < positionCount()) {
    points_[index] = p;
    dirty_ = true;
  }
}

glm::vec3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? points_[index] : glm::vec3(0);
}

void LineRenderer::SetPositionCount(int n) {
  n = std::max(0, n);
  points_.resize(static_cast<size_t>(n), points_.empty() ? glm::vec3(0) : points_.back());
  dirty_ = true;
}

void LineRenderer::Rebuild() {
  dirty_ = false;
  builtStart_ = startWidth;
  builtEnd_ = endWidth;
  builtStartColor_ = startColor;
  builtEndColor_ = endColor;
  builtLoop_ = loop;
  auto& verts = mesh_->vertices();
  auto& idx = mesh_->indices();
  verts.clear();
  idx.clear();
  const size_t n = points_.size();
  if (n < 2) {
    mesh_->MarkChanged();
    return;
  }
  const size_t count = loop ? n + 1 : n;
  auto at = [&](size_t i) -> const glm::vec3& { return points_[i % n]; };
  // Fraction along the line by length, for colour and width.
  along_.assign(count, 0.0f);
  for (size_t i = 1; i < count; ++i) along_[i] = along_[i - 1] + glm::length(at(i) - at(i - 1));
  const float total = along_.back() > 0 ? along_.back() : 1.0f;
  const float w1 = endWidth < 0 ? startWidth : endWidth;
  verts.reserve(count * 2);
  idx.reserve((count - 1) * 6);
  for (size_t i = 0; i < count; ++i) {
    glm::vec3 prev = i > 0 ? at(i - 1) : (loop ? at(n - 1) : at(0));
    glm::vec3 next = i + 1 < count ? at(i + 1) : (loop ? at(1) : at(n - 1));
    glm::vec3 t = next - prev;
    float f = along_[i] / total;
    float half = 0.5f * (startWidth + (w1 - startWidth) * f);
    glm::vec4 col = glm::mix(startColor.vec(), endColor.vec(), f);
    verts.push_back({at(i), t, {half, -1.0f}, col});
    verts.push_back({at(i), t, {half, 1.0f}, col});
  }
  for (uint32_t i = 0; i + 1 < count; ++i) {
    uint32_t a = i * 2;
    idx.insert(idx.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
  }
  mesh_->MarkChanged();
}

void LineRenderer::Collect(const RenderView& view, DrawList& out) {
  if (points_.size() < 2 || !material_) return;
  if (dirty_ || builtStart_ != startWidth || builtEnd_ != endWidth || !(builtStartColor_ == startColor) ||
      !(builtEndColor_ == endColor) || builtLoop_ != loop)
    Rebuild();
  const glm::mat4 model = useWorldSpace ? glm::mat4(1.0f) : node()->LocalToWorld();
  glm::vec3 c = glm::vec3(model * glm::vec4(mesh_->boundsCenter(), 1.0f));
  float r = mesh_->boundsRadius() * std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                              glm::length(glm::vec3(model[2]))}) +
            std::max(startWidth, endWidth);
  if (!view.SphereVisible(c, r)) return;
  out.Add({mesh_.get(), material_.get(), model, view.Depth(c), material_->renderQueue, false});
}

}  // namespace engine::gfx
