/*
 * A click sends the button's index, not the number it shows; wiring is tried in Awake and again in
 * Start until it succeeds.
 */
#include "menu/ButtonIndex.h"

#include "engine/World.h"
#include "menu/UiWiring.h"

void ButtonIndex::Awake() {
  if (!wired_) wired_ = WireButton(this, &ButtonIndex::OnButtonClick);
}
void ButtonIndex::Start() { Awake(); }

void ButtonIndex::ConfigValue(int number) {
  currentValue = number;
  if (auto* l = label.get()) l->SetText(std::to_string(number));
}

void ButtonIndex::OnButtonClick() {
  if (engine::Node* t = target.get()) engine::Send(t, func, index);
}
