/*
 * Plays a script's events into an Input frame by frame and puts its questions about the screen to
 * a ScriptHost. PlayFrame takes the events due at frame_ in list order, moving next_ past them,
 * then looks at the expects waiting in watches_, and counts the frame last. A step that fails goes
 * through Fail, which sets error_, and from then on PlayFrame returns false at once.
 */
#include "engine/input/InputScriptPlayer.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/input/Input.h"
#include "engine/input/ScriptHost.h"

namespace engine::input {

namespace {

std::string Quoted(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) {
    if (!out.empty()) out += ", ";
    out += "\"" + n + "\"";
  }
  return out.empty() ? "nothing" : out;
}

}  // namespace

// Ends the script for good: failed() tests for a non-empty error_, next_ jumps past the last event
// and open watches are dropped. The result is always false, so a caller can return it directly.
bool InputScriptPlayer::Fail(const ScriptEvent& e, std::string what) {
  error_ = "line " + std::to_string(e.line) + ": " + std::move(what);
  next_ = script_.events().size();
  watches_.clear();
  return false;
}

bool InputScriptPlayer::TapToward(const ScriptEvent& e, Input& input) {
  const auto from = host_->FindShown(e.from);
  const auto to = host_->FindShown(e.text);
  // When both widgets are missing, the message names e.from.
  if (!from || !to)
    return Fail(e, "no widget \"" + (from ? e.text : e.from) + "\" on screen; visible: " + Quoted(host_->ShownNames()));
  const glm::vec2 way = *to - *from;
  // The negated comparison also catches a NaN length. Two centres this close give normalize no
  // usable direction.
  if (!(glm::length(way) >= 0.5f)) return Fail(e, "\"" + e.text + "\" lies on \"" + e.from + "\": no direction");
  const glm::vec2 size = host_->ScreenSize();
  // A distance of 0 or less means a quarter of the shorter side: on 1280x720 the tap lands 180
  // from the centre (640, 360).
  const float distance = e.value.x > 0 ? e.value.x : std::min(size.x, size.y) / 4;
  input.PressFinger(e.id, size * 0.5f + glm::normalize(way) * distance);
  return true;
}

bool InputScriptPlayer::CheckWatches() {
  for (auto it = watches_.begin(); it != watches_.end();) {
    // Tested before the deadline, so a text that appears on the last frame still passes. An expect
    // at frame 10 with within 5 fails at frame 15 if the text is not shown then.
    if (host_->IsShown(it->text)) {
      it = watches_.erase(it);
    } else if (frame_ >= it->frame + it->within) {
      const ScriptEvent late = *it;  // Fail empties the list
      return Fail(late, "no widget \"" + late.text + "\" on screen within " + std::to_string(late.within) +
                            " frames; visible: " + Quoted(host_->ShownNames()));
    } else {
      ++it;
    }
  }
  return true;
}

bool InputScriptPlayer::PlayFrame(Input& input) {
  if (failed()) return false;
  const auto& events = script_.events();
  // Stops at the first event not yet due, so the events must be sorted by frame.
  for (; next_ < events.size() && events[next_].frame <= frame_; ++next_) {
    const ScriptEvent& e = events[next_];
    using Kind = ScriptEvent::Kind;
    const bool asksGame = e.kind == Kind::Press || e.kind == Kind::Expect || e.kind == Kind::ExpectScreen ||
                          e.kind == Kind::Clock || e.kind == Kind::TapToward;
    // The kinds listed above use host_ without a further null test; finger, mouse and key events
    // play without a host.
    if (asksGame && !host_) return Fail(e, "there is no game to ask");
    switch (e.kind) {
      case Kind::FingerDown: input.PressFinger(e.id, e.value); break;
      case Kind::FingerMove: input.MoveFinger(e.id, e.value); break;
      case Kind::FingerUp: input.ReleaseFinger(e.id); break;
      case Kind::MouseDown: input.PressMouse(e.id, e.value); break;
      case Kind::MouseMove: input.MoveMouse(e.value); break;
      // ReleaseMouse takes no position, so the pointer is moved first.
      case Kind::MouseUp: input.MoveMouse(e.value); input.ReleaseMouse(e.id); break;
      case Kind::Wheel: input.Scroll(e.value); break;
      case Kind::KeyDown: input.PressKey(e.key); break;
      case Kind::KeyUp: input.ReleaseKey(e.key); break;
      case Kind::Press: {
        const auto at = host_->FindPressable(e.text, e.count);
        if (!at) {
          std::string which = "no widget \"" + e.text + "\" on screen";
          if (e.count > 1) which += " (wanted number " + std::to_string(e.count) + ")";
          return Fail(e, which + "; visible: " + Quoted(host_->PressableNames()));
        }
        // Puts the finger down and no more; lifting it takes a FingerUp event with the same id.
        input.PressFinger(e.id, *at);
        break;
      }
      case Kind::Expect:
        if (e.within > 0) {
          watches_.push_back(e);  // looked at below, this frame and the next ones
        } else if (!host_->IsShown(e.text)) {
          return Fail(e, "no widget \"" + e.text + "\" on screen; visible: " + Quoted(host_->ShownNames()));
        }
        break;
      case Kind::TapToward:
        if (!TapToward(e, input)) return false;
        break;
      case Kind::ExpectScreen: {
        const std::string screen = host_->CurrentScreen();
        if (screen != e.text) return Fail(e, "the screen is \"" + screen + "\", not \"" + e.text + "\"");
        break;
      }
      case Kind::Clock: host_->AdvanceClock(e.seconds); break;
    }
  }
  if (!watches_.empty() && !CheckWatches()) return false;
  // Not reached after a failure, so frame_ stays at the frame that failed.
  ++frame_;
  return true;
}

}  // namespace engine::input
