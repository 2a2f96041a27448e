// Script lines that speak of the screen: press, expect, expect-screen and clock, parsed and
// played against a host that stands for the game.
#include <gtest/gtest.h>

#include <map>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/input/ScriptHost.h"

using engine::input::Input;
using engine::input::InputScript;
using engine::input::InputScriptPlayer;
using engine::input::ScriptHost;
using Kind = engine::input::ScriptEvent::Kind;

namespace {

// A screen of named widgets at fixed centres; what the player asked is recorded.
class FakeGame : public ScriptHost {
 public:
  // A multimap keeps entries of equal name in the order they were inserted, so the order of
  // emplace calls decides which one is number 1.
  std::multimap<std::string, glm::vec2> widgets;  // name -> centre, in drawing order per name
  // Texts that can be seen but have no position, so a check can find them and a press cannot.
  std::vector<std::string> shown{"AP : 20"};
  std::string screen = "MainScene";
  double clock = 0;
  std::vector<std::pair<std::string, int>> asked;

  // Counts n down over the widgets of that name, so numbering starts at 1: with two entries called
  // "Slot", n = 2 returns the second and n = 3 returns nothing.
  std::optional<glm::vec2> FindPressable(std::string_view text, int n) override {
    asked.emplace_back(std::string(text), n);
    auto [lo, hi] = widgets.equal_range(std::string(text));
    for (auto it = lo; it != hi; ++it)
      if (--n == 0) return it->second;
    return std::nullopt;
  }
  std::vector<std::string> PressableNames() override {
    std::vector<std::string> out;
    for (const auto& [name, at] : widgets) out.push_back(name);
    return out;
  }
  // Looks among the widgets only, because a plain text in shown has no centre to return.
  std::optional<glm::vec2> FindShown(std::string_view text) override {
    auto it = widgets.find(std::string(text));
    return it == widgets.end() ? std::nullopt : std::optional(it->second);
  }
  // The size fixes the numbers in the tap-toward test: the centre is (270, 480) and a quarter of
  // the shorter side is 135.
  glm::vec2 ScreenSize() override { return {540, 960}; }
  // A widget counts as shown as well as a plain text, so "expect" can name either.
  bool IsShown(std::string_view text) override {
    return widgets.count(std::string(text)) || std::find(shown.begin(), shown.end(), text) != shown.end();
  }
  // Lists the plain texts without the widgets. The messages expected from a failed "expect"
  // therefore name "AP : 20" even when an "OK" widget exists.
  std::vector<std::string> ShownNames() override { return shown; }
  std::string CurrentScreen() override { return screen; }
  void AdvanceClock(double s) override { clock += s; }
};

InputScript Parsed(std::string_view text) {
  auto r = InputScript::Parse(text);
  EXPECT_TRUE(r.ok) << r.error;
  return r.script;
}

// Plays every frame of the script; returns the player for its error.
struct Played {
  // The answer of the last PlayFrame call; it turns false in the frame where a line fails.
  bool ok = true;
  std::string error;
  int frames = 0;
  std::vector<glm::vec2> downs;  // where fingers went down, in order
};

// Plays a script against the fake game until it ends or a line fails. The limit of 1000 frames
// keeps a player that never ends from hanging the test.
Played Play(std::string_view text, FakeGame& game) {
  InputScriptPlayer player(Parsed(text), &game);
  Input in;
  Played out;
  while (!player.ended() && out.frames < 1000) {
    in.BeginFrame();
    out.ok = player.PlayFrame(in);
    for (const auto& d : in.FingerDowns()) out.downs.push_back(d.position);
    in.EndFrame();
    // Counted before the failure check, so the frame that failed is included.
    ++out.frames;
    if (!out.ok) break;
  }
  out.error = player.error();
  return out;
}

}  // namespace

