/*
 * Exercises the script language from both ends: text parsed into frame-stamped events, and those
 * events played into an Input. The parsing tests read the events, or the error text and line
 * number of a refused script. The playing tests step a player one frame at a time and look at
 * fingers, wheel, buttons and keys after each step, so the number of steps taken before a check
 * decides which event it sees. No window or game is set up, since the lines used here need only an
 * Input.
 */
#include "engine/input/InputScript.h"

#include <gtest/gtest.h>

#include <SDL_mouse.h>

#include <cstdio>
#include <filesystem>
#include <glm/geometric.hpp>
#include <fstream>

#include "engine/input/Input.h"
#include "engine/input/InputScriptPlayer.h"

using engine::input::Input;
using engine::input::InputScript;
using engine::input::InputScriptPlayer;
using Kind = engine::input::ScriptEvent::Kind;

namespace {

// A parse failure is recorded with EXPECT because ASSERT cannot be used in a function that returns
// a value. The calling test therefore goes on with whatever script the result holds, and its later
// failures may be mere consequences of this one.
InputScript Parsed(std::string_view text) {
  auto r = InputScript::Parse(text);
  EXPECT_TRUE(r.ok) << r.error;
  return r.script;
}

// Runs one frame of a script player against an input.
void PlayFrame(Input& in, InputScriptPlayer& player) {
  // The player must run between BeginFrame and EndFrame, just as real events do, so that what the
  // test reads afterwards belongs to this one frame.
  in.BeginFrame();
  player.PlayFrame(in);
  in.EndFrame();
}

}  // namespace

