/*
 * Paints named white shapes into one RGBA sheet and finds them again by name. A shape is a
 * function giving the signed distance to its outline; the constructor samples it at the pixel
 * centres of the shape's cell and turns the distance into alpha. The place in the shape list
 * becomes the cell number, from which Find works out the uv rectangle and AlphaAt the pixel. After
 * construction the sheet is only read.
 */
#include "engine/ui/UiAtlas.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/glm.hpp>

namespace engine::ui {

namespace {

using Shape = std::function<float(glm::vec2)>;  // signed distance in cell units (-1..1 box), < 0 inside

// Outside the box the first term is the distance to the nearest side or corner and the second is
// 0; inside, the first is 0 and the second is the negative depth below the nearest side.
float Box(glm::vec2 p, glm::vec2 half) {
  glm::vec2 d = glm::abs(p) - half;
  return glm::length(glm::max(d, glm::vec2(0))) + std::min(std::max(d.x, d.y), 0.0f);
}
// Projects p onto the line and clamps to the ends. The ends must differ, or the division is by
// zero. Subtracting a radius from the result, as the shapes below do, makes a stroke with round
// ends.
float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  glm::vec2 pa = p - a, ba = b - a;
  float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h);
}
float Star(glm::vec2 p, float outer, float inner) {
  // Distance to a five-pointed star polygon, by the edges of its ten corners.
  const float pi = 3.14159265f;
  glm::vec2 pts[10];
  // Corners lie 36 degrees apart, starting at the top, and alternate between the outer and inner
  // radius.
  for (int i = 0; i < 10; ++i) {
    float a = pi / 2 + i * pi / 5;
    float r = (i % 2 == 0) ? outer : inner;
    pts[i] = {std::cos(a) * r, std::sin(a) * r};
  }
  float d = 1e9f;
  bool inside = false;
  for (int i = 0, j = 9; i < 10; j = i++) {
    d = std::min(d, Segment(p, pts[j], pts[i]));
    // Even-odd test: each edge that a ray from p towards larger x crosses flips the flag. The
    // first condition also rules out horizontal edges, so the divisor is not zero.
    if (((pts[i].y > p.y) != (pts[j].y > p.y)) &&
        (p.x < (pts[j].x - pts[i].x) * (p.y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x))
      inside = !inside;
  }
  return inside ? -d : d;
}

}  // namespace

std::shared_ptr<const UiAtlas> UiAtlas::Shared() {
  // A local static is initialised once, even when several threads make the first call together.
  static const auto shared = std::make_shared<const UiAtlas>();
  return shared;
}

