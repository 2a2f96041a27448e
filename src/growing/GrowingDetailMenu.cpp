/*
 * Runs the detail view of one growing seed: its mass bar, the paid or free ways to speed it up,
 * and the switch to conversion once it is full. LoadPlanet binds the seed and resets the view;
 * after that, Update drives it each frame. New mass is collected in the record's earningMass, and
 * Update passes it to the seed, refreshes the bar and the price, and calls CheckComplete. Instant
 * completion uses the same path: CompletionSequence keeps adding to earningMass until the seed is
 * full or gone.
 */
#include "growing/GrowingDetailMenu.h"

#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/World.h"
#include "engine/os/Os.h"
#include "engine/ui/Localization.h"
#include "growing/GrowingManager.h"
#include "growing/GrowingPlanetMenu.h"
#include "simulation/InitialPlanetControl.h"
#include "model/Planet.h"
#include "simulation/Creator.h"
#include "simulation/PlanetSystem.h"

void GrowingDetailMenu::Awake() {
  OnMessage("InstantComplete", &GrowingDetailMenu::InstantComplete);
  OnMessage("OnClickAddMass", &GrowingDetailMenu::OnClickAddMass);
}

std::int32_t GrowingDetailMenu::HurryPrice(std::int32_t targetMass, std::int32_t displayMass) {
  // The subtraction is done in double because the difference of two 32-bit masses can overflow.
  // With target 1000 and 250 shown, 750 are missing and 7.5 rounds up to a price of 8.
  const double missing = static_cast<double>(targetMass) - static_cast<double>(displayMass);
  return missing <= 0 ? 0 : static_cast<std::int32_t>(std::ceil(missing / 100.0));
}

void GrowingDetailMenu::LoadPlanet(InitialPlanetControl* seed, int index) {
  planet = seed;
  if (!seed || !seed->detail) return;
  if (auto* l = slotLabel.get()) l->SetText(GetString("Slot") + " " + std::to_string(index + 1));
  // Must run before CheckComplete below, which returns at once while isCompleted is still set from
  // the previous seed.
  ResetState();
  if (ProcessBarDisplay* bar = massBar.get()) bar->Config(0, seed->detail->targetMass);

  planetSystem = seed->node()->GetComponent<PlanetSystem>();
  if (planetSystem) {
    // The body and gravity volumes take the seed's present radius and switch on to catch asteroids.
    planetSystem->ConfigDetail(seed->detail);
    planetSystem->FinishConfigure();
    planetSystem->PlanetCollisionEnable(true);
  }
  GrowingManager* manager = parentMenu ? parentMenu->manager : nullptr;
  isFreeHurry = manager && manager->HurryCount() < kFreeHurries;
  isFreeAddMass = manager && manager->AddMassCount() < kFreeAddMass;
  if (ButtonAP* b = addMassButton.get()) b->ConfigAmount(isFreeAddMass ? 0 : 1);
  // A seed that is already full when loaded goes straight to the convert button, without waiting
  // for an Update.
  CheckComplete();
  Show();
}

void GrowingDetailMenu::ResetState() {
  isCompleted = false;
  if (engine::Node* c = convertButton.get()) c->SetActive(false);
  if (ButtonGP* b = instantButton.get()) {
    // Stands only until Update sets the real price from the missing mass.
    b->ConfigAmount(20000);
    b->node()->SetActive(true);
  }
  if (ButtonAP* b = addMassButton.get()) b->node()->SetActive(true);
  // A completion cut short (the seed was converted the moment it filled) leaves these behind.
  if (engine::Node* c = closeButton.get()) c->SetActive(true);
  if (auto* l = hurryMessage.get()) l->SetText("");
  if (ProcessBarDisplay* bar = massBar.get()) bar->DisplayValue(0);
}

void GrowingDetailMenu::Update() {
  if (!planet || !planet->detail) return;
  auto& d = *planet->detail;
  if (d.earningMass != 0) {
    const auto waiting = static_cast<std::int32_t>(static_cast<std::uint32_t>(d.earningMass & 0xffffffffu));
    // Cleared before the mass is handed on, so the next frame does not count the same amount
    // again.
    d.earningMass = 0;
    planet->AddDisplayMass(waiting);
  }
  if (ProcessBarDisplay* bar = massBar.get()) {
    if (planet->isCompleted()) {
      // A full seed is drawn at its target, so mass beyond the target does not show on the bar.
      bar->DisplayValue(d.targetMass);
      if (auto* l = bar->valueLabel.get()) l->SetText(GetString("Full"));
    } else {
      bar->DisplayValue(d.displayMass);
    }
  }
  // Recomputed each frame, so the price falls by 1 for every 100 mass gained.
  if (ButtonGP* b = instantButton.get()) b->ConfigAmount(isFreeHurry ? 0 : HurryPrice(d.targetMass, d.displayMass));
  CheckComplete();
}

