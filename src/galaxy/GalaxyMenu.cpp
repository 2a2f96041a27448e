/*
 * Links the galaxy screen's buttons and read-outs to the controller, which calls back through the
 * GalaxyHud methods. A paid press takes the price, raises pressCount and reprices the buttons
 * before the controller is asked for the arrival. The HP labels live in hpLabels, keyed by body:
 * AddPlanetHP fills it, RemovePlanetHP empties it, and Update sweeps out entries whose body has
 * gone. isShowHP is the one HP switch, shared by the labels, the HP button and the radar's
 * highlight.
 */
#include "galaxy/GalaxyMenu.h"

#include <vector>

#include "economy/ButtonGPAP.h"
#include "engine/input/CurrentInput.h"
#include "engine/input/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/Localization.h"
#include "galaxy/GalaxyCam.h"
#include "galaxy/GalaxyControl.h"
#include "galaxy/GalaxyPlanetLifeLabel.h"
#include "galaxy/GalaxyRadar.h"
#include "menu/MessageLabel.h"
#include "menu/NumberFormat.h"
#include "model/Planet.h"
#include "model/SolarManager.h"
#include "simulation/BufferControl.h"

void GalaxyMenu::Awake() {
  // The paid buttons reach the menu by message name, so these strings must match the func names
  // given to them in GalaxyLayout.
  OnMessage("OnClickAddRandomSolar", &GalaxyMenu::OnClickAddRandomSolar);
  OnMessage("OnClickAddAsteroid", &GalaxyMenu::OnClickAddAsteroid);
  OnMessage("OnClickAddMySolar", &GalaxyMenu::OnClickAddMySolar);
}

std::string GalaxyMenu::GetString(const std::string& text) { return engine::ui::GetString(text); }

std::uint64_t GalaxyMenu::RollUp(std::uint64_t displayed, std::uint64_t earned) {
  // Unsigned on purpose: a total that dropped below the shown value (a new run) wraps to a huge
  // gap, and the fifth steps still land exactly on it.
  const std::uint64_t gap = earned - displayed;
  // From 0 towards 100 the counter shows 20, 36, 48 and so on; a gap of 10 moves by 2, and the 8
  // left is closed in one step.
  return gap > 9 ? displayed + gap / 5 : earned;
}

void GalaxyMenu::Update() {
  const engine::input::Input* in = engine::input::CurrentInput();
  if (in && in->WasBackPressed()) LoadQuitMenu();
  const std::uint64_t earned = GameDefine::Planet::earnedMass;
  if (displayedEarnedMass != earned) {
    displayedEarnedMass = RollUp(displayedEarnedMass, earned);
    if (earnedMassLabel) earnedMassLabel->SetText(NumberFormat::Plain(static_cast<std::int64_t>(displayedEarnedMass)));
  }
  // A body that was destroyed outright (not just switched off) gives its label back here.
  std::vector<PlanetSystem*> gone;
  for (auto& [planet, label] : hpLabels)
    if (!label->planet) gone.push_back(planet);
  // Removal waits until the scan is over because it erases from hpLabels. The key may point at a
  // destroyed body by now, but it is only compared, not followed.
  for (PlanetSystem* p : gone) RemovePlanetHP(p);
}

void GalaxyMenu::ConfigUI() {
  UseIndex(SolarManager::currentIndex());
  UpdateButtons();
  if (earnedMassLabel) earnedMassLabel->SetText(NumberFormat::Plain(static_cast<std::int64_t>(displayedEarnedMass)));
}

void GalaxyMenu::UseIndex(int index) {
  if (!title) return;
  title->SetText(NumberFormat::SlotTitle(index, baseFilename));
}

void GalaxyMenu::UpdateButtons() {
  const bool high = control && control->currentLevel > 10;
  if (randomButton) randomButton->ConfigAmount(high ? 2 : 1, high ? 2 : 1);
  // pressCount covers all three paid buttons, so after two presses of any of them the asteroid
  // cloud's first amount is 3.
  if (asteroidButton) asteroidButton->ConfigAmount(pressCount + 1, 1);
  if (mySolarButton) mySolarButton->ConfigAmount(high ? 5 : 3, high ? 3 : 2);
}

