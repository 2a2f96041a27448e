#pragma once
#include <memory>

#include "engine/Component.h"
#include "engine/Sequence.h"
#include "model/BlackHoleDetail.h"

namespace engine::physics {
class Collider;
}
class PlanetSystem;
class PlanetBody;

// The black hole's capture of bodies that touch it: the stronger one swallows the other.
class BlackHoleSystem : public engine::Component {
 public:
  static constexpr float kShrinkSeconds = 0.5f;

  std::shared_ptr<GameDefine::BlackHoleDetail> detail;  // set by the body factory
  PlanetSystem* planet = nullptr;                       // set in the template
  PlanetBody* body = nullptr;

  void Awake() override;  // finds child "Body" and registers OnHitBlackHole with it
  void OnHitBlackHole(engine::physics::Collider* volume);
  void CapturePlanetSequence(PlanetSystem* otherPlanet);

 private:
  engine::Sequence Capture(PlanetSystem* otherPlanet);
  engine::Sequence Shrink(engine::Node* copy);
};
