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
  // Fraction along the line by length, for colour and width.
  along_.assign(std::max<size_t>(count, 1), 0.0f);
  for (size_t i = 1; i < count; ++i) along_[i] = along_[i - 1] + glm::length(At(i) - At(i - 1));
  // A thinned line needs at least a handful of drawn points, counted over the whole line; where
  // the whole line is too short to thin at a stride, so is each piece.
  whole_.from = 0;
  whole_.to = count > 0 ? count - 1 : 0;
  bool tooShort[kLevels] = {};
  for (int k = 1; k < kLevels; ++k) tooShort[k] = n < 2 || (whole_.to - whole_.from) / kStrides[k] < 6;
  MeasurePiece(whole_, tooShort);
  for (bool& b : whole_.built) b = false;
  BuildRibbon(1, whole_.from, whole_.to, *whole_.mesh[0]);
  whole_.built[0] = true;
  pieces_.clear();
  if (n < 2 || count - 1 <= kPiecePoints) return;
  for (size_t from = 0; from < count - 1; from += kPiecePoints) {
    Piece& p = pieces_.emplace_back();
    p.from = from;
    p.to = std::min(from + kPiecePoints, count - 1);
    MeasurePiece(p, tooShort);
  }
}

void LineRenderer::MeasurePiece(Piece& piece, const bool (&tooShort)[kLevels]) {
  const size_t n = points_.size();
  glm::vec3 lo(0.0f), hi(0.0f);
  for (size_t i = piece.from; i <= piece.to && n > 0; ++i) {
    lo = i == piece.from ? At(i) : glm::min(lo, At(i));
    hi = i == piece.from ? At(i) : glm::max(hi, At(i));
  }
  piece.centre = (lo + hi) * 0.5f;
  piece.radius = 0;
  for (size_t i = piece.from; i <= piece.to && n > 0; ++i) piece.radius = std::max(piece.radius, glm::length(At(i) - piece.centre));
  // The errors of the thinned levels are worked out when first asked for: a whole line drawn in
  // pieces never is, and a line seen near stops at the first levels.
  piece.error[0] = 0;
  piece.measured[0] = true;
  for (int k = 1; k < kLevels; ++k) {
    piece.measured[k] = tooShort[k];
    piece.error[k] = std::numeric_limits<float>::infinity();
  }
}

float LineRenderer::LevelError(Piece& piece, int k) {
  if (piece.measured[k]) return piece.error[k];
  // The farthest any point lies from the thinned line drawn through the kept points, each moved
  // as Straddle says. Straddle leaves each point's offset from its chord and place along it, so
  // the distance to the moved chord (taken at the same place: never less than the true one) needs
  // no second projection.
  const size_t stride = kStrides[k];
  Straddle(stride, piece.from, piece.to, moved_);
  float worst = 0;
  size_t j = 0, i = piece.from;
  for (size_t a = piece.from; a < piece.to; a += stride, ++j) {
    const size_t b = std::min(a + stride, piece.to);
    const glm::vec3 ma = moved_[j], mb = moved_[j + 1];
    worst = std::max(worst, glm::dot(ma, ma));
    for (++i; i < b; ++i) {
      const glm::vec4& f = foot_[i - piece.from];
      const glm::vec3 off = glm::vec3(f) - ma - (mb - ma) * f.w;
      worst = std::max(worst, glm::dot(off, off));
    }
  }
  worst = std::max(worst, glm::dot(moved_.back(), moved_.back()));
  piece.error[k] = std::sqrt(worst);
  piece.measured[k] = true;
  return piece.error[k];
}

glm::vec3 LineRenderer::Bulge(size_t a, size_t b, glm::vec4* feet) const {
  const glm::vec3 p = At(a), d = At(b) - p;
  const float len2 = glm::dot(d, d), inv = len2 > 0 ? 1.0f / len2 : 0.0f;
  glm::vec3 far(0.0f);
  float farthest = 0;
  for (size_t i = a + 1; i < b; ++i) {
    const glm::vec3 q = At(i) - p;
    const float u = std::clamp(glm::dot(q, d) * inv, 0.0f, 1.0f);
    const glm::vec3 off = q - d * u;
    if (feet) feet[i - a] = glm::vec4(off, u);
    if (const float l = glm::dot(off, off); l > farthest) {
      farthest = l;
      far = off;
    }
  }
  return far;
}

void LineRenderer::Straddle(size_t stride, size_t from, size_t to, std::vector<glm::vec3>& moved) {
  // A chord that skips points lies inside a curve by its bulge; moving each kept point out by
  // about half the bulges of its two chords puts the thinned line astride the curve, so it strays
  // half as far and a coarser level passes. At the piece's ends the chords beyond it, at the same
  // stride, count; an open line's ends have one chord.
  const size_t n = points_.size();
  const size_t last = loop ? n : n - 1;
  moved.clear();
  if (stride > 1) foot_.assign(to - from + 1, glm::vec4(0.0f));  // read by LevelError
  if (stride <= 1 || n < 3) {
    for (size_t a = from; a < to; a += stride) moved.emplace_back(0.0f);
    moved.emplace_back(0.0f);
    return;
  }
  auto& bulge = bulge_;  // of the chord before each kept point, and one past the end
  bulge.clear();
  if (from > 0) bulge.push_back(Bulge(from - std::min(stride, from), from, nullptr));
  else bulge.push_back(loop ? Bulge(last - std::min(stride, last - 1), last, nullptr) : glm::vec3(0.0f));
  for (size_t a = from; a < to; a += stride) bulge.push_back(Bulge(a, std::min(a + stride, to), foot_.data() + (a - from)));
  if (to < last) bulge.push_back(Bulge(to, std::min(to + stride, last), nullptr));
  else bulge.push_back(loop ? Bulge(0, std::min(stride, last), nullptr) : glm::vec3(0.0f));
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
  // Past a piece's ends its neighbours (or, round a loop, the other end) give the direction.
  const size_t before = from >= stride ? from - stride : (loop && from == 0 ? last - std::min(stride, last - 1) : 0);
  const size_t after = to == last ? (loop ? std::min(stride, last) : last) : std::min(to + stride, last);
  const float total = along_.back() > 0 ? along_.back() : 1.0f;
  const float w1 = endWidth < 0 ? startWidth : endWidth;
  verts.reserve(count * 2);
  idx.reserve((count - 1) * 6);
  Straddle(stride, from, to, moved_);
  const std::vector<glm::vec3>& moved = moved_;
  for (size_t j = 0; j < count; ++j) {
    const size_t i = keep[j];
    glm::vec3 t = At(j + 1 < count ? keep[j + 1] : after) - At(j > 0 ? keep[j - 1] : before);
    float f = along_[i] / total;
    float half = 0.5f * (startWidth + (w1 - startWidth) * f);
    glm::vec4 col = glm::mix(startColor.vec(), endColor.vec(), f);
    const glm::vec3 p = At(i) + moved[j];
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
  while (level + 1 < kLevels && LevelError(piece, level + 1) * pixelsPerUnit <= kMaxErrorPixels) ++level;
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
