/*
 * Keeps one button of a row selected. A tap is only forwarded to the target with its index; the
 * selection and the mark change when SelectIndex or SelectValue is called. Lookups go through At,
 * which turns an index out of range into null.
 */
#include "menu/ButtonSelect.h"

#include "engine/World.h"
#include "engine/os/Log.h"

void ButtonSelect::Awake() {
  // The row's buttons report here when the layout wires them with "OnClickButton".
  OnMessage("OnClickButton", &ButtonSelect::OnClickButton);
}

ButtonIndex* ButtonSelect::At(int index) const {
  if (index < 0 || index >= static_cast<int>(buttons.size())) return nullptr;
  return buttons[index].get();
}

int ButtonSelect::GetCurrentValue() const { return GetButtonValue(currentIndex); }

int ButtonSelect::GetButtonValue(int index) const {
  if (ButtonIndex* b = At(index)) return b->currentValue;
  engine::LogWarning("ButtonSelect: no button " + std::to_string(index));
  return 0;
}

void ButtonSelect::OnClickButton(int index) {
  if (engine::Node* t = target.get()) engine::Send(t, func, index);
}

void ButtonSelect::SelectIndex(int index) {
  currentIndex = index;
  ShowSelected();
}

void ButtonSelect::InitialButtonValue(int index, int number) {
  if (ButtonIndex* b = At(index)) b->ConfigValue(number);
  else engine::LogWarning("ButtonSelect: no button " + std::to_string(index));
}

void ButtonSelect::SelectValue(int number) {
  if (buttons.empty()) return;
  int chosen = static_cast<int>(buttons.size()) - 1;
  // The scan expects values that rise along the row: with 10, 20 and 50, asking for 15 picks index
  // 1, while 60 matches none and keeps the last, index 2.
  for (int i = 0; i < static_cast<int>(buttons.size()); ++i)
    if (ButtonIndex* b = At(i); b && b->currentValue >= number) {
      chosen = i;
      break;
    }
  SelectIndex(chosen);
}

void ButtonSelect::ShowSelected() {
  ButtonIndex* b = At(currentIndex);
  engine::Node* mark = selectMark.get();
  // Without a button or a mark nothing moves, though currentIndex has already changed.
  if (!b || !mark || !b->node()) return;
  mark->SetLocalPosition(b->node()->LocalPosition());
}
