/*
 * Switches a menu's root node on and off and carries its named messages to the controller; an
 * empty targetControl drops them silently.
 */
#include "menu/CCMenu.h"

#include "engine/World.h"
#include "engine/ui/Localization.h"
#include "engine/ui/ScaleTween.h"

void CCMenu::Show() {
  if (!node()) return;
  // Activated before the tween is played, so the pop-in starts on a node that is already active.
  node()->SetActive(true);
  // Menus pop in when their root carries a scale tween.
  if (auto* tween = node()->GetComponent<engine::ui::ScaleTween>()) tween->Play();
}

void CCMenu::Hidden() {
  if (node()) node()->SetActive(false);
}

void CCMenu::CallFunction(std::string_view functionName) {
  if (engine::Node* t = targetControl.get()) engine::Send(t, functionName);
}

void CCMenu::CallFunction(std::string_view functionName, const engine::MessageArg& something) {
  if (engine::Node* t = targetControl.get()) engine::Send(t, functionName, something);
}

std::string CCMenu::GetString(std::string_view text) const {
  return engine::ui::Localization::Instance().Get(text, /*warnMissing=*/true);
}
