/*
 * Draws a button and turns a press and release on it into a click. Each OnGui call first eases the
 * disabled look by unscaled time, then reads ImGui's state for an invisible button over the
 * rectangle, then paints from the two blends. The click itself is handed to ui.Defer at the end,
 * so listeners do not run in the middle of the drawing.
 */
#include "engine/ui/Button.h"

#include <algorithm>
#include <cmath>

#include <imgui.h>

#include "engine/Node.h"
#include "engine/ui/Localization.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

namespace {
constexpr float kTransitionRate = 10.0f;  // looks change over 0.1 s

void StyleColors(Button::Style s, Color& top, Color& bottom, Color& border) {
  switch (s) {
    case Button::Style::Accent: top = theme::kAccentTop; bottom = theme::kAccentBottom; break;
    case Button::Style::Danger: top = theme::kDangerTop; bottom = theme::kDangerBottom; break;
    case Button::Style::Ghost: top = theme::kGhostTop; bottom = theme::kGhostBottom; break;
    case Button::Style::Primary:
    case Button::Style::Round: top = theme::kPrimaryTop; bottom = theme::kPrimaryBottom; break;
  }
  border = {1, 1, 1, 0.35f};
}
}  // namespace

// Switching off also drops a press under way, so it cannot become a click if the button is
// switched on again before the release.
void Button::SetInteractable(bool state, bool instant) {
  interactable_ = state;
  if (instant) disabledBlend_ = state ? 0.0f : 1.0f;
  if (!state) pressed_ = false;
}

void Button::Click() {
  if (!interactable_) return;
  // A listener may add or remove listeners; run the ones present at the click.
  auto copy = listeners_;
  // An empty std::function would throw when called. The loop touches only the local copy, so a
  // listener may even clear the list it came from.
  for (auto& fn : copy)
    if (fn) fn();
}

std::string Button::CaptionText() const {
  return captionKey.empty() ? caption : Localization::Instance().Get(captionKey, true);
}