// Each message is only a fragment that must occur in the error. Several rows pin limits that build
// up over lines: 9000000 frames pass alone, but 2000000 more go past the last allowed frame, and a
// drag starting at 9999999 is refused because its own steps would cross it. Fingers 0 to 8 held
// down leave one free id, while a pinch needs two. 1e40 is refused as a number because it does not
// fit a float.
TEST(InputScript, MalformedLinesAreRefusedWithTheirLineNumber) {
  struct Case {
    const char* text;
    int line;
    const char* message;
  } cases[] = {
      {"jump 1 2", 1, "unknown command \"jump\""},
      {"# ok\n\nwait x", 3, "frame count \"x\" is not a whole number"},
      {"wait -1", 1, "outside"},
      {"wait 1 2", 1, "\"wait\" takes 1 argument, not 2"},
      {"down 0 10", 1, "takes 3 arguments, not 2"},
      {"down 0 10 abc", 1, "y \"abc\" is not a number"},
      {"down 0 10 nan", 1, "is not a number"},
      {"down 0 1e40 5", 1, "is not a number"},
      {"down 10 1 1", 1, "finger id 10 is outside 0..9"},
      {"down 0 1 1\ndown 0 2 2", 2, "finger 0 is already down"},
      {"move 1 5 5", 1, "finger 1 is not down"},
      {"down 1 5 5\nup 1\nup 1", 3, "finger 1 is not down"},
      {"wait 5\nframe 3", 2, "frame 3 is before the current frame 5"},
      {"tap 10", 1, "\"tap\" takes 2 arguments"},
      {"drag 0 0 10 10 0", 1, "step count 0 is outside"},
      {"drag2 0 0 10 10 3 50 9", 1, "takes 5 or 6 arguments, not 7"},
      {"pinch 10 10 -5 20 3", 1, "spread cannot be negative"},
      {"pinch 10 10 5 20 1.5", 1, "not a whole number"},
      {"key NoSuchKey", 1, "unknown key \"NoSuchKey\""},
      {"keyup A", 1, "key \"A\" is not down"},
      {"keydown A\nkey A", 2, "already down"},
      {"wheel up", 1, "notches \"up\" is not a number"},
      {"wait 9000000\nwait 2000000", 2, "past frame"},
      {"frame 9999999\ndrag 0 0 1 1 100", 2, "past frame"},
      {"down 0 1 1\ndown 1 1 1\ndown 2 1 1\ndown 3 1 1\ndown 4 1 1\ndown 5 1 1\ndown 6 1 1\ndown 7 1 1\ndown 8 1 "
       "1\npinch 5 5 1 2 1",
       10, "no free finger id"},
  };
  for (const auto& c : cases) {
    auto r = InputScript::Parse(c.text);
    EXPECT_FALSE(r.ok) << c.text;
    EXPECT_EQ(r.line, c.line) << c.text;
    EXPECT_NE(r.error.find(c.message), std::string::npos) << c.text << " -> " << r.error;
    // rfind with start position 0 can match only at the very beginning, so this requires the error
    // to open with the line number rather than just contain it.
    EXPECT_EQ(r.error.rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << r.error;
  }
}

TEST(InputScript, CommentsBlankLinesAndCarriageReturnsAreAccepted) {
  auto s = Parsed("# a demo\r\n\r\n   \t\ndown 0 1.5 2   # touch\r\nup 0\r\n");
  ASSERT_EQ(s.events().size(), 2u);
  EXPECT_EQ(s.events()[0].kind, Kind::FingerDown);
  EXPECT_EQ(s.events()[0].value, glm::vec2(1.5f, 2.0f));
  EXPECT_EQ(s.events()[0].line, 4);
  EXPECT_EQ(s.length(), 1);
}

// A gesture moves the current frame past its last event, while a wheel line leaves it where it is.
// So the key after the wheel shares frame 2, and after its release in frame 3 the script stands at
// 4, which the wait turns into 6. A drag of 3 steps takes five frames: down, three moves, up.
TEST(InputScript, GesturesTakeFramesAndTheNextLineFollowsThem) {
  auto s = Parsed(
      "tap 10 20\n"        // frames 0 (down) and 1 (up)
      "wheel -1\n"         // frame 2
      "key back\n"         // frames 2 and 3
      "wait 2\n"           // frame 6
      "drag 0 0 30 0 3\n"  // frames 6..10
      "frame 20\n"
      "down 4 1 1\n");
  std::vector<std::pair<int, Kind>> got;
  for (const auto& e : s.events()) got.push_back({e.frame, e.kind});
  const std::vector<std::pair<int, Kind>> want = {
      {0, Kind::FingerDown}, {1, Kind::FingerUp},   {2, Kind::Wheel},      {2, Kind::KeyDown},
      {3, Kind::KeyUp},      {6, Kind::FingerDown}, {7, Kind::FingerMove}, {8, Kind::FingerMove},
      {9, Kind::FingerMove}, {10, Kind::FingerUp},  {20, Kind::FingerDown}};
  EXPECT_EQ(got, want);
  // One notch is 12 units of scroll, so -1 notch is stored as -12.
  EXPECT_EQ(s.events()[2].value.y, -12.0f);
  EXPECT_EQ(s.events()[3].key, SDLK_ESCAPE);
  // Going from 0 to 30 in 3 steps moves 10 a step, and the first step already differs from the
  // point of touch.
  EXPECT_EQ(s.events()[6].value, glm::vec2(10, 0)) << "first of three steps";
  // The length is one more than the frame of the last event, here 20.
  EXPECT_EQ(s.length(), 21);
}

// "back" is a name of the script's own for Escape. An underscore stands for the blank in a key
// name, since a blank would end the word: Left_Shift is the key SDL calls "Left Shift".
TEST(InputScript, KeyNamesAsSdlNamesThem) {
  struct Case {
    const char* name;
    SDL_Keycode key;
  } cases[] = {{"back", SDLK_ESCAPE}, {"Escape", SDLK_ESCAPE}, {"A", SDLK_a}, {"Space", SDLK_SPACE},
               {"Left_Shift", SDLK_LSHIFT}, {"Return", SDLK_RETURN}};
  for (const auto& c : cases) {
    auto s = Parsed(std::string("keydown ") + c.name);
    ASSERT_EQ(s.events().size(), 1u) << c.name;
    EXPECT_EQ(s.events()[0].key, c.key) << c.name;
  }
}

TEST(InputScript, GestureFingersAvoidHeldOnes) {
  auto s = Parsed("down 0 5 5\ntap 50 50\n");
  ASSERT_EQ(s.events().size(), 3u);
  // Finger 0 is still held when the tap comes, so the tap must take the next free id or it would
  // press a finger that is already down.
  EXPECT_EQ(s.events()[1].id, 1);
}

TEST(InputScript, LoadReportsAnUnreadableFile) {
  auto r = InputScript::Load("/nonexistent/dir/script.txt");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("cannot read"), std::string::npos);
  // A folder or a device is refused, not played as an empty script.
  for (const char* notAFile : {"/tmp", "/dev/zero"}) {
    r = InputScript::Load(notAFile);
    EXPECT_FALSE(r.ok) << notAFile;
    EXPECT_NE(r.error.find("not a file"), std::string::npos) << r.error;
  }

  const auto path = std::filesystem::temp_directory_path() / "korvale_input_script_test.txt";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before Load opens it.
  std::ofstream(path) << "wait 1\nbogus\n";
  r = InputScript::Load(path);
  // Removed before the checks, so a failing check does not leave the file behind.
  std::filesystem::remove(path);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "line 2: unknown command \"bogus\"");
}

