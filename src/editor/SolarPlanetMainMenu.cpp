/*
 * Shows the body's figures and runs its level-up. DisplayInfo fills the page from the detail
 * record and chooses which buttons fit the level, the timer and the type. A level comes from the
 * timer running out, from paying GP or from enough earned mass, and all three go through
 * PlanetLevelUp. The timer lives in the record's growtime and not in this page, so Update only
 * polls it, and DisplayInfo catches up on one that ran out while the page was closed. earningTime
 * holds the seconds the earned mass is worth and is refreshed before the button that spends it
 * appears.
 */
#include "editor/SolarPlanetMainMenu.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "economy/ButtonAP.h"
#include "economy/ButtonGP.h"
#include "editor/SolarPlanetEditMenu.h"
#include "engine/Time.h"
#include "menu/NumberFormat.h"
#include "model/Planet.h"
#include "platform/StateManager.h"
#include "simulation/CircleOrbit.h"
#include "simulation/Creator.h"
#include "simulation/PlanetLevel.h"
#include "simulation/PlanetSystem.h"

using GameDefine::Planet;
using GameDefine::PlanetType;

namespace {
// Switches the whole node; a missing component is skipped, so callers pass handles unchecked.
void SetShown(engine::Component* c, bool state) {
  if (c) c->node()->SetActive(state);
}
}  // namespace

void SolarPlanetMainMenu::Awake() {
  OnMessage("OnClickBeginLevelup", &SolarPlanetMainMenu::OnClickBeginLevelup);
  OnMessage("OnClickInstantLevelup", &SolarPlanetMainMenu::OnClickInstantLevelup);
  OnMessage("OnClickUseEarnedMass", &SolarPlanetMainMenu::OnClickUseEarnedMass);
  OnMessage("OnClickEditPlanetButton", &SolarPlanetMainMenu::OnClickEditPlanetButton);
  OnMessage("OnClickAsteroidBeltButtoon", &SolarPlanetMainMenu::OnClickAsteroidBeltButtoon);
  OnMessage("OnClickRingButton", &SolarPlanetMainMenu::OnClickRingButton);
  OnMessage("OnClickSatelliteButton", &SolarPlanetMainMenu::OnClickSatelliteButton);
  OnMessage("OnClickToNeutonStarButton", &SolarPlanetMainMenu::OnClickToNeutonStarButton);
  OnMessage("OnClickToBlackHoleButton", &SolarPlanetMainMenu::OnClickToBlackHoleButton);
  OnMessage("OnClickDestroyPlanetButton", &SolarPlanetMainMenu::OnClickDestroyPlanetButton);
  OnMessage("OnClickFixedPlanetRadiusButton", &SolarPlanetMainMenu::OnClickFixedPlanetRadiusButton);
  GiveMessageLine();
}

// Hands the line over again, for handles that were set between Awake and Start.
void SolarPlanetMainMenu::Start() { GiveMessageLine(); }

void SolarPlanetMainMenu::GiveMessageLine() {
  if (ButtonAP* b = levelupButton.get()) b->message = message;
  if (ButtonGP* b = levelupInstantButton.get()) b->message = message;
  if (ButtonAP* b = editPlanetButton.get()) b->message = message;
}

// Languages 1 and 2 give Chinese text, other numbers English: 90 gives "Reduce 90s level up time".
std::string SolarPlanetMainMenu::EarnedMassCaption(int language, std::uint64_t seconds) {
  const std::string n = std::to_string(seconds);
  switch (language) {
    case 1:
      return "減少" + n + "秒升級時間";
    case 2:
      return "減少" + n + "秒升級时间";
    default:
      return "Reduce " + n + "s level up time";
  }
}

std::string SolarPlanetMainMenu::MassText(std::uint64_t mass) {
  // 9999 stays a bare number; from 10000 on the mass label follows in brackets.
  if (mass < 10000) return NumberFormat::Grouped(mass);
  return NumberFormat::Grouped(mass) + " ( " + Planet::GetMassLabel(mass) + " )";
}

void SolarPlanetMainMenu::Show() {
  SolarPlanetEditMenu* c = control.get();
  planet = c ? c->planet.get() : nullptr;
  deltaTime = 0;
  DisplayInfo();
  CCMenu::Show();
}

void SolarPlanetMainMenu::Hidden() { CCMenu::Hidden(); }

