/*
 * Edits one asteroid belt of the current system, writing into its record and then bringing the
 * live belt in line. Config chooses the belt and has to run first. The main panel sells rocks and
 * flips the direction; EnableEdit charges AP and opens the sub menu with the bars. Bar messages
 * count only while isInitial is true, which ConfigSubMenu sets once the bars hold the record's
 * values. Hidden removes the highlight and shows the belts that Config had hidden.
 */
#include "editor/SolarAsteroidBeltEdit.h"

#include <cmath>

#include "editor/SolarEditorMenuControl.h"
#include "editor/SpinText.h"
#include "engine/World.h"
#include "engine/os/Log.h"
#include "model/SolarManager.h"
#include "simulation/AsteroidBelt.h"
#include "simulation/SolarSystem.h"

bool SolarAsteroidBeltEdit::BuyRocks(ButtonGP* buy, AsteroidBelt* belt) {
  // All conditions are checked before ConsumeGP, so a refused purchase costs nothing. On success
  // the record and the live belt grow by the same number and stay in step; the result tells the
  // caller to refresh its label.
  if (!buy || !belt || !belt->detail) return false;
  if (!buy->IsEnoughGP()) return false;
  buy->ConsumeGP();
  belt->detail->amount += kRocksBought;
  belt->AddAmount(kRocksBought);
  return true;
}

void SolarAsteroidBeltEdit::ApplyTilt(AsteroidBelt* belt) {
  // Takes the whole tilt from the record, so moving one inclination bar keeps the angle set by the
  // other.
  if (belt && belt->beltbody && belt->detail) belt->beltbody->SetLocalEulerAngles(belt->detail->axis.angle());
}

void SolarAsteroidBeltEdit::Awake() {
  OnMessage("Config", &SolarAsteroidBeltEdit::Config);
  OnMessage("AddAmount", &SolarAsteroidBeltEdit::AddAmount);
  OnMessage("EnableEdit", &SolarAsteroidBeltEdit::EnableEdit);
  OnMessage("ChangeDirection", &SolarAsteroidBeltEdit::ChangeDirection);
  OnMessage("UpdateSpeedBar", &SolarAsteroidBeltEdit::UpdateSpeedBar);
  OnMessage("UpdateRadiusBar", &SolarAsteroidBeltEdit::UpdateRadiusBar);
  OnMessage("UpdateInclinationBar1", &SolarAsteroidBeltEdit::UpdateInclinationBar1);
  OnMessage("UpdateInclinationBar2", &SolarAsteroidBeltEdit::UpdateInclinationBar2);
  OnMessage("OnClickCloseButton", &SolarAsteroidBeltEdit::OnClickCloseButton);
  // The frame's back key: the same as the close button.
  OnMessage("BackToParentMenu", &SolarAsteroidBeltEdit::OnClickCloseButton);
}

void SolarAsteroidBeltEdit::Start() {
  if (ButtonGP* b = addAmountButton.get()) b->message = message;
  if (ButtonAP* b = editButton.get()) b->message = message;
}

void SolarAsteroidBeltEdit::Config(int index) {
  // Cleared first, so that a late bar message cannot write the old belt's value into the newly
  // chosen one.
  isInitial = false;
  solar = SolarManager::share ? SolarManager::share->currentSolar : nullptr;
  SolarSystem* s = solar.get();
  // Dropped before the index check: after a bad index the other methods find no belt and return,
  // instead of editing the previous one.
  asteroidBelt.reset();
  if (!s || index < 0 || index >= static_cast<int>(s->asteroidBelts.size())) {
    engine::LogWarning("SolarAsteroidBeltEdit: no belt " + std::to_string(index) + " in the system");
    return;
  }
  engine::Broadcast(s->node(), "ShowOrbitLine", false);
  AsteroidBelt* chosen = s->asteroidBelts[index];
  asteroidBelt = chosen;
  for (AsteroidBelt* b : s->asteroidBelts)
    if (b != chosen) b->node()->SetActive(false);
  if (ValueLabel* l = indexLabel.get()) l->ConfigValue(static_cast<std::int32_t>(index));
  UpdateAmount();
  UpdateRevolution();
  UpdateDirectonButton();
}

void SolarAsteroidBeltEdit::Show() {
  if (engine::Node* n = mainMenu.get()) n->SetActive(true);
  if (engine::Node* n = subMenu.get()) n->SetActive(false);
  CCMenu::Show();
}

void SolarAsteroidBeltEdit::Hidden() {
  isInitial = false;
  if (AsteroidBelt* b = asteroidBelt.get()) b->HiddenOrbit();
  ShowBelts();
  CCMenu::Hidden();
}

void SolarAsteroidBeltEdit::ShowBelts() {
  if (SolarSystem* s = solar.get())
    for (AsteroidBelt* b : s->asteroidBelts) b->node()->SetActive(true);
}

void SolarAsteroidBeltEdit::UpdateAmount() {
  AsteroidBelt* b = asteroidBelt.get();
  if (!b) return;
  if (ValueLabel* l = amountLabel.get()) l->ConfigValue(b->detail->amount);
  // Hiding the button at kMaxAmount is what ends the buying, so this has to run after each
  // purchase.
  if (ButtonGP* buy = addAmountButton.get()) buy->node()->SetActive(b->detail->amount < kMaxAmount);
}

void SolarAsteroidBeltEdit::UpdateRevolution() {
  AsteroidBelt* b = asteroidBelt.get();
  if (!b) return;
  SpinText::ShowRevolution(revolutionLabel.get(), b->detail->selfRotateSpeed);
  UpdateDirectonButton();
}

