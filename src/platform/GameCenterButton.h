#pragma once
#include <functional>

#include "engine/Component.h"

// A button kept in the menus' layout but never offered: it hides itself at once.
class GameCenterButton : public engine::Component {
 public:
  std::function<void(bool shown)> button;

  void Start() override {
    if (button) button(false);
  }
};
