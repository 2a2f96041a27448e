#pragma once
#include "engine/Component.h"

// Turns the hub's backdrop slowly about its own vertical axis.
class NebulaScript : public engine::Component {
 public:
  float speed = 1.0f;  // degrees per second of game time

  void Update() override;
};
