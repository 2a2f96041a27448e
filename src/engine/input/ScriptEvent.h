#pragma once
#include <cstdint>
#include <string>

#include <SDL_keycode.h>
#include <glm/vec2.hpp>

namespace engine::input {

// One input event of a script, due at a frame (0 = the first frame played).
struct ScriptEvent {
  enum class Kind : std::uint8_t {
    FingerDown, FingerMove, FingerUp, MouseDown, MouseMove, MouseUp, Wheel, KeyDown, KeyUp,
    // Resolved against the running game when they come due (see ScriptHost).
    Press, Expect, ExpectScreen, Clock, TapToward
  };
  int frame = 0;
  Kind kind = Kind::FingerDown;
  int id = 0;               // finger id, or mouse button (SDL_BUTTON_LEFT / SDL_BUTTON_RIGHT)
  glm::vec2 value{0};       // position (screen coordinates), wheel scroll, or tap-toward's
                            // distance from the centre in x (0: the default)
  SDL_Keycode key = SDLK_UNKNOWN;
  int line = 0;             // script line that made it
  std::string text;         // press / expect: a caption or node name; expect-screen: a screen;
                            // tap-toward: the widget it points at
  std::string from;         // tap-toward: the widget it points from
  int count = 1;            // press: the n-th match, 1-based
  int within = 0;           // expect: frames it may take to show up (0: at once)
  double seconds = 0;       // clock: how far the wall clock moves on
};

}  // namespace engine::input
