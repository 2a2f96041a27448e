#pragma once
#include <glm/vec2.hpp>

namespace engine::input {

// One touching finger (or the mouse while a button is held) as the gesture report gives it.
// Positions are screen coordinates: drawable pixels, origin at the bottom-left corner, x to the
// right, y up (the convention of the camera's screen/world conversion).
struct Finger {
  int id = 0;              // small stable number while the finger touches; lowest free on touch
  glm::vec2 position{0};   // where it is now
  glm::vec2 delta{0};      // movement since the previous frame (since it touched, in that frame)
};

}  // namespace engine::input
