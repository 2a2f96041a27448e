#pragma once
#include <cstdint>

#include <SDL_keycode.h>
#include <glm/vec2.hpp>

namespace engine::input {

// One input event of a script, due at a frame (0 = the first frame played).
struct ScriptEvent {
  enum class Kind : std::uint8_t { FingerDown, FingerMove, FingerUp, MouseDown, MouseMove, MouseUp, Wheel, KeyDown, KeyUp };
  int frame = 0;
  Kind kind = Kind::FingerDown;
  int id = 0;               // finger id, or mouse button (SDL_BUTTON_LEFT / SDL_BUTTON_RIGHT)
  glm::vec2 value{0};       // position (screen coordinates) or wheel scroll
  SDL_Keycode key = SDLK_UNKNOWN;
  int line = 0;             // script line that made it
};

}  // namespace engine::input