void SolarPlanetMainMenu::Update() {
  PlanetSystem* p = planet.get();
  if (!p || !p->hasDetail()) return;
  const auto& d = *p->detail();
  if (!d.growtime || !d.growtime->isGrowing || d.level >= Planet::maxLevel) return;
  // The countdown itself is on the clock; frame time only paces the refresh.
  deltaTime += engine::Time::unscaledDeltaTime;
  if (deltaTime < 1.0f) return;
  // Takes off one second instead of clearing, so 1.02 carries 0.02 into the next one and the
  // refresh does not drift.
  deltaTime -= 1.0f;
  const std::int64_t t = d.growtime->timeLeft();
  if (t <= 0)
    PlanetLevelUp();
  else
    UpdateLevelupInfo(t);
}

void SolarPlanetMainMenu::ShowEarnedMassButton() {
  const bool shown = earningTime != 0;
  SetShown(useEarnedMassButton.get(), shown);
  if (engine::ui::Label* l = earnedMassToTime.get()) {
    const int language = StateManager::shareIfExists() ? StateManager::shareIfExists()->language : 0;
    l->SetText(shown ? EarnedMassCaption(language, earningTime) : std::string());
  }
}

void SolarPlanetMainMenu::DisplayInfo() {
  PlanetSystem* p = planet.get();
  if (!p || !p->hasDetail()) return;
  auto& d = *p->detail();
  // Created when missing, as the code below and the click handlers use growtime without a test.
  if (!d.growtime) d.growtime = std::make_shared<GameDefine::GrowTime>();
  if (engine::ui::Label* l = planetName.get()) l->SetText(Creator::GetPlanetName(static_cast<int>(d.type)));
  if (ValueLabel* l = planetSize.get()) l->ConfigValueDigit2(d.radius);
  if (ValueLabel* l = planetMass.get()) {
    if (d.mass < 10000)
      l->ConfigValue(d.mass);
    else
      l->ConfigText(MassText(d.mass));
  }
  if (ValueLabel* l = planetEarnedMass.get()) l->ConfigValue(d.earningMass);

  if (d.level < Planet::maxLevel) {
    if (ValueLabel* l = planetLevel.get()) l->ConfigValue(d.level);
    SetShown(levelupInstantButton.get(), true);
    deltaTime = 0;
    earningTime = PlanetLevel::EarnedTime(*p);
    if (d.growtime->isGrowing) {
      const std::int64_t t = d.growtime->timeLeft();
      // The timer ran out with the page closed. PlanetLevelUp stops it and calls DisplayInfo
      // again, so this outer call must return and not go on with its old values.
      if (t <= 0) {
        PlanetLevelUp();
        return;
      }
      UpdateLevelupInfo(t);
      SetShown(levelupTime.get(), true);
      SetShown(levelupButton.get(), false);
      ShowEarnedMassButton();
    } else {
      SetShown(levelupTime.get(), false);
      if (ButtonAP* b = levelupButton.get()) b->ConfigAmount(GetPlanetLevelupAP());
      SetShown(levelupButton.get(), true);
      // The timer has not started, so the whole time is left and the full price applies.
      if (ButtonGP* b = levelupInstantButton.get()) b->ConfigAmount(GetInstanteUpgradeGP(GetPlanetLevelupTime()));
      // Below the top level earned mass can only shorten a running timer, so there is nothing to
      // offer here.
      SetShown(useEarnedMassButton.get(), false);
      if (engine::ui::Label* l = earnedMassToTime.get()) l->SetText({});
    }
  } else {
    if (ValueLabel* l = planetLevel.get()) l->ConfigText(GetString("Max"));
    d.growtime->isGrowing = false;
    SetShown(levelupTime.get(), false);
    SetShown(levelupButton.get(), false);
    SetShown(levelupInstantButton.get(), false);
    if (engine::ui::Label* l = earnedMassToTime.get()) l->SetText({});
    // At the top level the button adds the earned mass to the body's mass, so no timer is needed.
    SetShown(useEarnedMassButton.get(), d.earningMass != 0);
  }

  const PlanetType type = d.type;
  SetShown(editPlanetButton.get(), type != PlanetType::blackhole);
  SetShown(asteroidBeltButton.get(), type != PlanetType::blackhole);
  SetShown(ringButton.get(), type == PlanetType::gas);
  SetShown(toNeutronBUtton.get(), type == PlanetType::sun);
  SetShown(toBlackHoleButton.get(), type == PlanetType::sun || type == PlanetType::neutron);
  SetShown(satelliteButton.get(), true);
  const SolarPlanetEditMenu* c = control.get();
  const CircleOrbit* ring = c ? c->circleOrbit.get() : nullptr;
  // The last body of a ring gets no destroy button.
  SetShown(planetDestroyButton.get(), ring && ring->NumberOfPlanet() > 1);
  UpdateFixedPlanetRadiusButton();
}

