/*
 * Turns the back key into a return to the hub and hands message texts to two labels; a control or
 * label that is not set makes its call do nothing.
 */
#include "galaxy/GalaxyBasicHud.h"

#include "engine/input/CurrentInput.h"
#include "engine/input/Input.h"
#include "galaxy/GalaxyControl.h"
#include "menu/MessageLabel.h"

void GalaxyBasicHud::Update() {
  const engine::input::Input* in = engine::input::CurrentInput();
  if (in && in->WasBackPressed()) OnClickBackButton();
}

void GalaxyBasicHud::OnClickBackButton() {
  if (control) control->BackToMainScene();
}

void GalaxyBasicHud::ShowMainMessage(const std::string& text, float seconds) {
  if (mainMessage) mainMessage->ShowMessage(text, seconds);
}

void GalaxyBasicHud::ShowMessage(const std::string& text, float seconds) {
  if (message) message->ShowMessage(text, seconds);
}