// The 8 by 2 sheet has 16 cells and the list fills them all: one more shape needs a larger kRows,
// or its pixels would land past the end of the buffer.
UiAtlas::UiAtlas() : pixels_(static_cast<std::size_t>(width()) * height() * 4, 0) {
  // Shapes in a -1..1 cell, y up. Soft edge one pixel wide.
  std::vector<std::pair<std::string, Shape>> shapes = {
      {"white", [](glm::vec2) { return -1.0f; }},
      {"circle", [](glm::vec2 p) { return glm::length(p) - 0.9f; }},
      {"glow", [](glm::vec2) { return 0.0f; }},  // filled below as a radial falloff
      {"ring", [](glm::vec2 p) { return std::abs(glm::length(p) - 0.75f) - 0.12f; }},
      {"star", [](glm::vec2 p) { return Star(p, 0.92f, 0.4f); }},
      {"arrow", [](glm::vec2 p) {
         return std::min(Segment(p, {-0.3f, 0.6f}, {0.3f, 0.0f}), Segment(p, {0.3f, 0.0f}, {-0.3f, -0.6f})) - 0.13f;
       }},
      {"check", [](glm::vec2 p) {
         return std::min(Segment(p, {-0.6f, 0.0f}, {-0.15f, -0.45f}), Segment(p, {-0.15f, -0.45f}, {0.65f, 0.5f})) - 0.13f;
       }},
      {"plus", [](glm::vec2 p) { return std::min(Box(p, {0.7f, 0.13f}), Box(p, {0.13f, 0.7f})); }},
      {"minus", [](glm::vec2 p) { return Box(p, {0.7f, 0.13f}); }},
      {"cross", [](glm::vec2 p) {
         return std::min(Segment(p, {-0.55f, -0.55f}, {0.55f, 0.55f}), Segment(p, {-0.55f, 0.55f}, {0.55f, -0.55f})) - 0.13f;
       }},
      {"lock", [](glm::vec2 p) {
         float body = Box(p - glm::vec2(0, -0.3f), {0.6f, 0.42f}) - 0.06f;
         // Below y = 0.2 the clamped height is 0, so the arch of radius 0.36 runs on downwards as
         // two straight bars.
         float shackle = std::abs(glm::length(glm::vec2(p.x, std::max(p.y - 0.2f, 0.0f))) - 0.36f) - 0.1f;
         if (p.y < 0.1f) shackle = std::max(shackle, std::abs(std::abs(p.x) - 0.36f) - 0.1f);
         return std::min(body, shackle);
       }},
      {"planet", [](glm::vec2 p) {
         float ball = glm::length(p) - 0.5f;
         // Tilts the point and stretches its height 3.2 times, so that a round ring in q appears
         // as a flat, slanted ellipse.
         glm::vec2 q{p.x * 0.95f + p.y * 0.3f, (p.y * 0.95f - p.x * 0.3f) * 3.2f};
         float ring = std::abs(glm::length(q) - 0.82f) - 0.12f;
         if (q.y > 0 && ball < 0.08f) ring = 1;  // the ring passes behind the ball
         return std::min(ball, ring);
       }},
      {"coin", [](glm::vec2 p) {
         float disc = glm::length(p) - 0.85f;
         float inner = std::abs(glm::length(p) - 0.6f) - 0.06f;
         // The maximum with a negated distance cuts that shape out, here a circular groove; the
         // door, lens and gear hole below work the same way.
         return std::max(disc, -inner);
       }},
      {"home", [](glm::vec2 p) {
         float roof = std::max(std::abs(p.x) * 0.9f + p.y - 0.75f, -p.y + 0.05f);
         float walls = Box(p - glm::vec2(0, -0.35f), {0.5f, 0.4f});
         float door = Box(p - glm::vec2(0, -0.5f), {0.14f, 0.26f});
         return std::max(std::min(roof, walls), -door);
       }},
      {"camera", [](glm::vec2 p) {
         float body = Box(p - glm::vec2(0, -0.08f), {0.8f, 0.5f}) - 0.08f;
         float top = Box(p - glm::vec2(0, 0.5f), {0.3f, 0.12f});
         float lens = std::abs(glm::length(p - glm::vec2(0, -0.08f)) - 0.27f) - 0.08f;
         return std::max(std::min(body, top), -lens);
       }},
      {"gear", [](glm::vec2 p) {
         float a = std::atan2(p.y, p.x);
         float r = glm::length(p);
         // Eight teeth: the outer radius jumps between 0.86 and 0.678 as cos(8a) passes 0.2.
         float teeth = 0.72f + 0.14f * (std::cos(a * 8) > 0.2f ? 1.0f : -0.3f);
         return std::max(r - teeth, -(r - 0.28f));
       }},
  };
  const float px = 2.0f / kCell;  // one pixel in cell units
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    int cx = static_cast<int>(i % kColumns) * kCell, cy = static_cast<int>(i / kColumns) * kCell;
    cells_[shapes[i].first] = static_cast<int>(i);
    for (int y = 0; y < kCell; ++y)
      for (int x = 0; x < kCell; ++x) {
        // Row 0 is the top of the cell while y points up: pixel (0, 0) samples (-0.984, 0.984).
        glm::vec2 p{(x + 0.5f) * px - 1.0f, 1.0f - (y + 0.5f) * px};
        float a;
        if (shapes[i].first == "glow") {
          float r = glm::length(p);
          a = std::pow(std::clamp(1.0f - r, 0.0f, 1.0f), 2.0f);
        } else if (shapes[i].first == "white") {
          a = 1;
        } else {
          // Distance in pixels becomes coverage: 0.5 on the outline, 1 from half a pixel inside, 0
          // from half a pixel outside.
          a = std::clamp(0.5f - shapes[i].second(p) / px, 0.0f, 1.0f);
        }
        std::uint8_t* o = &pixels_[(static_cast<std::size_t>(cy + y) * width() + cx + x) * 4];
        o[0] = o[1] = o[2] = 255;
        o[3] = static_cast<std::uint8_t>(std::lround(a * 255));
      }
  }
}

std::optional<UiAtlas::Sprite> UiAtlas::Find(std::string_view name) const {
  auto it = cells_.find(name);
  if (it == cells_.end()) return std::nullopt;
  // Cell 9, "cross", is in column 9 % 8 = 1 and row 9 / 8 = 1, so u runs from 64.5/512 to
  // 127.5/512 and v from 64.5/128 to 127.5/128.
  int i = it->second;
  float w = static_cast<float>(width()), h = static_cast<float>(height());
  // Half a texel in, so that bilinear sampling never reaches the neighbouring cell.
  glm::vec2 uv0{((i % kColumns) * kCell + 0.5f) / w, ((i / kColumns) * kCell + 0.5f) / h};
  glm::vec2 uv1{((i % kColumns + 1) * kCell - 0.5f) / w, ((i / kColumns + 1) * kCell - 0.5f) / h};
  return Sprite{uv0, uv1};
}

std::vector<std::string> UiAtlas::Names() const {
  std::vector<std::string> out;
  // The map yields the names in sorted order, not in the order of the cells.
  for (const auto& [n, i] : cells_) out.push_back(n);
  return out;
}

std::uint8_t UiAtlas::AlphaAt(std::string_view name, int x, int y) const {
  auto it = cells_.find(name);
  // Coordinates outside the cell give 0 as well, since they would otherwise read a neighbouring
  // sprite or leave the buffer.
  if (it == cells_.end() || x < 0 || y < 0 || x >= kCell || y >= kCell) return 0;
  int i = it->second;
  int cx = (i % kColumns) * kCell, cy = (i / kColumns) * kCell;
  return pixels_[(static_cast<std::size_t>(cy + y) * width() + cx + x) * 4 + 3];
}

}  // namespace engine::ui
