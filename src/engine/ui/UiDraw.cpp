#include "engine/ui/UiDraw.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <imgui.h>
#include <imgui_internal.h>

namespace engine::ui {

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Color Lerp(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

unsigned ToU32(Color c) {
  // Rounds half away from zero like lround, without its cost (every vertex of every widget comes
  // through here): x + 0.5 is exact in double for 0 <= x <= 255. NaN counts as 0.
  auto b = [](float v) {
    const float x = (v > 0.0f ? std::min(v, 1.0f) : 0.0f) * 255.0f;
    return static_cast<unsigned>(static_cast<double>(x) + 0.5);
  };
  return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a));
}

void FillRoundedGradient(ImDrawList* dl, glm::vec2 min, glm::vec2 max, Color top, Color bottom, float rounding) {
  if (max.x <= min.x || max.y <= min.y) return;
  int start = dl->VtxBuffer.Size;
  dl->AddRectFilled({min.x, min.y}, {max.x, max.y}, IM_COL32_WHITE, rounding);
  int end = dl->VtxBuffer.Size;
  // Gradient by vertex colour, then each vertex's alpha from the gradient as well.
  for (int i = start; i < end; ++i) {
    ImDrawVert& v = dl->VtxBuffer[i];
    float t = std::clamp((v.pos.y - min.y) / (max.y - min.y), 0.0f, 1.0f);
    Color c = Lerp(top, bottom, t);
    unsigned a = (v.col >> IM_COL32_A_SHIFT) & 0xFF;  // anti-aliased fringe vertices have alpha 0
    c.a *= a / 255.0f;
    v.col = ToU32(c);
  }
}

void DrawShadow(ImDrawList* dl, glm::vec2 min, glm::vec2 max, float rounding, float alpha, float spread) {
  if (alpha <= 0) return;
  // Rings around the edge only: the body covers the middle, so filling it would be overdraw
  // (which software renderers and small GPUs pay for on every panel).
  const int layers = 4;
  const float step = spread / layers;
  for (int i = 1; i <= layers; ++i) {
    float g = step * (i - 0.5f);
    float a = alpha * 0.55f * (1.0f - (i - 1.0f) / layers);
    dl->AddRect({min.x - g * 0.5f, min.y + g * 0.3f}, {max.x + g * 0.5f, max.y + g}, ToU32({0, 0, 0.02f, a * 0.5f}),
                rounding + g, 0, step + 1.0f);
  }
}

namespace {

void DrawBodyShapes(ImDrawList* dl, glm::vec2 min, glm::vec2 max, Color top, Color bottom, Color border, float rounding,
                    float shadowAlpha, float glossAmount) {
  rounding = std::min(rounding, std::min(max.x - min.x, max.y - min.y) * 0.5f);
  DrawShadow(dl, min, max, rounding, shadowAlpha);
  FillRoundedGradient(dl, min, max, top, bottom, rounding);
  // Gloss: a faint light band on the upper half, fading out downwards.
  if (glossAmount > 0) {
    float h = (max.y - min.y) * 0.48f;
    Color gloss{1, 1, 1, 0.16f * glossAmount * std::min(top.a, 1.0f)};
    FillRoundedGradient(dl, {min.x + 3, min.y + 3}, {max.x - 3, min.y + h}, gloss, {1, 1, 1, 0.0f}, std::max(0.0f, rounding - 3));
  }
  if (border.a > 0)
    dl->AddRect({min.x, min.y}, {max.x, max.y}, ToU32(border), rounding, 0, 2.5f);
}

// The shadowed, rounded bodies of buttons and panels are the dearest shapes on screen and mostly
// stand still from frame to frame: the triangles made for the last few are kept and copied in
// again when the same body is asked for (everything that shapes them is in the key).
struct BodyKey {
  const void* shared;  // the context's drawing data: arc tables, white pixel
  float v[25];
  int flags;
};

struct BodyShapes {
  BodyKey key;
  std::vector<ImDrawVert> vertices;
  std::vector<ImDrawIdx> indices;  // from the body's first vertex
};

bool SameKey(const BodyKey& a, const BodyKey& b) { return std::memcmp(&a, &b, sizeof(BodyKey)) == 0; }

constexpr std::size_t kKeptBodies = 48;

}  // namespace

