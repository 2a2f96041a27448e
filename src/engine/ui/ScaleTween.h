#pragma once
#include <glm/vec3.hpp>

#include "engine/Component.h"

namespace engine::ui {

// Animates its node's local scale from `from` to `to` (menus popping in, a button's pulse), on
// real time so that it also runs while the game clock is stopped.
class ScaleTween : public Component {
 public:
  enum class Ease { Linear, OutQuad, OutBack };

  glm::vec3 from{0.85f};
  glm::vec3 to{1.0f};
  float duration = 0.18f;
  Ease ease = Ease::OutBack;
  bool playOnEnable = false;

  void Play();
  void Play(glm::vec3 from, glm::vec3 to, float duration);
  void Finish();
  bool playing() const { return playing_; }

  static float Apply(Ease ease, float t);

  void OnEnable() override;
  void Update() override;

 private:
  float t_ = 0;
  bool playing_ = false;
};

}  // namespace engine::ui