void Button::OnGui(UiSystem& ui) {
  float dt = ui.unscaledDeltaTime();
  float target = interactable_ ? 0.0f : 1.0f;
  float step = kTransitionRate * dt;
  // Moves by at most one step and stops at the target. At 0.016 s a frame the step is 0.16, so a
  // full change takes seven frames, the last one cut short.
  disabledBlend_ = disabledBlend_ < target ? std::min(target, disabledBlend_ + step) : std::max(target, disabledBlend_ - step);

  UiRect r = Rect(ui);
  ImDrawList* dl = ui.BeginWidget(r, raycastTarget);
  bool clicked = false;
  if (interactable_ && raycastTarget) {
    ImGui::SetCursorScreenPos({r.min.x, r.min.y});
    // ImGui asserts on an invisible button of zero size, so a collapsed rectangle still gets 1 by
    // 1.
    glm::vec2 sz = glm::max(r.size(), glm::vec2(1));
    clicked = ImGui::InvisibleButton("##b", {sz.x, sz.y});
    // A press that began on another widget (slots shift when menus change) is not a click here.
    if (ImGui::IsItemActivated()) pressed_ = true;
    // On the frame of the release the item is no longer active but clicked is true; pressed_ must
    // outlive this line so that the next can test it.
    if (!ImGui::IsItemActive() && !clicked) pressed_ = false;
    if (clicked && !pressed_) clicked = false;
    if (clicked) pressed_ = false;
  }
  // Sliding off the button ends the held look but not pressed_, so sliding back and releasing
  // still clicks.
  bool held = interactable_ && ImGui::IsItemActive() && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
  float pTarget = held ? 1.0f : 0.0f;
  float pStep = kTransitionRate * 2 * dt;
  pressBlend_ = pressBlend_ < pTarget ? std::min(pTarget, pressBlend_ + pStep) : std::max(pTarget, pressBlend_ - pStep);
  if (held) pressBlend_ = 1.0f;  // pressing shows at once; letting go eases back

  Color top, bottom, border;
  StyleColors(style, top, bottom, border);
  // The disabled grey goes in first, then the press darkening, and the widget's own tint last, so
  // the tint reaches every look.
  top = Lerp(top, theme::kDisabledTop, disabledBlend_);
  bottom = Lerp(bottom, theme::kDisabledBottom, disabledBlend_);
  Color dark{0.75f, 0.75f, 0.8f, 1};
  top = Mul(Lerp(top, Mul(top, dark), pressBlend_), color);
  bottom = Mul(Lerp(bottom, Mul(bottom, dark), pressBlend_), color);
  border = Mul(border, color);

  // Pressed buttons sink a little.
  glm::vec2 c = r.center(), half = r.size() * 0.5f * (1.0f - 0.05f * pressBlend_);
  // Only the drawing shrinks, about the centre: fully pressed, a 300 by 110 rectangle is drawn 285
  // by 104.5, while the clickable area stays r.
  glm::vec2 mn = c - half, mx = c + half;
  float s = UiScale().y;
  float round = style == Style::Round ? std::min(half.x, half.y) : rounding * s;
  const float shadowAlpha = 0.7f * color.a * (1.0f - 0.5f * pressBlend_);
  if (style == Style::Round) {
    // A band of gloss would stick out of a circle: a round highlight inside it instead.
    DrawBody(dl, mn, mx, top, bottom, border, round, shadowAlpha, 0.0f);
    float r = std::min(half.x, half.y);
    dl->AddCircleFilled({c.x, c.y - r * 0.38f}, r * 0.52f, ToU32({1, 1, 1, 0.10f * color.a}), 40);
  } else {
    DrawBody(dl, mn, mx, top, bottom, border, round, shadowAlpha);
  }

  Color textColor = Mul(Lerp(theme::kText, {0.85f, 0.85f, 0.88f, 0.75f}, disabledBlend_), color);
  const std::string caption = CaptionText();
  float capSize = std::clamp(captionSize * s, 1.0f, 2000.0f);
  // The clamp deals with infinities but lets a NaN through, as comparisons with it are false.
  if (!std::isfinite(capSize)) capSize = 1.0f;
  ImFont* font = ui.FontFor(capSize);
  glm::vec2 textSize = caption.empty() ? glm::vec2(0) : MeasureText(font, capSize, caption, 0);
  if (!icon.empty()) {
    if (auto sp = ui.atlas().Find(icon)) {
      float is = iconSize > 0 ? iconSize * s : (mx.y - mn.y) * 0.55f;
      float gap = caption.empty() ? 0 : is * 0.3f;
      // Icon, gap and text are centred as one group. An icon of 50 with text of 100 has a gap of
      // 15 and a total of 165, so the icon starts 82.5 left of the centre.
      float total = is + gap + textSize.x;
      glm::vec2 ip{c.x - total * 0.5f, c.y - is * 0.5f};
      glm::vec2 u0 = sp->uv0, u1 = sp->uv1;
      if (iconFlipX) std::swap(u0.x, u1.x);
      dl->AddImage(ui.TextureId(ui.atlasTexture()), {ip.x, ip.y}, {ip.x + is, ip.y + is}, {u0.x, u0.y}, {u1.x, u1.y},
                   ToU32(textColor));
      if (!caption.empty())
        DrawText(dl, font, capSize, {ip.x + is + gap, mn.y}, {mx.x, mx.y}, caption, textColor, HAlign::Left,
                 VAlign::Middle, false, true);
    }
  } else if (!caption.empty()) {
    DrawText(dl, font, capSize, mn, mx, caption, textColor, HAlign::Center, VAlign::Middle, false, true);
  }
  ui.EndWidget();
  if (clicked) {
    // By the time the deferred call runs the button may be destroyed or switched off; the handle
    // lets the lambda find out, where a captured this could dangle.
    Handle<Component> self(this);
    ui.Defer([self] {
      if (auto* b = static_cast<Button*>(self.get()); b && b->isActiveAndEnabled()) b->Click();
    });
  }
}

}  // namespace engine::ui
