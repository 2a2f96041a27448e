#include "engine/gfx/LineRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Node.h"

namespace engine::gfx {

LineRenderer::LineRenderer() : material_(Material::Create("Line")) {
  whole_.mesh[0] = std::make_shared<Mesh>("Line");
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
  // A thinned line needs at least a handful of drawn points, counted over the whole line.
  whole_.from = 0;
  whole_.to = count > 0 ? count - 1 : 0;
  MeasurePiece(whole_, 6);
  for (bool& b : whole_.built) b = false;
  BuildRibbon(1, whole_.from, whole_.to, *whole_.mesh[0]);
  whole_.built[0] = true;
  pieces_.clear();
  if (n < 2 || count - 1 <= kPiecePoints) return;
  for (size_t from = 0; from < count - 1; from += kPiecePoints) {
    Piece& p = pieces_.emplace_back();
    p.from = from;
    p.to = std::min(from + kPiecePoints, count - 1);
    MeasurePiece(p, 0);
    // Where the whole line is too short to thin, so is each piece.
    for (int k = 1; k < kLevels; ++k)
      if (std::isinf(whole_.error[k])) p.error[k] = whole_.error[k];
  }
}

void LineRenderer::MeasurePiece(Piece& piece, size_t minSegments) {
  const size_t n = points_.size();
  auto at = [&](size_t i) -> const glm::vec3& { return points_[i % n]; };
  glm::vec3 lo(0.0f), hi(0.0f);
  for (size_t i = piece.from; i <= piece.to && n > 0; ++i) {
    lo = i == piece.from ? at(i) : glm::min(lo, at(i));
    hi = i == piece.from ? at(i) : glm::max(hi, at(i));
  }
  piece.centre = (lo + hi) * 0.5f;
  piece.radius = 0;
  for (size_t i = piece.from; i <= piece.to && n > 0; ++i) piece.radius = std::max(piece.radius, glm::length(at(i) - piece.centre));
  // The error of each level is the farthest any point lies from the thinned line drawn through
  // the kept points, each moved as Straddle says.
  piece.error[0] = 0;
  std::vector<glm::vec3> moved;
  for (int k = 1; k < kLevels; ++k) {
    piece.error[k] = std::numeric_limits<float>::infinity();
    const size_t stride = kStrides[k];
    if (n < 2 || (piece.to - piece.from) / stride < minSegments) continue;
    Straddle(stride, piece.from, piece.to, moved);
    float worst = 0;
    size_t j = 0;
    for (size_t a = piece.from; a < piece.to; a += stride, ++j) {
      const size_t b = std::min(a + stride, piece.to);
      const glm::vec3 p = at(a) + moved[j], d = at(b) + moved[j + 1] - p;
      const float len2 = glm::dot(d, d);
      for (size_t i = a; i <= b; ++i) {
        const glm::vec3 q = at(i) - p;
        const float u = len2 > 0 ? std::clamp(glm::dot(q, d) / len2, 0.0f, 1.0f) : 0.0f;
        worst = std::max(worst, glm::length(q - d * u));
      }
    }
    piece.error[k] = worst;
  }
}

glm::vec3 LineRenderer::Bulge(size_t a, size_t b) const {
  const size_t n = points_.size();
  auto at = [&](size_t i) -> const glm::vec3& { return points_[i % n]; };
  const glm::vec3 p = at(a), d = at(b) - p;
  const float len2 = glm::dot(d, d);
  glm::vec3 far(0.0f);
  float farthest = 0;
  for (size_t i = a + 1; i < b; ++i) {
    const glm::vec3 q = at(i) - p;
    const float u = len2 > 0 ? std::clamp(glm::dot(q, d) / len2, 0.0f, 1.0f) : 0.0f;
    const glm::vec3 off = q - d * u;
    if (const float l = glm::dot(off, off); l > farthest) {
      farthest = l;
      far = off;
    }
  }
  return far;
}

void LineRenderer::Straddle(size_t stride, size_t from, size_t to, std::vector<glm::vec3>& moved) const {
  // A chord that skips points lies inside a curve by its bulge; moving each kept point out by
  // about half the bulges of its two chords puts the thinned line astride the curve, so it strays
  // half as far and a coarser level passes. At the piece's ends the chords beyond it, at the same
  // stride, count; an open line's ends have one chord.
  const size_t n = points_.size();
  const size_t last = loop ? n : n - 1;
  moved.clear();
  if (stride <= 1 || n < 3) {
    for (size_t a = from; a < to; a += stride) moved.emplace_back(0.0f);
    moved.emplace_back(0.0f);
    return;
  }
  std::vector<glm::vec3> bulge;  // of the chord before each kept point, and one past the end
  if (from > 0) bulge.push_back(Bulge(from - std::min(stride, from), from));
  else bulge.push_back(loop ? Bulge(last - std::min(stride, last - 1), last) : glm::vec3(0.0f));
  for (size_t a = from; a < to; a += stride) bulge.push_back(Bulge(a, std::min(a + stride, to)));
  if (to < last) bulge.push_back(Bulge(to, std::min(to + stride, last)));
  else bulge.push_back(loop ? Bulge(0, std::min(stride, last)) : glm::vec3(0.0f));
  for (size_t j = 0; j + 1 < bulge.size(); ++j) moved.push_back(0.25f * (bulge[j] + bulge[j + 1]));
}

void LineRenderer::BuildRibbon(size_t stride, size_t from, size_t to, Mesh& out) {
  auto& verts = out.vertices();
  auto& idx = out.indices();
  verts.clear();
  idx.clear();
  const size_t n = points_.size();
  if (n < 2) {
    out.MarkChanged();
    return;
  }
  const size_t last = loop ? n : n - 1;  // index of the final point of the closed list
  std::vector<size_t> keep;
  for (size_t i = from; i < to; i += stride) keep.push_back(i);
  keep.push_back(to);
  const size_t count = keep.size();
  auto at = [&](size_t i) -> const glm::vec3& { return points_[i % n]; };
  // Past a piece's ends its neighbours (or, round a loop, the other end) give the direction.
  const size_t before = from >= stride ? from - stride : (loop && from == 0 ? last - std::min(stride, last - 1) : 0);
  const size_t after = to == last ? (loop ? std::min(stride, last) : last) : std::min(to + stride, last);
  const float total = along_.back() > 0 ? along_.back() : 1.0f;
  const float w1 = endWidth < 0 ? startWidth : endWidth;
  verts.reserve(count * 2);
  idx.reserve((count - 1) * 6);
  std::vector<glm::vec3> moved;
  Straddle(stride, from, to, moved);
  for (size_t j = 0; j < count; ++j) {
    const size_t i = keep[j];
    glm::vec3 t = at(j + 1 < count ? keep[j + 1] : after) - at(j > 0 ? keep[j - 1] : before);
    float f = along_[i] / total;
    float half = 0.5f * (startWidth + (w1 - startWidth) * f);
    glm::vec4 col = glm::mix(startColor.vec(), endColor.vec(), f);
    const glm::vec3 p = at(i) + moved[j];
    verts.push_back({p, t, {half, -1.0f}, col});
    verts.push_back({p, t, {half, 1.0f}, col});
  }
  for (uint32_t i = 0; i + 1 < count; ++i) {
    uint32_t a = i * 2;
    idx.insert(idx.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
  }
  out.MarkChanged();
}

Mesh& LineRenderer::PieceAt(Piece& piece, float pixelsPerUnit) {
  constexpr float kMaxErrorPixels = 0.25f;
  int level = 0;
  while (level + 1 < kLevels && piece.error[level + 1] * pixelsPerUnit <= kMaxErrorPixels) ++level;
  if (!piece.built[level]) {
    if (!piece.mesh[level]) piece.mesh[level] = std::make_shared<Mesh>("Line");
    BuildRibbon(kStrides[level], piece.from, piece.to, *piece.mesh[level]);
    piece.built[level] = true;
  }
  return *piece.mesh[level];
}

const Mesh& LineRenderer::RibbonAt(float pixelsPerUnit) {
  if (dirty_ || builtStart_ != startWidth || builtEnd_ != endWidth || !(builtStartColor_ == startColor) ||
      !(builtEndColor_ == endColor) || builtLoop_ != loop)
    Rebuild();
  return PieceAt(whole_, pixelsPerUnit);
}

void LineRenderer::Collect(const RenderView& view, DrawList& out) {
  if (points_.size() < 2 || !material_) return;
  RibbonAt(0);  // brings the full ribbon and its bounds up to date
  const Mesh& full = *whole_.mesh[0];
  const glm::mat4 model = useWorldSpace ? glm::mat4(1.0f) : node()->LocalToWorld();
  glm::vec3 c = glm::vec3(model * glm::vec4(full.boundsCenter(), 1.0f));
  const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                glm::length(glm::vec3(model[2]))});
  const float width = std::max(startWidth, endWidth);
  float r = full.boundsRadius() * scale + width;
  if (!view.SphereVisible(c, r)) return;
  // Every piece sorts with the line's own depth, as one line would.
  const float depth = view.Depth(c);
  const bool thin = thinWhenFar && !view.orthographic;
  auto add = [&](Piece& piece, const glm::vec3& centre, float radius) {
    // Seen at its nearest: a piece reaching close to (or behind) the camera keeps every point.
    const float near = view.Depth(centre) - radius;
    const float ppu = thin && near > 1e-3f ? view.pixelsPerUnitAtDistanceOne * scale / near : std::numeric_limits<float>::infinity();
    const Mesh* ribbon = &PieceAt(piece, ppu);
    out.Add({const_cast<Mesh*>(ribbon), material_.get(), model, depth, material_->renderQueue, false, true});
  };
  if (pieces_.empty() || !thin) {
    add(whole_, c, r);
    return;
  }
  for (Piece& p : pieces_) {
    const glm::vec3 pc = glm::vec3(model * glm::vec4(p.centre, 1.0f));
    const float pr = p.radius * scale + width;
    if (view.SphereVisible(pc, pr)) add(p, pc, pr);
  }
}

}  // namespace engine::gfx
