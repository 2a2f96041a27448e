#pragma once
#include "engine/Component.h"
#include "engine/Node.h"

// A button kept in the menus' layout but never offered: it hides itself at once.
class GameCenterButton : public engine::Component {
 public:
  engine::Handle<engine::Node> button;

  void Start() override {
    if (engine::Node* b = button.get()) b->SetActive(false);
  }
};