void GrowingDetailMenu::CheckComplete() {
  // The flag lets the button switch happen once per loaded seed, although Update calls this every
  // frame.
  if (isCompleted || !planet || !planet->isCompleted()) return;
  isCompleted = true;
  if (engine::Node* c = convertButton.get()) c->SetActive(true);
  if (ButtonGP* b = instantButton.get()) b->node()->SetActive(false);
  if (ButtonAP* b = addMassButton.get()) b->node()->SetActive(false);
}

void GrowingDetailMenu::OnClickAddMass() {
  if (!planet || isCompleted) return;
  ButtonAP* button = addMassButton.get();
  if (!isFreeAddMass) {
    if (!button || !button->IsEnoughAP()) return;
    button->ConsumeAP();
  }
  if (GrowingManager* manager = parentMenu ? parentMenu->manager : nullptr) {
    // Paid uses are counted as well as free ones. The free state is then worked out again, so the
    // button shows its price of 1 as soon as the free uses run out.
    manager->SetAddMassCount(manager->AddMassCount() + 1);
    isFreeAddMass = manager->AddMassCount() < kFreeAddMass;
    if (button) button->ConfigAmount(isFreeAddMass ? 0 : 1);
  }
  Creator* creator = Creator::share;
  if (!creator) return;
  // The asteroids start at a random point p, and -p is the direction from there back through the
  // origin.
  const glm::vec3 p = RandomPosition(8);
  creator->ConfigAsteroidZoneDetail(p, 1, -p);
  creator->CreateAsteroidZoneItem(5, 100, 3, true);
}

void GrowingDetailMenu::InstantComplete() {
  if (!planet || isCompleted || isHurrying()) return;
  if (!isFreeHurry) {
    ButtonGP* button = instantButton.get();
    if (!button || !button->IsEnoughGP()) return;
    button->ConsumeGP();
  }
  if (GrowingManager* manager = parentMenu ? parentMenu->manager : nullptr)
    manager->SetHurryCount(manager->HurryCount() + 1);
  if (ButtonGP* b = instantButton.get()) b->node()->SetActive(false);
  if (ButtonAP* b = addMassButton.get()) b->node()->SetActive(false);
  // Closing is blocked while the sequence runs; CompletionSequence switches the button on again
  // when it ends.
  if (engine::Node* c = closeButton.get()) c->SetActive(false);
  if (parentMenu) parentMenu->InstantGrowing();
  hurry_ = StartSequence(CompletionSequence());
}

engine::Sequence GrowingDetailMenu::CompletionSequence() {
  if (auto* l = hurryMessage.get()) l->SetText(GetString("Completing ...."));
  const std::int32_t type = planet && planet->detail ? planet->detail->targetType : 2;
  // Mass added every 0.1 seconds: type 0 gains about 3000 a second, type 1 about 1600 and the
  // others about 900. Without a record the type falls back to 2, which gives 90.
  const std::uint64_t step = type == 0 ? 300 : (type == 1 ? 160 : 90);
  co_await engine::EndOfFrame();
  while (true) {
    // Checked on each turn because Hidden can clear the planet while the sequence waits. Both
    // endings clear the message, free the close button and tell the parent menu.
    if (!planet || !planet->detail || planet->isCompleted()) {
      if (auto* l = hurryMessage.get()) l->SetText("");
      if (engine::Node* c = closeButton.get()) c->SetActive(true);
      if (parentMenu) parentMenu->EndOfInstantGrowing();
      co_return;
    }
    // Adds to the waiting mass, not to the displayed mass. Update has to run in between to move it
    // over, otherwise isCompleted would not become true.
    GameDefine::Planet::AddMass(planet->detail->earningMass, step);
    co_await engine::WaitSeconds(0.1);
  }
}

void GrowingDetailMenu::Hidden() {
  // With the planet cleared, Update returns at its first check, and a sequence that resumes takes
  // its exit branch.
  planet = nullptr;
  planetSystem = nullptr;
  CCMenu::Hidden();
}

glm::vec3 GrowingDetailMenu::RandomPosition(float radius) {
  engine::Random& rnd = engine::Os::Get().random();
  const float a = glm::radians(rnd.Range(0.0f, 90.0f));
  const float b = glm::radians(rnd.Range(0.0f, 90.0f));
  auto sign = [&rnd] { return rnd.Range(0, 2) == 0 ? 1.0f : -1.0f; };
  // x and z share angle a, so the distance from the vertical axis is exactly radius, while the
  // height has its own angle b. For radius 8 the point therefore lies between 8 and about 11.3
  // from the origin.
  return glm::vec3(sign() * std::sin(a), sign() * std::cos(b), sign() * std::cos(a)) * radius;
}

std::string GrowingDetailMenu::GetString(std::string_view text) { return engine::ui::GetString(text); }
