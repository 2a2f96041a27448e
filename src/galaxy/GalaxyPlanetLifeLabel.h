#pragma once
#include <array>
#include <cstdint>

#include "engine/Message.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Sequence.h"
#include "simulation/PlanetSystem.h"

namespace engine::ui {
class Label;
class Image;
class ProgressBar;
}  // namespace engine::ui


// One body's HP read-out on the galaxy menu: a bar, a colour band and the HP left as a short
// mass text, floating over its body. Pooled: the menu takes one when a body arrives and returns
// it when the body goes.
class GalaxyPlanetLifeLabel : public engine::Component {
 public:
  // Plenty, low, nearly gone.
  static constexpr std::array<engine::Color, 3> colorLevel{{{0.11f, 1.0f, 0.595f, 0.706f},
                                                            {0.905f, 1.0f, 0.309f, 0.706f},
                                                            {1.0f, 0.228f, 0.228f, 0.706f}}};
  // How often a showing label reads its body's HP (seconds of game time).
  static constexpr float kRefresh = 0.1f;

  engine::ui::Label* label = nullptr;
  engine::ui::Image* image = nullptr;
  engine::ui::ProgressBar* bar = nullptr;
  engine::Handle<PlanetSystem> planet;
  bool isShowing = false;

  // The body is gone (destroyed) or switched off.
  bool isNullPlanet() const;

  void ShowLife(bool isShow);
  void ConfigPosition();
  void ShowValue(std::uint64_t number, std::uint64_t fullNumber);
  void ReturnToBuffer();

  void LateUpdate() override;
  void OnDisable() override;

 private:
  engine::Sequence DisplayLoop();
  engine::SequenceHandle loop_;
};
