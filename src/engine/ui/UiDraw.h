#pragma once
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/Message.h"

struct ImDrawList;
struct ImFont;

namespace engine::ui {

// The look shared by all widgets: a dark, translucent space theme with bright accents.
namespace theme {
inline constexpr Color kPanelTop{0.10f, 0.15f, 0.32f, 0.92f};
inline constexpr Color kPanelBottom{0.04f, 0.06f, 0.16f, 0.92f};
inline constexpr Color kPanelBorder{0.45f, 0.70f, 1.00f, 0.55f};
inline constexpr Color kPrimaryTop{0.36f, 0.62f, 1.00f, 1};
inline constexpr Color kPrimaryBottom{0.16f, 0.34f, 0.86f, 1};
inline constexpr Color kAccentTop{1.00f, 0.78f, 0.30f, 1};
inline constexpr Color kAccentBottom{0.93f, 0.46f, 0.10f, 1};
inline constexpr Color kDangerTop{1.00f, 0.45f, 0.45f, 1};
inline constexpr Color kDangerBottom{0.78f, 0.14f, 0.22f, 1};
inline constexpr Color kGhostTop{0.30f, 0.40f, 0.70f, 0.45f};
inline constexpr Color kGhostBottom{0.18f, 0.24f, 0.50f, 0.45f};
inline constexpr Color kDisabledTop{0.42f, 0.44f, 0.50f, 1};
inline constexpr Color kDisabledBottom{0.28f, 0.30f, 0.36f, 1};
inline constexpr Color kTrack{0.02f, 0.04f, 0.12f, 0.9f};
inline constexpr Color kFillStart{0.25f, 0.90f, 1.00f, 1};
inline constexpr Color kFillEnd{0.30f, 0.45f, 1.00f, 1};
inline constexpr Color kText{1, 1, 1, 1};
inline constexpr Color kTextDim{0.70f, 0.78f, 0.92f, 1};
}  // namespace theme

Color Mul(Color a, Color b);
Color Lerp(Color a, Color b, float t);
unsigned ToU32(Color c);

// A rounded rectangle filled with a vertical gradient.
void FillRoundedGradient(ImDrawList* dl, glm::vec2 min, glm::vec2 max, Color top, Color bottom, float rounding);
// A soft drop shadow under a rounded rectangle.
void DrawShadow(ImDrawList* dl, glm::vec2 min, glm::vec2 max, float rounding, float alpha, float spread = 10.0f);
// Panel or button body: shadow, gradient, gloss on the upper half, border.
void DrawBody(ImDrawList* dl, glm::vec2 min, glm::vec2 max, Color top, Color bottom, Color border, float rounding,
              float shadowAlpha, float gloss = 1.0f);

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// Text in a box, line by line ('\n' breaks; wrap breaks at the box width), with an optional
// shadow under it. Returns the size the text took.
glm::vec2 DrawText(ImDrawList* dl, ImFont* font, float size, glm::vec2 boxMin, glm::vec2 boxMax, std::string_view text,
                   Color color, HAlign h, VAlign v, bool wrap, bool shadow);
glm::vec2 MeasureText(ImFont* font, float size, std::string_view text, float wrapWidth);

}  // namespace engine::ui
