/*
 * Moves a node's scale between two values: Play sets the start, Update advances by unscaled time,
 * and Finish lands exactly on the end scale.
 */
#include "engine/ui/ScaleTween.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/Time.h"

namespace engine::ui {

float ScaleTween::Apply(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    // Overshoots before settling: t = 0.5 gives u = -0.5 and 1 - 0.338 + 0.425 = 1.087.
    case Ease::OutBack: {
      const float c1 = 1.70158f, c3 = c1 + 1;
      float u = t - 1;
      return 1 + c3 * u * u * u + c1 * u * u;
    }
  }
  return t;
}

void ScaleTween::Play() {
  t_ = 0;
  // With no positive duration the node goes straight to the end scale, and Update never divides by
  // it.
  playing_ = duration > 0;
  if (node()) node()->SetLocalScale(playing_ ? from : to);
}

void ScaleTween::Play(glm::vec3 f, glm::vec3 t, float d) {
  from = f;
  to = t;
  duration = d;
  Play();
}

void ScaleTween::Finish() {
  playing_ = false;
  if (node()) node()->SetLocalScale(to);
}

void ScaleTween::OnEnable() {
  if (playOnEnable) Play();
}

void ScaleTween::Update() {
  if (!playing_) return;
  t_ += Time::unscaledDeltaTime;
  float k = Apply(ease, t_ / duration);
  node()->SetLocalScale(from + (to - from) * k);
  if (t_ >= duration) Finish();
}

}  // namespace engine::ui
