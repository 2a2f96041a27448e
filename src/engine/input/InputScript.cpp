/*
 * Compiles line-based script text into a list of events stamped with frames. Parse cuts the text
 * into lines, Words cuts a line into words, and Builder::Run checks the arguments and emits events
 * at the current frame or at later ones. The Builder carries the current frame and the held
 * fingers and keys from line to line, so lines must be run in order. A helper that meets bad input
 * throws a LineError, which Parse turns into the result's error, stopping at the first one.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include <SDL_keyboard.h>
#include <SDL_mouse.h>

#include "engine/FloatChars.h"
#include "engine/input/Input.h"
#include "engine/os/FileIo.h"

namespace engine::input {

namespace {

using Kind = ScriptEvent::Kind;

// Thrown without a line number; Parse catches it and puts the number in front, so the helpers need
// not know where they are.
struct LineError {
  std::string message;
};

// Counting '\r' as blank lets files with CRLF line ends parse like those with LF.
bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The words of a line, up to a '#' outside quotes. A word in double quotes may hold spaces and
// '#' ("Add Orbit"); the quotes are not part of it.
std::vector<std::string_view> Words(std::string_view line) {
  // The words are views into the caller's text and must not outlive it.
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && Blank(line[i])) ++i;
    // Also ends the loop when only blanks were left, so a blank or comment line gives no words.
    if (i >= line.size() || line[i] == '#') break;
    if (line[i] == '"') {
      const std::size_t close = line.find('"', i + 1);
      if (close == std::string_view::npos) throw LineError{"a quote is not closed"};
      // Refuses text glued to the closing quote, such as "Add"x, but a comment may follow at once.
      if (close + 1 < line.size() && !Blank(line[close + 1]) && line[close + 1] != '#')
        throw LineError{"a closing quote must end its word"};
      // An empty pair of quotes gives an empty word, which still counts as an argument; Text
      // refuses it later.
      out.push_back(line.substr(i + 1, close - i - 1));
      i = close + 1;
      continue;
    }
    std::size_t j = i;
    while (j < line.size() && !Blank(line[j]) && line[j] != '#') ++j;
    // A '#' ends a word even without a space before it: "wait 5#pause" gives "wait" and "5".
    out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

// The whole word must be consumed, so "12px" is refused rather than read as 12. Infinities and NaN
// are refused too, as they would spoil positions.
float Number(std::string_view word, const char* what) {
  float v = 0;
  const char* end = word.data() + word.size();
  auto [p, ec] = engine::FloatFromChars(word.data(), end, v);
  if (ec != std::errc() || p != end || !std::isfinite(v))
    throw LineError{std::string(what) + " \"" + std::string(word) + "\" is not a number"};
  return v;
}

// Both limits are allowed values. A number too large for int fails in from_chars and is reported
// as not a whole number, before the range test.
int Integer(std::string_view word, const char* what, int lo, int hi) {
  int v = 0;
  const char* end = word.data() + word.size();
  auto [p, ec] = std::from_chars(word.data(), end, v);
  if (ec != std::errc() || p != end)
    throw LineError{std::string(what) + " \"" + std::string(word) + "\" is not a whole number"};
  if (v < lo || v > hi)
    throw LineError{std::string(what) + " " + std::to_string(v) + " is outside " + std::to_string(lo) + ".." +
                    std::to_string(hi)};
  return v;
}

// Returns a copy, so the event keeps its text after the script source is gone. The limit counts
// bytes, not characters, so accented letters use up more of it.
std::string Text(std::string_view word, const char* what) {
  if (word.empty()) throw LineError{std::string("the text is empty; it wants ") + what};
  if (word.size() > InputScript::kMaxTextBytes)
    throw LineError{"the text is longer than " + std::to_string(InputScript::kMaxTextBytes) + " bytes"};
  return std::string(word);
}

// Seconds of wall clock: whole or with a fraction, never backwards.
double Seconds(std::string_view word) {
  double v = 0;
  const char* end = word.data() + word.size();
  auto [p, ec] = engine::FloatFromChars(word.data(), end, v);
  if (ec != std::errc() || p != end || !std::isfinite(v))
    throw LineError{"seconds \"" + std::string(word) + "\" is not a number"};
  if (v < 0 || v > InputScript::kMaxClockSeconds)
    throw LineError{"seconds " + std::string(word) + " is outside 0.." + std::to_string(std::int64_t(InputScript::kMaxClockSeconds))};
  return v;
}

SDL_Keycode Key(std::string_view word) {
  if (word == "back") return SDLK_ESCAPE;
  std::string name(word);
  // The word is tried as written first, so that the key "_" itself can still be named.
  SDL_Keycode k = SDL_GetKeyFromName(name.c_str());
  if (k == SDLK_UNKNOWN) {  // names with a space are written with '_' ("Left_Shift")
    std::replace(name.begin(), name.end(), '_', ' ');
    k = SDL_GetKeyFromName(name.c_str());
    // Puts the script's own spelling back for the error message.
    name = std::string(word);
  }
  if (k == SDLK_UNKNOWN) throw LineError{"unknown key \"" + name + "\""};
  return k;
}

// Builds the events while keeping track of what the script holds, so that a line that lifts a
// finger that is not down, or moves the frame backwards, is refused where it stands.
class Builder {
 public:
  // Frames here never run backwards: gestures emit up to their last frame and then move the
  // current frame past it.
  std::vector<ScriptEvent> events;
  int frame = 0;
  int line = 0;
  // Holds only what "down" lines keep touching. Gestures do not mark their fingers, because they
  // have lifted before the next line runs.
  std::array<bool, InputScript::kMaxFingerId + 1> fingerDown{};
  bool mouseDown = false;
  std::vector<SDL_Keycode> keysDown;

  // The reference is good only until the next Emit, which may move the vector's storage. Fill in
  // extra fields before emitting again.
  ScriptEvent& Emit(int at, Kind kind, int id, glm::vec2 value, SDL_Keycode key = SDLK_UNKNOWN) {
    ScriptEvent& e = events.emplace_back();
    e.frame = at;
    e.kind = kind;
    e.id = id;
    e.value = value;
    e.key = key;
    e.line = line;
    return e;
  }
  void Advance(long long frames) {
    // The sum is made in long long, so it cannot overflow int before it is compared with the
    // limit.
    if (frames < 0 || frame + frames > InputScript::kMaxFrame)
      throw LineError{"the script would run past frame " + std::to_string(InputScript::kMaxFrame)};
    frame += int(frames);
  }
  // Passing the first id as "after" gives a second, different finger, which is needed because
  // neither is marked as down. While a script holds finger 0, a tap uses 1 and a two-finger
  // gesture 1 and 2.
  int FreeFinger(int after = -1) const {
    for (int id = after + 1; id <= InputScript::kMaxFingerId; ++id)
      if (!fingerDown[id]) return id;
    throw LineError{"no free finger id for the gesture"};
  }
  // Called before the steps are emitted, so a gesture that does not fit is refused without
  // building its events. With 0 steps, a tap at frame 9999998 still passes and one at 9999999 does
  // not.
  void CheckSteps(int steps) const {
    // The gesture ends at frame + steps + 1; make sure that stays in range.
    if (frame + steps + 2 > InputScript::kMaxFrame)
      throw LineError{"the script would run past frame " + std::to_string(InputScript::kMaxFrame)};
  }

  void Run(const std::vector<std::string_view>& w) {
    const std::string_view cmd = w[0];
    // Counts arguments without the command word. It must come before finger, pos and steps, which
    // index the words without checking that they exist.
    auto need = [&](std::size_t lo, std::size_t hi) {
      const std::size_t n = w.size() - 1;
      if (n < lo || n > hi) {
        std::string want = lo == hi ? std::to_string(lo) : std::to_string(lo) + " or " + std::to_string(hi);
        throw LineError{"\"" + std::string(cmd) + "\" takes " + want + " argument" + (hi == 1 ? "" : "s") + ", not " +
                        std::to_string(n)};
      }
    };
    auto finger = [&](std::size_t i) { return Integer(w[i], "finger id", 0, InputScript::kMaxFingerId); };
    auto pos = [&](std::size_t i) { return glm::vec2(Number(w[i], "x"), Number(w[i + 1], "y")); };
    auto steps = [&](std::size_t i) {
      int n = Integer(w[i], "step count", 1, InputScript::kMaxSteps);
      CheckSteps(n);
      return n;
    };

    if (cmd == "wait") {
      need(1, 1);
      Advance(Integer(w[1], "frame count", 0, InputScript::kMaxFrame));
    } else if (cmd == "frame") {
      need(1, 1);
      const int f = Integer(w[1], "frame", 0, InputScript::kMaxFrame);
      // The current frame itself is accepted and changes nothing.
      if (f < frame)
        throw LineError{"frame " + std::to_string(f) + " is before the current frame " + std::to_string(frame)};
      frame = f;
    } else if (cmd == "down") {
      need(3, 3);
      const int id = finger(1);
      if (fingerDown[id]) throw LineError{"finger " + std::to_string(id) + " is already down"};
      fingerDown[id] = true;
      Emit(frame, Kind::FingerDown, id, pos(2));
    } else if (cmd == "move" || cmd == "up") {
      need(cmd == "move" ? 3 : 1, cmd == "move" ? 3 : 1);
      const int id = finger(1);
      if (!fingerDown[id]) throw LineError{"finger " + std::to_string(id) + " is not down"};
      if (cmd == "move") {
        Emit(frame, Kind::FingerMove, id, pos(2));
      } else {
        fingerDown[id] = false;
        Emit(frame, Kind::FingerUp, id, glm::vec2(0));
      }
    } else if (cmd == "wheel") {
      need(1, 1);
      // Notches become scroll units here, so "wheel -2" emits (0, -24).
      Emit(frame, Kind::Wheel, 0, glm::vec2(0, Number(w[1], "notches") * Input::kWheelNotch));
    } else if (cmd == "keydown" || cmd == "keyup" || cmd == "key") {
      need(1, 1);
      const SDL_Keycode k = Key(w[1]);
      // Keys are compared by code, not by name, so "keydown back" can be ended by "keyup Escape".
      const bool held = std::find(keysDown.begin(), keysDown.end(), k) != keysDown.end();
      if (cmd == "keyup") {
        if (!held) throw LineError{"key \"" + std::string(w[1]) + "\" is not down"};
        std::erase(keysDown, k);
        Emit(frame, Kind::KeyUp, 0, glm::vec2(0), k);
        return;
      }
      // Applies to "key" as well: its own release on the next frame would otherwise lift a key the
      // script still holds.
      if (held) throw LineError{"key \"" + std::string(w[1]) + "\" is already down"};
      Emit(frame, Kind::KeyDown, 0, glm::vec2(0), k);
      if (cmd == "keydown") {
        // "key" is not recorded as held, since it emits its own release below.
        keysDown.push_back(k);
      } else {
        CheckSteps(0);
        Emit(frame + 1, Kind::KeyUp, 0, glm::vec2(0), k);
        Advance(2);
      }
    } else if (cmd == "tap") {
      need(2, 2);
      const int id = FreeFinger();
      const glm::vec2 p = pos(1);
      CheckSteps(0);
      Emit(frame, Kind::FingerDown, id, p);
      Emit(frame + 1, Kind::FingerUp, id, p);
      // Down and up use two frames, so the next line starts on the frame after the lift.
      Advance(2);
    } else if (cmd == "drag" || cmd == "rdrag") {
      need(5, 5);
      const glm::vec2 a = pos(1), b = pos(3);
      const int n = steps(5);
      const bool mouse = cmd == "rdrag";
      if (mouse && mouseDown) throw LineError{"the mouse is already down"};
      // For the mouse the id field carries the button instead of a finger.
      const int id = mouse ? SDL_BUTTON_RIGHT : FreeFinger();
      Emit(frame, mouse ? Kind::MouseDown : Kind::FingerDown, id, a);
      // "drag 0 0 100 0 4" at frame 0 touches at x = 0, moves to 25, 50, 75 and 100 on frames 1 to
      // 4, lifts on frame 5 and leaves the current frame at 6. Starting at k = 1 avoids a move
      // onto the starting point.
      for (int k = 1; k <= n; ++k)
        Emit(frame + k, mouse ? Kind::MouseMove : Kind::FingerMove, id, a + (b - a) * (float(k) / float(n)));
      Emit(frame + n + 1, mouse ? Kind::MouseUp : Kind::FingerUp, id, b);
      Advance(n + 2);
    } else if (cmd == "drag2" || cmd == "pinch") {
      const bool pinch = cmd == "pinch";
      if (pinch) need(5, 5);
      else need(5, 6);
      glm::vec2 a, b;
      float s0, s1;
      if (pinch) {
        // A pinch keeps its centre and changes the spread, while drag2 does the opposite, so both
        // can share the interpolation below.
        a = b = pos(1);
        s0 = Number(w[3], "spread");
        s1 = Number(w[4], "spread");
      } else {
        a = pos(1);
        b = pos(3);
        // The spread is the seventh word, counting the command.
        s0 = s1 = w.size() > 6 ? Number(w[6], "spread") : 100.0f;
      }
      if (s0 < 0 || s1 < 0) throw LineError{"a spread cannot be negative"};
      const int n = steps(5);
      const int f0 = FreeFinger(), f1 = FreeFinger(f0);
      auto place = [&](int at, Kind kind, glm::vec2 centre, float spread) {
        Emit(at, kind, f0, centre - glm::vec2(spread / 2, 0));
        Emit(at, kind, f1, centre + glm::vec2(spread / 2, 0));
      };
      place(frame, Kind::FingerDown, a, s0);
      // "pinch 270 480 100 140 4" starts with fingers at x = 220 and 320, passes through spreads
      // 110, 120 and 130, and ends at 200 and 340.
      for (int k = 1; k <= n; ++k) {
        const float t = float(k) / float(n);
        place(frame + k, Kind::FingerMove, a + (b - a) * t, s0 + (s1 - s0) * t);
      }
      place(frame + n + 1, Kind::FingerUp, b, s1);
      Advance(n + 2);
    } else if (cmd == "press") {
      need(1, 2);
      const int n = w.size() > 2 ? Integer(w[2], "widget number", 1, InputScript::kMaxWidgetNumber) : 1;
      const int id = FreeFinger();
      CheckSteps(0);
      // Where the finger goes is known only when the line comes due: the widget is found then.
      ScriptEvent& e = Emit(frame, Kind::Press, id, glm::vec2(0));
      // Text and count are set before the next Emit, which may invalidate e.
      e.text = Text(w[1], "a caption or node name");
      e.count = n;
      Emit(frame + 1, Kind::FingerUp, id, glm::vec2(0));
      Advance(2);
    } else if (cmd == "expect" || cmd == "expect-screen") {
      need(1, 1);
      Emit(frame, cmd == "expect" ? Kind::Expect : Kind::ExpectScreen, 0, glm::vec2(0)).text =
          Text(w[1], cmd == "expect" ? "a caption or node name" : "a screen name");
    } else if (cmd == "clock") {
      need(1, 1);
      // The current frame stays put, so following lines share this frame with the clock change.
      Emit(frame, Kind::Clock, 0, glm::vec2(0)).seconds = Seconds(w[1]);
    } else {
      throw LineError{"unknown command \"" + std::string(cmd) + "\""};
    }
  }
};

}  // namespace

// On an error the result keeps an empty script and ok stays false; events from earlier lines are
// dropped with the Builder.
InputScript::ParseResult InputScript::Parse(std::string_view text) {
  ParseResult result;
  Builder b;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    // The last line needs no newline. Empty text is handled as one blank line and gives a valid
    // script without events.
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    ++b.line;
    try {
      const auto words = Words(line);
      if (!words.empty()) b.Run(words);
    } catch (const LineError& e) {
      result.line = b.line;
      result.error = "line " + std::to_string(b.line) + ": " + e.message;
      return result;
    }
    if (end == text.size()) break;
    start = end + 1;
  }
  // Gestures emit future events before later lines emit theirs; order by frame, keeping line order.
  std::stable_sort(b.events.begin(), b.events.end(),
                   [](const ScriptEvent& x, const ScriptEvent& y) { return x.frame < y.frame; });
  result.script.events_ = std::move(b.events);
  result.script.length_ = result.script.events_.empty() ? 0 : result.script.events_.back().frame + 1;
  // The two differ both ways: a lone "keydown A" gives length 1 with the current frame still 0,
  // while "tap 1 1" and "wait 10" give length 2 and end 12.
  result.script.end_ = std::max(result.script.length_, b.frame);
  result.ok = true;
  return result;
}

InputScript::ParseResult InputScript::Load(const std::filesystem::path& path) {
  // A directory or a device given as a script is refused, not played as an empty script.
  const FileRead read = ReadFile(path.string(), kMaxTextFileBytes);
  if (!read.ok()) {
    ParseResult r;
    // The line number stays 0 here, which marks the error as belonging to the file.
    r.error = "cannot read the script: " + DescribeFailure(path.string(), read);
    return r;
  }
  // The events hold their own strings, so the file's data may go away when this returns.
  return Parse(read.data);
}

}  // namespace engine::input
