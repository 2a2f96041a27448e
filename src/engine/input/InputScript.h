#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/ScriptEvent.h"

namespace engine::input {

// A script of input events for tests and demonstrations (`korvale --script FILE`).
//
// Text format: one command per line, words separated by spaces or tabs; '#' starts a comment;
// blank lines are skipped. Positions are screen coordinates: pixels from the BOTTOM-LEFT corner
// of the window, y up. Numbers may have a fraction. Commands run at the current frame, which
// starts at 0:
//
//   wait N                    the current frame moves on by N frames (N >= 0)
//   frame F                   the current frame becomes F (never earlier than it is)
//   down ID X Y               finger ID (0..9) touches at (X, Y)
//   move ID X Y               finger ID, touching, moves to (X, Y)
//   up ID                     finger ID lifts
//   wheel NOTCHES             the wheel turns by NOTCHES (negative: towards the player); one
//                             notch is a vertical scroll of 12
//   keydown NAME / keyup NAME a key goes down / up; NAME as SDL names keys ("Escape", "A",
//                             "Space", "Left"; a space in a name is written '_', as in
//                             "Left_Shift"), or "back" for the back key (Escape)
//   tap X Y                   a finger touches (X, Y) and lifts on the next frame
//   key NAME                  a key goes down and comes up on the next frame
//   drag X0 Y0 X1 Y1 N        one finger touches (X0, Y0), moves to (X1, Y1) in N equal steps on
//                             the next N frames, and lifts on the frame after
//   drag2 X0 Y0 X1 Y1 N [S]   two fingers S pixels apart side by side (default 100) do the same
//                             with their centre
//   pinch X Y S0 S1 N         two fingers side by side around (X, Y), S0 apart, spread to S1 in
//                             N equal steps on the next N frames, and lift on the frame after
//   rdrag X0 Y0 X1 Y1 N       like drag, with the right mouse button held (desktop turning)
//
// Lines that speak of what is on the screen; they are resolved against the running game when
// their frame comes (see ScriptHost), so a flow does not depend on where a layout puts things.
// TEXT is one word, or any text in double quotes ("Add Orbit"):
//
//   press TEXT [N]            a finger taps the centre of the N-th (default 1st, in drawing order)
//                             visible and enabled button or slider whose caption key (its English
//                             text) or node name is TEXT, and lifts on the next frame
//   expect TEXT               a visible widget, label or panel has TEXT as its node name, its
//                             caption key or the text it shows in the current language
//   expect TEXT within N      the same, at this frame or one of the next N; the lines after it
//                             go on meanwhile (a notice that comes when a fight is over)
//   expect-screen NAME        NAME is the current screen
//   clock SECONDS             the game's wall clock moves on by SECONDS (growth, AP, time away)
//   tap-toward FROM TO [D]    a finger taps D pixels (default a quarter of the window's short
//                             side) from the window's centre, in the direction from the centre of
//                             the visible widget FROM to that of TO, as a compass on the screen
//                             points, and lifts on the next frame; FROM and TO are node names or
//                             caption keys, or the name of a node the widget lies under
//
// A press, expect, expect-screen or tap-toward that finds nothing stops the run (the program
// exits 3 with one line naming the script line and what is visible).
//
// down, move, up, wheel, keydown and keyup leave the current frame where it is, so several of
// them happen together. tap, key, drag, drag2, pinch and rdrag take several frames and move the
// current frame past their last event, so the next line follows them; press and tap-toward do
// the same as tap. expect, expect-screen and clock take no time. Gestures use the lowest finger
// ids that no `down` holds.
//
// Example: a 40-pixel spread pinch in the middle of a 540 x 960 screen, then Escape.
//   wait 10
//   pinch 270 480 100 140 4
//   key back
class InputScript {
 public:
  struct ParseResult;

  // Parses script text; a malformed line gives an error naming the line ("line 3: ...").
  static ParseResult Parse(std::string_view text);
  // Reads and parses a file; an unreadable file is an error too.
  static ParseResult Load(const std::filesystem::path& path);

  const std::vector<ScriptEvent>& events() const { return events_; }
  // The frame after the last event (0 for an empty script).
  int length() const { return length_; }
  // The frame the last line reaches: past length() when the script ends with a wait.
  int endFrame() const { return end_; }

  static constexpr int kMaxFingerId = 9;
  static constexpr int kMaxSteps = 100000;    // steps of one gesture
  static constexpr int kMaxFrame = 10000000;  // the last frame a script may reach
  static constexpr int kMaxWidgetNumber = 1000;
  static constexpr std::size_t kMaxTextBytes = 200;
  static constexpr double kMaxClockSeconds = 10.0 * 366 * 24 * 3600;  // ten years

 private:
  std::vector<ScriptEvent> events_;  // in frame order, then line order
  int length_ = 0;
  int end_ = 0;
};

struct InputScript::ParseResult {
  bool ok = false;
  InputScript script;
  int line = 0;       // the offending line, 1-based (0: the file itself)
  std::string error;  // "line N: what is wrong"
};

}  // namespace engine::input
