/*
 * Carries the common flow of a page that edits one item out of a list, while the derived page
 * supplies the chooser bar, the item count and the work on the chosen item. Opening, a move of the
 * bar and a new item all lead to DisplayInfo, which releases the old item before choosing the
 * next. It sets isInitial once an item is loaded; while that is false, bar changes are ignored.
 */
#include "editor/SolarPlanetItemMenu.h"

#include <cmath>

#include "editor/SolarPlanetEditMenu.h"
#include "menu/NumberFormat.h"
#include "model/LayerTools.h"
#include "simulation/PlanetSystem.h"

std::string SolarPlanetItemMenu::AxisText() const {
  const PlanetSystem* p = planet.get();
  if (!p || !p->hasDetail()) return {};
  const auto& axis = p->detail()->axis;
  // Fractions are cut toward zero: 12.9 and -3.6 show as (12º,-3º).
  return "(" + NumberFormat::Plain(static_cast<std::int64_t>(std::trunc(axis.x))) + "º," +
         NumberFormat::Plain(static_cast<std::int64_t>(std::trunc(axis.z))) + "º)";
}

void SolarPlanetItemMenu::Show() {
  isInitial = false;
  SolarPlanetEditMenu* c = control.get();
  planet = c ? c->planet.get() : nullptr;
  if (ValueLabel* l = planetAxisLabel.get()) l->ConfigText(AxisText());
  ConfigButtons();
  ReleaseChosen();
  currentIndex = 0;
  const int count = ItemCount();
  // With no items the bar's range would end at -1.
  if (count > 0)
    if (ControlBar* bar = chooser()) bar->ConfigInitialValue(0, 0, count - 1);
  DisplayInfo();
  CCMenu::Show();
}

void SolarPlanetItemMenu::Hidden() {
  isInitial = false;
  ReleaseChosen();
  CCMenu::Hidden();
}

void SolarPlanetItemMenu::DisplayInfo() {
  ConfigButtons();
  const int count = ItemCount();
  if (engine::Node* sub = subMenu.get()) sub->SetActive(count > 0);
  if (count <= 0) return;
  isInitial = false;
  // An index past the end falls back to the first item, not the last: index 3 with 3 items becomes
  // 0.
  if (currentIndex < 0 || currentIndex >= count) currentIndex = 0;
  if (ValueLabel* l = indexLabel.get()) l->ConfigValue(static_cast<std::int32_t>(currentIndex));
  ReleaseChosen();
  Choose(currentIndex);
  isInitial = true;
}

void SolarPlanetItemMenu::OnChooserChange() {
  if (!isInitial) return;
  ControlBar* bar = chooser();
  if (!bar || bar->currentValue == currentIndex) return;
  currentIndex = bar->currentValue;
  DisplayInfo();
}

// The item must already be counted: a third one comes with index 2 and range 0 to 2.
void SolarPlanetItemMenu::ChooseNew(int index) {
  currentIndex = index;
  isInitial = false;
  if (ControlBar* bar = chooser()) bar->ConfigInitialValue(index, 0, ItemCount() - 1);
  DisplayInfo();
  // The body reaches further now: the close-up takes it all in.
  if (SolarPlanetEditMenu* c = control.get()) c->ConfigCamViewSize();
}

void SolarPlanetItemMenu::BackToParentMenu() {
  ReleaseChosen();
  isInitial = false;
  CallFunction(backMessage());
}

void SolarPlanetItemMenu::ToEditLayer(engine::Node* item) {
  LayerTools::ChangeToLayer(SolarPlanetEditMenu::kViewLayer, item);
}
