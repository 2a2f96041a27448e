#pragma once
#include "engine/input/InputScript.h"

namespace engine::input {

class Input;

// Plays a script into an Input, one frame per call; needs no window.
// Call PlayFrame between Input::BeginFrame and Input::EndFrame, once per frame.
class InputScriptPlayer {
 public:
  InputScriptPlayer() = default;
  explicit InputScriptPlayer(InputScript script) : script_(std::move(script)) {}

  // Injects the events due at the current frame, then moves on to the next frame.
  void PlayFrame(Input& input);
  int frame() const { return frame_; }
  bool finished() const { return frame_ >= script_.length(); }

 private:
  InputScript script_;
  std::size_t next_ = 0;
  int frame_ = 0;
};

}  // namespace engine::input