TEST(InputScriptPlayer, PinchGivesTheSpreadRatioEachFrame) {
  Input in;  // no window: the player only needs the Input
  // The wait makes frame 0 empty. The spread then goes from 100 to 140 in 4 steps of 10, so the
  // ratios are 110/100, 120/110, 130/120 and 140/130, each against the frame before and not
  // against the start.
  InputScriptPlayer player(Parsed("wait 1\npinch 270 480 100 140 4\n"));
  PlayFrame(in, player);
  EXPECT_TRUE(in.Fingers().empty());
  PlayFrame(in, player);  // frame 1: the fingers touch
  ASSERT_EQ(in.Fingers().size(), 2u);
  EXPECT_EQ(in.FingerDowns().size(), 2u);
  // In the frame of the touch there is no earlier spread to compare with, so the scale is neutral.
  EXPECT_FLOAT_EQ(in.PinchScale(), 1.0f);
  for (int k = 1; k <= 4; ++k) {
    PlayFrame(in, player);
    ASSERT_EQ(in.Fingers().size(), 2u);
    EXPECT_NEAR(in.PinchScale(), (100.0f + 10 * k) / (100.0f + 10 * (k - 1)), 1e-5f) << k;
    EXPECT_NEAR(glm::length(in.MeanDelta()), 0.0f, 1e-4f) << "a pinch about a fixed centre";
    EXPECT_FLOAT_EQ(in.Fingers()[1].position.x - in.Fingers()[0].position.x, 100.0f + 10 * k);
  }
  // After the last move the lift is still to come, in a frame of its own.
  EXPECT_FALSE(player.finished());
  PlayFrame(in, player);
  EXPECT_TRUE(in.Fingers().empty());
  EXPECT_EQ(in.FingerUps().size(), 2u);
  EXPECT_TRUE(player.finished());
}

TEST(InputScriptPlayer, TwoFingerDragMovesTheMeanWithoutPinching) {
  Input in;
  InputScriptPlayer player(Parsed("drag2 100 100 150 60 2 80\n"));
  // The first frame only puts the two fingers down; the movement of (50, -40) is then split over
  // two frames, giving (25, -20) each.
  PlayFrame(in, player);
  for (int k = 0; k < 2; ++k) {
    PlayFrame(in, player);
    ASSERT_EQ(in.Fingers().size(), 2u);
    EXPECT_NEAR(in.MeanDelta().x, 25.0f, 1e-4f);
    EXPECT_NEAR(in.MeanDelta().y, -20.0f, 1e-4f);
    EXPECT_NEAR(in.PinchScale(), 1.0f, 1e-5f);
  }
}

TEST(InputScriptPlayer, RightButtonDragIsOneFingerWithTheRightButtonHeld) {
  Input in;
  // The drag fills frames 0 to 3: down, two moves of 20 pixels, up. The wheel line comes due in
  // frame 4, so the wheel must still read zero in the frame of the lift.
  InputScriptPlayer player(Parsed("rdrag 10 10 50 10 2\nwheel 1\n"));
  PlayFrame(in, player);
  EXPECT_TRUE(in.IsRightButtonHeld());
  PlayFrame(in, player);
  ASSERT_EQ(in.Fingers().size(), 1u);
  EXPECT_EQ(in.MeanDelta(), glm::vec2(20, 0));
  PlayFrame(in, player);
  PlayFrame(in, player);
  EXPECT_FALSE(in.IsRightButtonHeld());
  EXPECT_TRUE(in.Fingers().empty());
  EXPECT_FLOAT_EQ(in.Wheel().y, 0.0f);
  PlayFrame(in, player);
  EXPECT_FLOAT_EQ(in.Wheel().y, 12.0f);
}

TEST(InputScriptPlayer, KeyAndTapAreSeenForOneFrame) {
  Input in;
  // The key is pressed in frame 0 and released in frame 1, so the tap goes down in frame 2 and up
  // in frame 3.
  InputScriptPlayer player(Parsed("key Escape\ntap 5 6\n"));
  PlayFrame(in, player);
  EXPECT_TRUE(in.WasBackPressed());
  PlayFrame(in, player);
  EXPECT_FALSE(in.WasBackPressed());
  EXPECT_FALSE(in.IsKeyHeld(SDLK_ESCAPE));
  PlayFrame(in, player);
  ASSERT_EQ(in.FingerDowns().size(), 1u);
  EXPECT_EQ(in.FingerDowns()[0].position, glm::vec2(5, 6));
  EXPECT_EQ(in.PointerPosition(), glm::vec2(5, 6)) << "the pointer follows scripted fingers";
  PlayFrame(in, player);
  EXPECT_EQ(in.FingerUps().size(), 1u);
  EXPECT_TRUE(player.finished());
}