void SolarAsteroidBeltEdit::UpdateDirectonButton() {
  AsteroidBelt* b = asteroidBelt.get();
  if (!b) return;
  const float speed = b->detail->selfRotateSpeed;
  // The speed bar starts at 0 and carries no sign, so the direction is kept here for
  // UpdateSpeedBar to join with the bar's value.
  direction = SpinText::DirectionOf(speed);
  // Zero is tested first, because a belt at rest has no direction to name.
  if (ButtonSimple* d = directionButton.get())
    if (d->label) d->label->SetText(GetString(speed == 0.0f ? "No Revolution" : SpinText::DirectionKey(speed)));
}

void SolarAsteroidBeltEdit::AddAmount() {
  if (BuyRocks(addAmountButton.get(), asteroidBelt.get())) UpdateAmount();
}

void SolarAsteroidBeltEdit::ChangeDirection() {
  AsteroidBelt* b = asteroidBelt.get();
  if (!b) return;
  // A resting belt stays at rest: negating 0 gives -0, which still equals 0, so the button goes on
  // saying "No Revolution".
  b->detail->selfRotateSpeed = -b->detail->selfRotateSpeed;
  UpdateDirectonButton();
}

void SolarAsteroidBeltEdit::EnableEdit() {
  ButtonAP* pay = editButton.get();
  AsteroidBelt* b = asteroidBelt.get();
  if (!pay || !b) return;
  // The belt and the balance are checked before ConsumeAP, and the bars are filled before the sub
  // menu appears.
  if (!pay->IsEnoughAP()) return;
  pay->ConsumeAP();
  ConfigSubMenu();
  b->HighLightOrbit();
  if (engine::Node* n = mainMenu.get()) n->SetActive(false);
  if (engine::Node* n = subMenu.get()) n->SetActive(true);
}

void SolarAsteroidBeltEdit::ConfigSubMenu() {
  AsteroidBelt* b = asteroidBelt.get();
  SolarSystem* s = solar.get();
  if (!b || !s) return;
  // While this is false the bar handlers ignore messages, so filling the bars cannot write their
  // rounded values back. Otherwise a tilt of 12.7 could become 12 just by opening the panel.
  isInitial = false;
  const auto& d = *b->detail;
  if (ControlBar* bar = speedBar.get()) bar->ConfigInitialValue(SpinText::SpeedBarValue(d.selfRotateSpeed), 0, 1000);
  // The bar counts thousandths: a radius of 2.5 becomes 2500, and UpdateRadiusBar divides by 1000
  // again. The upper end lies 10 steps past the system's radius, so a Radius() of 4 gives 4010.
  if (ControlBar* bar = radiusBar.get())
    bar->ConfigInitialValue(static_cast<std::int32_t>(std::nearbyint(d.radius * 1000.0)), 0,
                            static_cast<std::int32_t>(std::nearbyint(10.0 + s->Radius() * 1000.0)));
  // Cuts toward zero, 12.7 to 12 and -12.7 to -12; the record keeps its fraction until this bar is
  // moved.
  if (ControlBar* bar = inclinationBar1.get()) bar->ConfigInitialValue(static_cast<std::int32_t>(std::trunc(d.axis.x)), -90, 90);
  if (ControlBar* bar = inclinationBar2.get()) bar->ConfigInitialValue(static_cast<std::int32_t>(std::trunc(d.axis.z)), -90, 90);
  isInitial = true;
}

void SolarAsteroidBeltEdit::UpdateSpeedBar() {
  AsteroidBelt* b = asteroidBelt.get();
  if (!isInitial || !b || !speedBar) return;
  b->detail->selfRotateSpeed = SpinText::SpeedFromBar(direction, speedBar->currentValue);
  UpdateRevolution();
}

void SolarAsteroidBeltEdit::UpdateRadiusBar() {
  AsteroidBelt* b = asteroidBelt.get();
  if (!isInitial || !b || !radiusBar) return;
  b->detail->radius = static_cast<float>(radiusBar->currentValue) / 1000.0f;
  b->Rebuild();
  // Asked for again after the rebuild, so that the highlight belongs to the belt at its new
  // radius.
  b->HighLightOrbit();
}

void SolarAsteroidBeltEdit::UpdateInclinationBar1() {
  AsteroidBelt* b = asteroidBelt.get();
  if (!isInitial || !b || !inclinationBar1) return;
  b->detail->axis.x = static_cast<float>(inclinationBar1->currentValue);
  // A tilt only turns beltbody, so unlike a new radius it needs no Rebuild.
  ApplyTilt(b);
}

void SolarAsteroidBeltEdit::UpdateInclinationBar2() {
  AsteroidBelt* b = asteroidBelt.get();
  if (!isInitial || !b || !inclinationBar2) return;
  b->detail->axis.z = static_cast<float>(inclinationBar2->currentValue);
  ApplyTilt(b);
}

void SolarAsteroidBeltEdit::OnClickCloseButton() {
  engine::Node* sub = subMenu.get();
  // Closing goes one level at a time: from the sub menu it returns to the main panel with the belt
  // still chosen, and only the next close leaves the editor.
  if (sub && sub->activeSelf()) {
    isInitial = false;
    if (AsteroidBelt* b = asteroidBelt.get()) b->HiddenOrbit();
    sub->SetActive(false);
    if (engine::Node* n = mainMenu.get()) n->SetActive(true);
    return;
  }
  // Hidden comes first, so the other belts are active again before the solar menu loads.
  Hidden();
  if (SolarEditorMenuControl* frame = SolarEditorMenuControl::share) frame->LoadSolarSystemMenu();
}
