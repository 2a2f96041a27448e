/*
 * Stores a target, a message name and an index, and sends them together when the toolkit button is
 * clicked. Until ConfigButton sets a target, a click does nothing.
 */
#include "menu/CCButton.h"

#include "engine/World.h"
#include "engine/ui/Button.h"
#include "menu/UiWiring.h"

void CCButton::Awake() { Wire(); }
void CCButton::Start() { Wire(); }

void CCButton::Wire() {
  if (!wired_) wired_ = WireButton(this, &CCButton::OnClickButton);
}

void CCButton::ConfigButton(engine::Node* target, std::string functionName, int index) {
  target_ = target;
  functionName_ = std::move(functionName);
  index_ = index;
}

void CCButton::OnClickButton() {
  if (engine::Node* t = target_.get()) engine::Send(t, functionName_, index_);
}

void CCButton::ClickEnable(bool state) {
  if (!node()) return;
  if (auto* b = node()->GetComponent<engine::ui::Button>()) {
    b->SetInteractable(state, /*instant=*/true);
    // Switched together with the interactable state, so a disabled button also stops taking
    // touches.
    b->raycastTarget = state;
  }
}

void CCButton::ChangeText(std::string text) {
  if (auto* l = label.get()) l->SetText(std::move(text));
}