// Without quotes each word is an argument of its own. "press Add Orbit" thus takes "Orbit" for the
// widget number, while "expect Add Orbit" has one argument too many. With three arguments the
// middle word of "expect" must be "within", which is why "soon" gets a message of its own and not
// a complaint about the count.
TEST(ScriptScreenLines, MalformedLinesAreRefusedWithTheirLineNumber) {
  struct Case {
    const char* text;
    int line;
    const char* message;
  } cases[] = {
      {"press", 1, "\"press\" takes 1 or 2 arguments, not 0"},
      {"press Add Orbit", 1, "widget number \"Orbit\" is not a whole number"},
      {"press OK 0", 1, "widget number 0 is outside 1..1000"},
      {"press \"Add Orbit", 1, "a quote is not closed"},
      {"press \"Add\"Orbit", 1, "a closing quote must end its word"},
      {"press \"\"", 1, "the text is empty"},
      {"expect", 1, "\"expect\" takes 1 argument, not 0"},
      {"wait 1\nexpect Add Orbit", 2, "\"expect\" takes 1 argument, not 2"},
      {"expect-screen Main Scene", 1, "takes 1 argument, not 2"},
      {"clock", 1, "\"clock\" takes 1 argument"},
      {"clock soon", 1, "seconds \"soon\" is not a number"},
      {"clock -5", 1, "seconds -5 is outside"},
      {"clock 1e12", 1, "outside"},
      {"clock nan", 1, "not a number"},
      {"expect OK within", 1, "\"expect\" takes 1 argument, not 2"},
      {"expect OK soon 30", 1, "\"soon\" where \"within FRAMES\" was expected"},
      {"expect OK within 0", 1, "frame count 0 is outside"},
      {"expect OK within never", 1, "frame count \"never\" is not a whole number"},
      {"tap-toward radar", 1, "\"tap-toward\" takes 2 or 3 arguments, not 1"},
      {"tap-toward radar marker -5", 1, "a distance cannot be negative"},
      {"tap-toward radar marker far", 1, "distance \"far\" is not a number"},
  };
  for (const auto& c : cases) {
    auto r = InputScript::Parse(c.text);
    EXPECT_FALSE(r.ok) << c.text;
    EXPECT_EQ(r.line, c.line) << c.text;
    EXPECT_NE(r.error.find(c.message), std::string::npos) << c.text << " -> " << r.error;
  }
  // One byte more than the limit, the shortest text that must be refused for its length.
  auto longText = InputScript::Parse("expect " + std::string(InputScript::kMaxTextBytes + 1, 'x'));
  EXPECT_FALSE(longText.ok);
  EXPECT_NE(longText.error.find("longer than"), std::string::npos) << longText.error;
}

TEST(ScriptScreenLines, QuotedTextKeepsSpacesAndHashes) {
  // A hash starts a comment only outside quotes: the one after the 2 ends its line, the one in "#1
  // of 3" is part of the text.
  InputScript s = Parsed("press \"Add Orbit\" 2   # the second one\nexpect \"#1 of 3\"\nexpect-screen SolarEditor");
  ASSERT_EQ(s.events().size(), 4u);  // press, its lift, expect, expect-screen
  EXPECT_EQ(s.events()[0].kind, Kind::Press);
  EXPECT_EQ(s.events()[0].text, "Add Orbit");
  EXPECT_EQ(s.events()[0].count, 2);
  EXPECT_EQ(s.events()[1].kind, Kind::FingerUp);
  // The finger is chosen when the line is parsed, although its position is not yet known, so the
  // press and its lift must agree on the id.
  EXPECT_EQ(s.events()[1].id, s.events()[0].id);
  EXPECT_EQ(s.events()[2].text, "#1 of 3");
  EXPECT_EQ(s.events()[3].text, "SolarEditor");
}

// A press goes down in one frame and up in the next, so B and the clock are due in frame 2, and C
// is pressed in that same frame. After its lift in frame 3 the script stands at 4, and the wait
// brings it to 9. The length ends with the last event and ignores that wait.
TEST(ScriptScreenLines, PressTakesTwoFramesLikeATapAndChecksTakeNone) {
  InputScript s = Parsed("press A\nexpect B\nclock 60\npress C\nwait 5");
  std::vector<std::pair<Kind, int>> got;
  for (const auto& e : s.events()) got.emplace_back(e.kind, e.frame);
  const std::vector<std::pair<Kind, int>> want = {{Kind::Press, 0},  {Kind::FingerUp, 1}, {Kind::Expect, 2},
                                                  {Kind::Clock, 2},  {Kind::Press, 2},    {Kind::FingerUp, 3}};
  EXPECT_EQ(got, want);
  EXPECT_EQ(s.length(), 4);
  EXPECT_EQ(s.endFrame(), 9);  // the trailing wait counts for how long a run lasts
}