void SolarPlanetMainMenu::UpdateFixedPlanetRadiusButton() {
  PlanetSystem* p = planet.get();
  ButtonSimple* b = fixedPlanetRadiusButton.get();
  if (!p || !b || !b->label) return;
  b->label->SetText(GetString(p->detail()->fixedRadius ? "Fixed Planet Size" : "Planet Size Growing"));
}

void SolarPlanetMainMenu::UpdateLevelupInfo(std::int64_t requiredTime) {
  // A negative rest would turn into a huge number in the unsigned cast.
  if (ValueLabel* l = levelupTime.get()) l->ConfigValue(static_cast<std::uint64_t>(std::max<std::int64_t>(requiredTime, 0)));
  if (ButtonGP* b = levelupInstantButton.get()) b->ConfigAmount(GetInstanteUpgradeGP(requiredTime));
}

void SolarPlanetMainMenu::PlanetLevelUp() {
  PlanetSystem* p = planet.get();
  if (!p || !p->hasDetail()) return;
  auto& d = *p->detail();
  // The timer stops before the level is given, so it can never give a second one.
  if (d.growtime) d.growtime->Stop();
  if (d.level < Planet::maxLevel) ++d.level;
  // The mass is set to the value for type and level, not added to, so the old mass does not carry
  // over.
  d.mass = PlanetLevel::GetMass(d.type, d.level, false);
  // A body of fixed size gains level and mass but keeps its radius, so there is no radius change
  // to announce.
  if (!d.fixedRadius) {
    d.radius = PlanetLevel::GetRadius(d.type, d.level);
    p->OnPlanetRadiusChanged();
    if (SolarPlanetEditMenu* c = control.get()) c->ConfigCamViewSize();
  }
  DisplayInfo();
}

std::int64_t SolarPlanetMainMenu::GetPlanetLevelupTime() const {
  const PlanetSystem* p = planet.get();
  return p && p->hasDetail() ? PlanetLevel::GetNextLevelTime(*p->detail()) : 0;
}

std::int32_t SolarPlanetMainMenu::GetPlanetLevelupAP() const {
  const PlanetSystem* p = planet.get();
  const std::int32_t level = p && p->hasDetail() ? p->detail()->level : 0;
  // One AP more for every two levels, up to 50: level 0 costs 1, level 7 costs 4, level 99 costs
  // 50.
  return level < 100 ? level / 2 + 1 : 50;
}

std::int32_t SolarPlanetMainMenu::GetInstanteUpgradeGP(std::int64_t currentTime) const {
  const std::int64_t T = GetPlanetLevelupTime();
  if (T <= 0) return 1;
  // The full price is a twentieth of the level's seconds, at most 250. With T = 3600 it is 180;
  // 1800 seconds left cost 90, and one second left still costs 1 because of the rounding up.
  const double full = static_cast<double>(std::min<std::int64_t>(T / 20, 250));
  const double share = std::clamp(static_cast<double>(currentTime) / static_cast<double>(T), 0.0, 1.0);
  return static_cast<std::int32_t>(std::ceil(full * share));
}

void SolarPlanetMainMenu::OnClickBeginLevelup() {
  PlanetSystem* p = planet.get();
  ButtonAP* pay = levelupButton.get();
  // The level is tested before the payment, so a body at the top is not charged.
  if (!p || !pay || p->detail()->level >= Planet::maxLevel) return;
  if (!pay->IsEnoughAP()) return;
  pay->ConsumeAP();
  auto& d = *p->detail();
  const std::int64_t s = GetPlanetLevelupTime();
  d.growtime->ConfigRequiredTime(s);
  UpdateLevelupInfo(s);
  SetShown(levelupTime.get(), true);
  SetShown(levelupButton.get(), false);
  // Update's next refresh then comes a full second after the start.
  deltaTime = 0;
  earningTime = PlanetLevel::EarnedTime(*p);
  ShowEarnedMassButton();
}