bool GalaxyMenu::PaidPress(ButtonGPAP* button) {
  if (!button || !button->IsEnoughAP() || !button->IsEnoughGP()) return false;
  // The price is taken before UpdateButtons, which may set a new one, so the player pays the
  // amounts that were on the button.
  button->Consume();
  ++pressCount;
  UpdateButtons();
  return true;
}

void GalaxyMenu::OnClickAddRandomSolar() {
  if (PaidPress(randomButton) && control) control->CreateRandomSolar();
}

void GalaxyMenu::OnClickAddAsteroid() {
  if (PaidPress(asteroidButton) && control) control->CreateAsteroid();
}

void GalaxyMenu::OnClickAddMySolar() {
  if (PaidPress(mySolarButton) && control) control->CreateMySolar();
}

void GalaxyMenu::RefundMySolarButton() {
  if (mySolarButton) mySolarButton->Refund();
  // The refunded press no longer counts, so the asteroid cloud's first amount drops by one again.
  --pressCount;
  UpdateButtons();
}

void GalaxyMenu::OnClickHomeZoomButton() {
  if (control && control->cam) control->cam->HomeZoom();
}

void GalaxyMenu::ShowHomeZoomButton(bool visible) {
  if (homeZoomButton) homeZoomButton->SetActive(visible);
}

void GalaxyMenu::OnPressHPButton() {
  isShowHP = !isShowHP;
  if (radar) radar->HighLight(isShowHP);
  // Labels added later pick up the same state from isShowHP in AddPlanetHP.
  for (auto& [planet, label] : hpLabels) label->ShowLife(isShowHP);
}

void GalaxyMenu::AddPlanetHP(PlanetSystem* planet) {
  if (!planet || hpLabels.count(planet) || !hpLabelPrefab) return;
  engine::Node* n = BufferControl::share ? BufferControl::share->GetBufferObject(hpLabelPrefab)
                                         : engine::Instantiate(hpLabelPrefab.build, nullptr);
  auto* label = n ? n->GetComponent<GalaxyPlanetLifeLabel>() : nullptr;
  if (!label) return;
  n->SetParent(hpArea);
  n->SetLocalScale(1.0f);
  // The body has to be set before ShowLife, which returns at once without one; the prefab's node
  // starts inactive, so the label would stay hidden.
  label->planet = planet;
  label->ConfigPosition();
  label->ShowLife(isShowHP);
  hpLabels[planet] = label;
}

void GalaxyMenu::RemovePlanetHP(PlanetSystem* planet) {
  auto it = hpLabels.find(planet);
  if (it == hpLabels.end()) return;
  // The label is copied out because erasing the entry ends the iterator. A body without a label is
  // ignored above, so a repeated call does no harm.
  GalaxyPlanetLifeLabel* label = it->second;
  hpLabels.erase(it);
  label->ReturnToBuffer();
}

void GalaxyMenu::RadarSetMySolar(SolarSystem* solar) {
  if (radar) radar->mySolar = solar;
}
void GalaxyMenu::RadarAddEnemy(SolarSystem* enemy) {
  if (radar) radar->AddEnemy(enemy);
}
void GalaxyMenu::RadarRemoveEnemy(SolarSystem* enemy) {
  if (radar) radar->RemoveEnemy(enemy);
}

void GalaxyMenu::ShowMainMessage(const std::string& text, float seconds) {
  if (mainMessage) mainMessage->ShowMessage(text, seconds);
}
void GalaxyMenu::ShowMessage(const std::string& text, float seconds) {
  if (message) message->ShowMessage(text, seconds);
}

void GalaxyMenu::LoadQuitMenu() {
  if (!quitMenu) return;
  // A toggle, so a second back press closes the dialog; its No button uses ExitQuitMenu, which can
  // only close it.
  quitMenu->SetActive(!quitMenu->activeSelf());
}

void GalaxyMenu::ExitQuitMenu() {
  if (quitMenu) quitMenu->SetActive(false);
}

void GalaxyMenu::BackToMainScene() {
  if (control) control->BackToMainScene();
}