TEST(ScriptScreenLines, PressTapsTheWidgetWhereverItIsWhenTheLineComesDue) {
  FakeGame game;
  game.widgets.emplace("Gallery", glm::vec2(300, 150));
  game.widgets.emplace("Slot", glm::vec2(10, 20));
  game.widgets.emplace("Slot", glm::vec2(30, 40));
  // The second press names a widget that exists twice, and the number 2 must pick the one at (30,
  // 40).
  Played p = Play("press Gallery\nwait 3\npress Slot 2", game);
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_EQ(p.downs, (std::vector<glm::vec2>{{300, 150}, {30, 40}}));

  // The same script after the layout moved the button: the finger follows it.
  game.widgets.erase("Gallery");
  game.widgets.emplace("Gallery", glm::vec2(90, 700));
  p = Play("press Gallery", game);
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_EQ(p.downs, (std::vector<glm::vec2>{{90, 700}}));
}

// A failed press lists what can be pressed and a failed expect lists what is shown, so the same
// game yields "OK" in one message and "AP : 20" in the other. The wanted number is mentioned when
// it is not the first: "press OK 2" finds one OK and has to say why that was not enough.
TEST(ScriptScreenLines, AFailedLineStopsThePlayNamingItAndWhatIsVisible) {
  struct Case {
    const char* script;
    const char* error;
  } cases[] = {
      {"wait 2\npress Galaxy\npress OK", "line 2: no widget \"Galaxy\" on screen; visible: \"OK\""},
      {"press OK 2", "line 1: no widget \"OK\" on screen (wanted number 2); visible: \"OK\""},
      {"expect OK\nexpect \"GP : 200\"", "line 2: no widget \"GP : 200\" on screen; visible: \"AP : 20\""},
      {"expect-screen SolarEditor", "line 1: the screen is \"MainScene\", not \"SolarEditor\""},
  };
  for (const auto& c : cases) {
    FakeGame game;
    game.widgets.emplace("OK", glm::vec2(5, 5));
    Played p = Play(c.script, game);
    EXPECT_FALSE(p.ok) << c.script;
    EXPECT_EQ(p.error, c.error) << c.script;
  }
  // Nothing after the failed line is played.
  FakeGame game;
  // All three lines are due in frame 0, so this shows that the failure also stops the lines left
  // in the same frame, not just later frames.
  Played p = Play("expect Nothing\nclock 100\ntap 5 5", game);
  EXPECT_FALSE(p.ok);
  EXPECT_EQ(game.clock, 0);
  EXPECT_TRUE(p.downs.empty());
  EXPECT_EQ(p.frames, 1);
}

TEST(ScriptScreenLines, ClockMovesTheHostsClockAndPassesChecksThatHold) {
  FakeGame game;
  game.widgets.emplace("OK", glm::vec2(5, 5));
  // The first four lines run in one frame, in order. The checks cover a widget and a plain text,
  // and the two clock lines add up to 3600.5 seconds.
  Played p = Play("expect-screen MainScene\nexpect OK\nexpect \"AP : 20\"\nclock 3600\nwait 1\nclock 0.5", game);
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_DOUBLE_EQ(game.clock, 3600.5);
}

TEST(ScriptScreenLines, WithoutAGameScreenLinesFail) {
  // No host is passed. Frame 0 holds only the wait and plays without one; the check in frame 1 is
  // the first line that needs a game.
  InputScriptPlayer player(Parsed("wait 1\nexpect OK"));
  Input in;
  in.BeginFrame();
  EXPECT_TRUE(player.PlayFrame(in));
  in.EndFrame();
  in.BeginFrame();
  EXPECT_FALSE(player.PlayFrame(in));
  in.EndFrame();
  EXPECT_EQ(player.error(), "line 2: there is no game to ask");
}

TEST(ScriptScreenLines, AFailedScriptIsFinishedSoNoLoopWaitsOnIt) {
  InputScriptPlayer player(Parsed("press OK\nwait 100"));
  Input in;
  int frames = 0;
  // The wait after the failed press would last 100 frames more. The loop asks only finished(), as
  // a caller that ignores the result of PlayFrame would, and must still stop after one frame; the
  // limit of 10 is there in case it does not.
  while (!player.finished() && frames < 10) {
    in.BeginFrame();
    player.PlayFrame(in);
    in.EndFrame();
    ++frames;
  }
  EXPECT_EQ(frames, 1);
  EXPECT_TRUE(player.ended());
}

