/*
 * Polls one key on each update and sends func to the target, falling back to the current input
 * when none is set.
 */
#include "menu/ButtonKey.h"

#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/input/CurrentInput.h"

void ButtonKey::Update() {
  engine::input::Input* in = input;
  if (!in) in = engine::input::CurrentInput();
  if (in && keyCode != SDLK_UNKNOWN && in->WasKeyPressed(keyCode)) OnButtonClick();
}

void ButtonKey::OnButtonClick() {
  if (engine::Node* t = target.get()) engine::Send(t, func);
}
