/*
 * Turns a toolkit button into one numbered slot. The list fills it through ConfigLabel and
 * ShowCurrent, and a tap passes the number last set back to the list's LoadSolar.
 */
#include "shell/MainLoadingButton.h"

#include <string>

#include "engine/ui/Button.h"
#include "shell/MainLoadingMenu.h"
#include "menu/UiWiring.h"

void MainLoadingButton::Awake() { Wire(); }
void MainLoadingButton::Start() { Wire(); }

void MainLoadingButton::Wire() {
  // Called from both Awake and Start: wired_ keeps the tap handler from being added twice, and a
  // failed first try is repeated in Start.
  if (!wired_) wired_ = WireButton(this, &MainLoadingButton::OnClickButton);
}

void MainLoadingButton::ConfigLabel(bool hasSolar, int number) {
  index = number;
  if (auto* l = indexLabel.get()) l->SetText(std::to_string(number));
  if (auto* l = stateLabel.get()) l->SetText(hasSolar ? "O" : "-");
  // A slot that holds a system stands out from the empty ones.
  if (auto* b = node()->GetComponent<engine::ui::Button>())
    b->style = hasSolar ? engine::ui::Button::Style::Primary : engine::ui::Button::Style::Ghost;
}

void MainLoadingButton::ShowCurrent(bool current) {
  if (engine::Node* mark = currentMark.get()) mark->SetActive(current);
}

void MainLoadingButton::OnClickButton() {
  if (MainLoadingMenu* menu = target.get()) menu->LoadSolar(index);
}