// The direction runs from the first widget to the second and is scaled to the distance, then added
// to the centre of the screen, not to the widget. For the marker at (70, 240) the offset from the
// radar is (-30, 40) with length 50, so a distance of 50 taps at (240, 520).
TEST(ScriptScreenLines, TapTowardTapsOffTheCentreTheWayOneWidgetLiesFromAnother) {
  struct Case {
    glm::vec2 marker;
    const char* distance;
    glm::vec2 tap;
  } cases[] = {
      {{130, 200}, "", {270 + 135, 480}},        // right of the ring: a quarter of the short side right
      {{100, 170}, "60", {270, 480 - 60}},        // below it, 60 pixels down
      {{70, 240}, "50", {270 - 30, 480 + 40}},    // up and left, the 3-4-5 way
  };
  for (const auto& c : cases) {
    FakeGame game;
    game.widgets.emplace("radar", glm::vec2(100, 200));
    game.widgets.emplace("marker", c.marker);
    // An empty distance leaves only a blank at the end of the line, which makes this the
    // two-argument form with its default distance.
    Played p = Play(std::string("tap-toward radar marker ") + c.distance + "\nwait 2", game);
    ASSERT_TRUE(p.ok) << p.error;
    ASSERT_EQ(p.downs.size(), 1u);
    EXPECT_NEAR(p.downs[0].x, c.tap.x, 1e-3f) << c.distance;
    EXPECT_NEAR(p.downs[0].y, c.tap.y, 1e-3f) << c.distance;
  }
  // The widgets are looked for when the line comes due; none, or no direction, stops the run.
  FakeGame game;
  game.widgets.emplace("radar", glm::vec2(100, 200));
  Played p = Play("tap-toward radar marker", game);
  EXPECT_EQ(p.error, "line 1: no widget \"marker\" on screen; visible: \"AP : 20\"");
  // Both widgets now share one centre, so the offset has length zero and cannot be scaled to a
  // distance.
  game.widgets.emplace("marker", glm::vec2(100, 200));
  p = Play("wait 1\ntap-toward radar marker", game);
  EXPECT_EQ(p.error, "line 2: \"marker\" lies on \"radar\": no direction");
  EXPECT_TRUE(p.downs.empty());
}

namespace {

// A notice that shows from one frame on, counted in the frames the player has played.
class LateNotice : public FakeGame {
 public:
  int showsFrom = 0;
  int frames = -1;  // PlayFrame asks at least once a frame; frames are counted by the caller
  // Only "Lost" depends on the frame; other texts are answered as in FakeGame.
  bool IsShown(std::string_view text) override { return text == "Lost" ? frames >= showsFrom : FakeGame::IsShown(text); }
};

}  // namespace

// The window of 10 frames includes both ends: the line is due in frame 0, a text first shown in
// frame 10 still passes, and one shown from frame 11 fails.
TEST(ScriptScreenLines, ExpectWithinWaitsForItsTextWhileTheLinesAfterItGoOn) {
  struct Case {
    int showsFrom;
    bool ok;
  } cases[] = {{0, true}, {7, true}, {10, true}, {11, false}};
  for (const auto& c : cases) {
    LateNotice game;
    game.showsFrom = c.showsFrom;
    // The waiting check takes no frames itself, so the taps go down in frames 0 and 4 while it is
    // still open. The script would otherwise be over after frame 5.
    auto r = InputScript::Parse("expect Lost within 10\ntap 5 5\nwait 2\ntap 6 6");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.script.endFrame(), 11);  // the run lasts until the window has closed
    InputScriptPlayer player(r.script, &game);
    Input in;
    int downs = 0;
    bool ok = true;
    // The counter is set before PlayFrame runs, so IsShown sees the number of the frame being
    // played. Leaving by break skips the increment, which is why it still reads 10 after the
    // failure.
    for (game.frames = 0; !player.ended() && game.frames < 100; ++game.frames) {
      in.BeginFrame();
      ok = player.PlayFrame(in);
      downs += int(in.FingerDowns().size());
      in.EndFrame();
      if (!ok) break;
    }
    EXPECT_EQ(ok, c.ok) << c.showsFrom;
    // Two downs are expected in the failing case too, since both taps come before the window
    // closes.
    EXPECT_EQ(downs, 2) << "the taps after the line were played: " << c.showsFrom;
    if (!c.ok) {
      EXPECT_EQ(player.error(), "line 1: no widget \"Lost\" on screen within 10 frames; visible: \"AP : 20\"");
      EXPECT_EQ(game.frames, 10);
    }
  }
}