void SolarPlanetMainMenu::OnClickInstantLevelup() {
  PlanetSystem* p = planet.get();
  ButtonGP* pay = levelupInstantButton.get();
  if (!p || !pay || p->detail()->level >= Planet::maxLevel) return;
  if (!pay->IsEnoughGP()) return;
  pay->ConsumeGP();
  // Works with or without a running timer, which PlanetLevelUp stops.
  PlanetLevelUp();
}

// Spends the earned mass: as mass at the top level, as time below it.
void SolarPlanetMainMenu::OnClickUseEarnedMass() {
  PlanetSystem* p = planet.get();
  if (!p) return;
  auto& d = *p->detail();
  if (d.level >= Planet::maxLevel) {
    Planet::AddMass(d.mass, d.earningMass);
    d.earningMass = 0;
    DisplayInfo();
    return;
  }
  if (!d.growtime->isGrowing) return;
  const std::uint64_t t = static_cast<std::uint64_t>(std::max<std::int64_t>(d.growtime->timeLeft(), 0));
  const std::uint64_t E = earningTime;
  if (E == 0) return;
  // Enough to finish the level. A surplus keeps its share of the mass: 1000 earned mass worth 100
  // seconds, with 40 left, leaves 1000 * 60 / 100 = 600. The product is made in double, as it
  // could overflow a 64-bit integer.
  if (E >= t) {
    if (E != t)
      d.earningMass = static_cast<std::uint64_t>(static_cast<double>(d.earningMass) * static_cast<double>(E - t) /
                                                 static_cast<double>(E));
    PlanetLevelUp();
    return;
  }
  // Not enough to finish, so all of it goes: worth 40 seconds with 100 left, it leaves 60. The cap
  // keeps the reduction within a 32-bit signed number.
  d.growtime->ReduceStopTime(static_cast<std::int64_t>(std::min<std::uint64_t>(E, 2147483647ULL)));
  d.earningMass = 0;
  DisplayInfo();
}

void SolarPlanetMainMenu::OnClickEditPlanetButton() {
  // The AP is paid on each opening of the page, before it loads.
  ButtonAP* pay = editPlanetButton.get();
  if (!pay || !pay->IsEnoughAP()) return;
  pay->ConsumeAP();
  if (SolarPlanetEditMenu* c = control.get()) c->LoadEditMenu();
}

void SolarPlanetMainMenu::OnClickAsteroidBeltButtoon() {
  if (SolarPlanetEditMenu* c = control.get()) c->LoadAsteroidMenu();
}

void SolarPlanetMainMenu::OnClickRingButton() {
  if (SolarPlanetEditMenu* c = control.get()) c->LoadRingMenu();
}

void SolarPlanetMainMenu::OnClickSatelliteButton() {
  if (SolarPlanetEditMenu* c = control.get()) c->LoadSatelliteMenu();
}

void SolarPlanetMainMenu::OnClickDestroyPlanetButton() {
  if (SolarPlanetEditMenu* c = control.get()) c->LoadDestroyMenu();
}

// A body below the required level gets the message and false; reaching the level exactly is
// enough.
bool SolarPlanetMainMenu::HasLevel(std::int32_t required) {
  PlanetSystem* p = planet.get();
  if (p && p->detail()->level >= required) return true;
  if (MessageLabel* m = message.get()) m->ShowMessage(GetString("Planet Level require") + " " + std::to_string(required), 1.0f);
  return false;
}

void SolarPlanetMainMenu::OnClickToNeutonStarButton() {
  PlanetSystem* p = planet.get();
  if (!p) return;
  // DisplayInfo offers this button to suns only; another type would be asked for level 10000.
  if (HasLevel(p->type() == PlanetType::sun ? 50 : 10000))
    if (SolarPlanetEditMenu* c = control.get()) c->LoadNeutronStarMenu();
}

void SolarPlanetMainMenu::OnClickToBlackHoleButton() {
  PlanetSystem* p = planet.get();
  if (!p) return;
  const PlanetType type = p->type();
  // A neutron star gets there at level 30, a sun needs 80.
  if (HasLevel(type == PlanetType::sun ? 80 : type == PlanetType::neutron ? 30 : 10000))
    if (SolarPlanetEditMenu* c = control.get()) c->LoadBlackHoleMenu();
}

// The radius itself stays as it is; PlanetLevelUp reads the flag at the next level.
void SolarPlanetMainMenu::OnClickFixedPlanetRadiusButton() {
  PlanetSystem* p = planet.get();
  if (!p) return;
  p->detail()->fixedRadius = !p->detail()->fixedRadius;
  UpdateFixedPlanetRadiusButton();
}
