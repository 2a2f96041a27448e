#include "engine/gfx/LineRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
  const size_t n = points_.size();
  const size_t count = loop ? n + 1 : n;
  auto at = [&](size_t i) -> const glm::vec3& { return points_[i % n]; };
  // Fraction along the line by length, for colour and width.
  along_.assign(std::max<size_t>(count, 1), 0.0f);
  for (size_t i = 1; i < count; ++i) along_[i] = along_[i - 1] + glm::length(at(i) - at(i - 1));
  BuildRibbon(1, *mesh_);
  // A thinned line needs at least a handful of drawn points; the error of each level is the
  // farthest any point lies from the chord that skips it.
  for (int k = 0; k < kThinLevels; ++k) {
    Thin& t = thin_[k];
    t.built = false;
    t.error = std::numeric_limits<float>::infinity();
    const size_t stride = size_t(2) << k;
    if (n < 2 || (count - 1) / stride < 6) continue;
    float worst = 0;
    for (size_t a = 0; a + 1 < count; a += stride) {
      const size_t b = std::min(a + stride, count - 1);
      const glm::vec3 p = at(a), d = at(b) - p;
      const float len2 = glm::dot(d, d);
      for (size_t i = a + 1; i < b; ++i) {
        const glm::vec3 q = at(i) - p;
        const float u = len2 > 0 ? std::clamp(glm::dot(q, d) / len2, 0.0f, 1.0f) : 0.0f;
        worst = std::max(worst, glm::length(q - d * u));
      }
    }
    t.error = worst;
  }
}

void LineRenderer::BuildRibbon(size_t stride, Mesh& out) {
  auto& verts = out.vertices();
  auto& idx = out.indices();
  verts.clear();
  idx.clear();
  const size_t n = points_.size();
  if (n < 2) {
    out.MarkChanged();
    return;
  }
  const size_t full = loop ? n + 1 : n;
  // The kept points: every stride-th, and always the last one.
  std::vector<size_t> keep;
  for (size_t i = 0; i < full; i += stride) keep.push_back(i);
  if (keep.back() != full - 1) keep.push_back(full - 1);
  const size_t count = keep.size();
  auto at = [&](size_t j) -> const glm::vec3& { return points_[keep[j] % n]; };
  const float total = along_.back() > 0 ? along_.back() : 1.0f;
  const float w1 = endWidth < 0 ? startWidth : endWidth;
  verts.reserve(count * 2);
  idx.reserve((count - 1) * 6);
  for (size_t j = 0; j < count; ++j) {
    glm::vec3 prev = j > 0 ? at(j - 1) : (loop ? at(count - 2) : at(0));
    glm::vec3 next = j + 1 < count ? at(j + 1) : (loop ? at(1) : at(count - 1));
    glm::vec3 t = next - prev;
    float f = along_[keep[j]] / total;
    float half = 0.5f * (startWidth + (w1 - startWidth) * f);
    glm::vec4 col = glm::mix(startColor.vec(), endColor.vec(), f);
    verts.push_back({at(j), t, {half, -1.0f}, col});
    verts.push_back({at(j), t, {half, 1.0f}, col});
  }
  for (uint32_t i = 0; i + 1 < count; ++i) {
    uint32_t a = i * 2;
    idx.insert(idx.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
  }
  out.MarkChanged();
}

const Mesh& LineRenderer::RibbonAt(float pixelsPerUnit) {
  if (dirty_ || builtStart_ != startWidth || builtEnd_ != endWidth || !(builtStartColor_ == startColor) ||
      !(builtEndColor_ == endColor) || builtLoop_ != loop)
    Rebuild();
  constexpr float kMaxErrorPixels = 0.25f;
  Mesh* best = mesh_.get();
  for (int k = 0; k < kThinLevels; ++k) {
    Thin& t = thin_[k];
    if (!(t.error * pixelsPerUnit <= kMaxErrorPixels)) break;
    if (!t.built) {
      if (!t.mesh) t.mesh = std::make_shared<Mesh>("Line");
      BuildRibbon(size_t(2) << k, *t.mesh);
      t.built = true;
    }
    best = t.mesh.get();
  }
  return *best;
}

void LineRenderer::Collect(const RenderView& view, DrawList& out) {
  if (points_.size() < 2 || !material_) return;
  RibbonAt(0);  // brings the full ribbon and its bounds up to date
  const glm::mat4 model = useWorldSpace ? glm::mat4(1.0f) : node()->LocalToWorld();
  glm::vec3 c = glm::vec3(model * glm::vec4(mesh_->boundsCenter(), 1.0f));
  const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                glm::length(glm::vec3(model[2]))});
  float r = mesh_->boundsRadius() * scale + std::max(startWidth, endWidth);
  if (!view.SphereVisible(c, r)) return;
  const float depth = view.Depth(c);
  // Seen at its nearest: a line reaching close to (or behind) the camera keeps every point.
  const Mesh* ribbon = mesh_.get();
  if (thinWhenFar && !view.orthographic && depth - r > 1e-3f) ribbon = &RibbonAt(view.pixelsPerUnitAtDistanceOne * scale / (depth - r));
  out.Add({const_cast<Mesh*>(ribbon), material_.get(), model, depth, material_->renderQueue, false, true});
}

}  // namespace engine::gfx
