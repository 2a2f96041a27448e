#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "economy/ButtonAP.h"
#include "economy/ButtonGP.h"
#include "engine/Node.h"
#include "engine/ui/Label.h"
#include "menu/CCMenu.h"
#include "menu/MessageLabel.h"
#include "menu/ProcessBarDisplay.h"

class GrowingPlanetMenu;
class InitialPlanetControl;
class PlanetSystem;

// The panel of the selected room's seed: its progress, sending asteroids at it (free at first,
// then for AP), completing it at once (free at first, then for GP) and converting it when full.
class GrowingDetailMenu : public CCMenu {
 public:
  static constexpr std::int32_t kFreeHurries = 3;
  static constexpr std::int32_t kFreeAddMass = 20;

  engine::Handle<MessageLabel> display;
  GrowingPlanetMenu* parentMenu = nullptr;
  engine::Handle<engine::ui::Label> slotLabel;
  engine::Handle<engine::ui::Label> hurryMessage;
  engine::Handle<ProcessBarDisplay> massBar;
  InitialPlanetControl* planet = nullptr;  // absent while the panel is hidden
  PlanetSystem* planetSystem = nullptr;
  engine::Handle<ButtonGP> instantButton;   // sends "InstantComplete" here
  engine::Handle<ButtonAP> addMassButton;   // sends "OnClickAddMass" here
  engine::Handle<engine::Node> convertButton;
  engine::Handle<engine::Node> closeButton;
  bool isCompleted = false;
  bool isFreeHurry = false;
  bool isFreeAddMass = false;

  void Awake() override;
  void Update() override;

  void LoadPlanet(InitialPlanetControl* seed, int index);
  void ResetState();
  void CheckComplete();
  void OnClickAddMass();
  void InstantComplete();
  void Hidden() override;
  glm::vec3 RandomPosition(float radius);
  static std::string GetString(std::string_view text);
  // ceil((target - display) / 100), at least 0.
  static std::int32_t HurryPrice(std::int32_t targetMass, std::int32_t displayMass);

  bool isHurrying() const { return IsRunning(hurry_); }

 private:
  engine::Sequence CompletionSequence();
  engine::SequenceHandle hurry_;
};
