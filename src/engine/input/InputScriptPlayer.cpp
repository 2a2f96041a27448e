#include "engine/input/InputScriptPlayer.h"

#include "engine/input/Input.h"

namespace engine::input {

void InputScriptPlayer::PlayFrame(Input& input) {
  const auto& events = script_.events();
  for (; next_ < events.size() && events[next_].frame <= frame_; ++next_) {
    const ScriptEvent& e = events[next_];
    using Kind = ScriptEvent::Kind;
    switch (e.kind) {
      case Kind::FingerDown: input.PressFinger(e.id, e.value); break;
      case Kind::FingerMove: input.MoveFinger(e.id, e.value); break;
      case Kind::FingerUp: input.ReleaseFinger(e.id); break;
      case Kind::MouseDown: input.PressMouse(e.id, e.value); break;
      case Kind::MouseMove: input.MoveMouse(e.value); break;
      case Kind::MouseUp: input.MoveMouse(e.value); input.ReleaseMouse(e.id); break;
      case Kind::Wheel: input.Scroll(e.value); break;
      case Kind::KeyDown: input.PressKey(e.key); break;
      case Kind::KeyUp: input.ReleaseKey(e.key); break;
    }
  }
  ++frame_;
}

}  // namespace engine::input
