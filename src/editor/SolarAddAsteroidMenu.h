#pragma once
#include <cstdint>

#include "economy/ButtonGP.h"
#include "engine/Component.h"
#include "engine/Node.h"

#include "simulation/SolarSystem.h"

// The add-belt panel of the solar menu: each time it shows it prices a new solar belt in GP.
class SolarAddAsteroidMenu : public engine::Component {
 public:
  engine::Handle<ButtonGP> addButton;
  engine::Handle<SolarSystem> solar;

  // 100 GP for every solar belt the system has, plus 50.
  static std::int32_t Price(int numberOfBelts) { return 100 * numberOfBelts + 50; }

  void OnEnable() override;
};
