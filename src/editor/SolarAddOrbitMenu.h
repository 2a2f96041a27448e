#pragma once
#include <cstdint>

#include "economy/ButtonAP.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/ui/Label.h"

#include "simulation/SolarSystem.h"

// The add-orbit panel of the solar menu: each time it shows it prices a new orbit in AP, or says
// there is nothing to put on one when the gallery is empty.
class SolarAddOrbitMenu : public engine::Component {
 public:
  engine::Handle<ButtonAP> addButton;
  engine::Handle<engine::ui::Label> messageLabel;
  engine::Handle<SolarSystem> solar;

  // 10 AP for every elliptical orbit the system has, plus 5.
  static std::int32_t Price(int numberOfOrbits) { return 10 * numberOfOrbits + 5; }

  void OnEnable() override;
};