void DrawBody(ImDrawList* dl, glm::vec2 min, glm::vec2 max, Color top, Color bottom, Color border, float rounding,
              float shadowAlpha, float glossAmount) {
  static std::vector<BodyShapes> kept;
  static std::size_t nextSlot = 0;
  BodyKey key;
  std::memset(&key, 0, sizeof key);  // padding too: keys are compared byte for byte
  const ImDrawListSharedData* shared = dl->_Data;
  key.shared = shared;
  const float v[25] = {min.x, min.y, max.x, max.y, top.r, top.g, top.b, top.a, bottom.r, bottom.g, bottom.b, bottom.a,
                       border.r, border.g, border.b, border.a, rounding, shadowAlpha, glossAmount,
                       shared ? shared->TexUvWhitePixel.x : 0.0f, shared ? shared->TexUvWhitePixel.y : 0.0f,
                       shared ? shared->CircleSegmentMaxError : 0.0f, shared ? shared->CurveTessellationTol : 0.0f,
                       dl->_FringeScale, 0.0f};
  std::memcpy(key.v, v, sizeof v);
  key.flags = dl->Flags;
  for (const BodyShapes& b : kept) {
    if (!SameKey(b.key, key)) continue;
    const int nv = static_cast<int>(b.vertices.size()), ni = static_cast<int>(b.indices.size());
    dl->PrimReserve(ni, nv);
    const ImDrawIdx base = static_cast<ImDrawIdx>(dl->_VtxCurrentIdx);
    std::memcpy(dl->_VtxWritePtr, b.vertices.data(), sizeof(ImDrawVert) * b.vertices.size());
    for (int i = 0; i < ni; ++i) dl->_IdxWritePtr[i] = static_cast<ImDrawIdx>(base + b.indices[i]);
    dl->_VtxWritePtr += nv;
    dl->_IdxWritePtr += ni;
    dl->_VtxCurrentIdx += nv;
    return;
  }
  const int cmds = dl->CmdBuffer.Size, v0 = dl->VtxBuffer.Size, i0 = dl->IdxBuffer.Size;
  const unsigned base = dl->_VtxCurrentIdx;
  DrawBodyShapes(dl, min, max, top, bottom, border, rounding, shadowAlpha, glossAmount);
  // Kept only when it all went into the draw command it started in.
  if (dl->CmdBuffer.Size != cmds || dl->_VtxCurrentIdx - base != static_cast<unsigned>(dl->VtxBuffer.Size - v0)) return;
  if (kept.size() < kKeptBodies) kept.emplace_back();
  BodyShapes& b = kept[nextSlot];
  nextSlot = (nextSlot + 1) % kKeptBodies;
  b.key = key;
  b.vertices.assign(dl->VtxBuffer.Data + v0, dl->VtxBuffer.Data + dl->VtxBuffer.Size);
  b.indices.resize(static_cast<std::size_t>(dl->IdxBuffer.Size - i0));
  for (std::size_t i = 0; i < b.indices.size(); ++i)
    b.indices[i] = static_cast<ImDrawIdx>(dl->IdxBuffer.Data[i0 + static_cast<int>(i)] - base);
}

namespace {

std::vector<std::string_view> SplitLines(ImFont* font, float size, std::string_view text, float wrapWidth) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t nl = text.find('\n', start);
    std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (wrapWidth > 0 && font && !para.empty()) {
      const char* b = para.data();
      const char* e = para.data() + para.size();
      while (b < e) {
        const char* cut = font->CalcWordWrapPositionA(size / font->FontSize, b, e, wrapWidth);
        if (cut == b) cut = b + 1;  // one glyph wider than the box: take it anyway
        lines.emplace_back(b, static_cast<std::size_t>(cut - b));
        b = cut;
        while (b < e && *b == ' ') ++b;
      }
    } else {
      lines.push_back(para);
    }
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

}  // namespace

glm::vec2 MeasureText(ImFont* font, float size, std::string_view text, float wrapWidth) {
  if (!font) return {0, 0};
  auto lines = SplitLines(font, size, text, wrapWidth);
  float w = 0;
  for (auto l : lines) w = std::max(w, font->CalcTextSizeA(size, FLT_MAX, 0, l.data(), l.data() + l.size()).x);
  return {w, size * static_cast<float>(lines.size())};
}

glm::vec2 DrawText(ImDrawList* dl, ImFont* font, float size, glm::vec2 boxMin, glm::vec2 boxMax, std::string_view text,
                   Color color, HAlign h, VAlign v, bool wrap, bool shadow) {
  if (!font || text.empty() || color.a <= 0) return {0, 0};
  auto lines = SplitLines(font, size, text, wrap ? boxMax.x - boxMin.x : 0.0f);
  const float lineH = size * 1.12f;
  float total = lineH * static_cast<float>(lines.size()) - (lineH - size);
  float y = v == VAlign::Top ? boxMin.y : v == VAlign::Bottom ? boxMax.y - total : (boxMin.y + boxMax.y - total) * 0.5f;
  float maxW = 0;
  for (auto l : lines) {
    float w = font->CalcTextSizeA(size, FLT_MAX, 0, l.data(), l.data() + l.size()).x;
    maxW = std::max(maxW, w);
    float x = h == HAlign::Left ? boxMin.x : h == HAlign::Right ? boxMax.x - w : (boxMin.x + boxMax.x - w) * 0.5f;
    if (shadow) {
      float o = std::max(1.5f, size * 0.06f);
      dl->AddText(font, size, {x + o * 0.5f, y + o}, ToU32({0, 0, 0.05f, color.a * 0.55f}), l.data(), l.data() + l.size());
    }
    dl->AddText(font, size, {x, y}, ToU32(color), l.data(), l.data() + l.size());
    y += lineH;
  }
  return {maxW, total};
}

}  // namespace engine::ui
