#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"

namespace engine::physics {
class Collider;
}
class PlanetSystem;
class AbsorbEffect;

// The damage volume of a star, neutron star or black hole: drains hit points from bodies of
// other systems inside it and draws a stream of matter out of victims that are stars.
class DamageField : public engine::Component {
 public:
  struct Entry {
    engine::Handle<PlanetSystem> victim;
    engine::Handle<AbsorbEffect> effect;  // empty for victims that are not stars
    bool isStar = false;
  };

  PlanetSystem* myPlanet = nullptr;  // set in the template
  std::vector<Entry> Effects;        // in the order the victims entered

  void Awake() override;
  void OnTriggerEnter(engine::physics::Collider* other) override;
  void OnTriggerExit(engine::physics::Collider* other) override;
  void AdsorbSeqeunce(PlanetSystem* otherPlanet);
  void Update() override;
  void NoAction() {}

  Entry* Find(const PlanetSystem* victim);

 private:
  static PlanetSystem* BodyOf(engine::physics::Collider* volume);
};
