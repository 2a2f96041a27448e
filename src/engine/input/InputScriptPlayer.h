#pragma once
#include <string>
#include <vector>

#include "engine/input/InputScript.h"

namespace engine::input {

class Input;
class ScriptHost;

// Plays a script into an Input, one frame per call; needs no window. Lines that speak of the
// screen (press, expect, expect-screen, clock) ask the host; without one they fail.
// Call PlayFrame between Input::BeginFrame and Input::EndFrame, once per frame.
class InputScriptPlayer {
 public:
  InputScriptPlayer() = default;
  explicit InputScriptPlayer(InputScript script, ScriptHost* host = nullptr)
      : script_(std::move(script)), host_(host) {}

  void SetHost(ScriptHost* host) { host_ = host; }

  // Injects the events due at the current frame, then moves on to the next frame. False when a
  // line failed (its message in error()); the events after it are not played.
  bool PlayFrame(Input& input);
  int frame() const { return frame_; }
  // No events left to play (also after a failed line, which ends the script).
  bool finished() const { return failed() || (frame_ >= script_.length() && watches_.empty()); }
  // Past the script's last line, trailing waits included, or stopped by a failed line.
  bool ended() const { return failed() || frame_ >= script_.endFrame(); }
  bool failed() const { return !error_.empty(); }
  // "line L: ..." of the line that failed; empty when none did.
  const std::string& error() const { return error_; }

 private:
  bool Fail(const ScriptEvent& e, std::string what);
  // Taps the window off its centre, the way one widget lies from another.
  bool TapToward(const ScriptEvent& e, Input& input);
  // Closes the open `expect ... within` lines whose text shows; false when a window ran out.
  bool CheckWatches();

  InputScript script_;
  ScriptHost* host_ = nullptr;
  std::size_t next_ = 0;
  std::vector<ScriptEvent> watches_;  // `expect ... within` lines still waiting for their text
  int frame_ = 0;
  std::string error_;
};

}  // namespace engine::input
