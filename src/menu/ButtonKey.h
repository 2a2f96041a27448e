#pragma once
#include <string>

#include <SDL_keycode.h>

#include "engine/Component.h"
#include "engine/Node.h"

namespace engine::input {
class Input;
}

// A keyboard or device key bound to an action: when the key goes down, `func` goes to `target`.
class ButtonKey : public engine::Component {
 public:
  engine::Handle<engine::Node> target;
  std::string func;
  SDL_Keycode keyCode = SDLK_UNKNOWN;
  // Where keys are read; empty: the input the frame loop feeds.
  engine::input::Input* input = nullptr;

  void Update() override;
  void OnButtonClick();
};
