/*
 * Feeds hand-made SDL events, or direct finger calls, to an Input and checks the state it offers
 * after each frame. Downs, ups, wheel, deltas and pinch scale describe a single frame, whereas
 * held fingers, buttons and keys carry over until something releases them. The tests therefore
 * often run an extra empty frame, or split events over frames, to tell the two kinds apart.
 * Positions are expected in drawable pixels with y growing upwards, although SDL counts y
 * downwards.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <SDL_mouse.h>
#include <SDL_touch.h>

using engine::input::Finger;
using engine::input::Input;

namespace {

// Builds an SDL touch event, where x and y are fractions of the window from its top left corner,
// not pixels. The default device number only has to differ from SDL_MOUSE_TOUCHID, which marks
// touches that SDL makes up from the mouse.
SDL_Event Touch(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 7) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Here x and y are window coordinates with y down. Passing SDL_TOUCH_MOUSEID as which marks the
// click as one that SDL made up from a touch.
SDL_Event Button(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

SDL_Event Motion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.which = which;
  return e;
}

// The repeat flag is what tells the key events sent while a key is held from its first press.
SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// A precise value of 0 means "not given", and the whole notches are then copied into preciseY, as
// an ordinary mouse wheel would report. A fraction is passed together with y = 0, as in a
// touchpad's small scroll.
SDL_Event Wheel(int y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL, float precise = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = y;
  e.wheel.preciseY = precise != 0 ? precise : float(y);
  e.wheel.direction = direction;
  return e;
}

// Feeds one frame of events.
template <class... E>
void Frame(Input& in, E... events) {
  // The fold over the comma operator hands the events over from left to right, so argument order
  // is event order. With no events it does nothing, and Frame(in) is simply an empty frame.
  in.BeginFrame();
  (in.HandleEvent(events), ...);
  in.EndFrame();
}

}  // namespace

TEST(Input, TouchIsConvertedToBottomLeftPixelsOfTheDrawable) {
  Input in;
  // The window is 400 by 800 units but the drawable has twice as many pixels each way. A touch at
  // 0.25 from the top lies 400 pixels down, which is 1600 - 400 = 1200 counted from the bottom.
  in.SetScreenSize({400, 800}, {800, 1600});  // a high-density screen
  Frame(in, Touch(SDL_FINGERDOWN, 42, 0.25f, 0.25f));
  ASSERT_EQ(in.Fingers().size(), 1u);
  EXPECT_FLOAT_EQ(in.Fingers()[0].position.x, 200.0f);
  EXPECT_FLOAT_EQ(in.Fingers()[0].position.y, 1200.0f);  // near the top of the screen: large y
  ASSERT_EQ(in.FingerDowns().size(), 1u);
  // The id is Input's own small number, not the 42 that SDL gave the finger.
  EXPECT_EQ(in.FingerDowns()[0].id, 0);
}

TEST(Input, MouseIsConvertedToBottomLeftPixelsOfTheDrawable) {
  Input in;
  in.SetScreenSize({400, 800}, {800, 1600});
  // Mouse positions come in window units and must be scaled first: 100 becomes 200, and 600
  // becomes 1200 from the top, hence 1600 - 1200 = 400 from the bottom.
  Frame(in, Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 600));
  ASSERT_EQ(in.Fingers().size(), 1u);
  EXPECT_FLOAT_EQ(in.Fingers()[0].position.x, 200.0f);
  EXPECT_FLOAT_EQ(in.Fingers()[0].position.y, 400.0f);
  EXPECT_FLOAT_EQ(in.PointerPosition().y, 400.0f);
}

TEST(Input, MouseMadeUpFromTouchAndTouchMadeUpFromMouseAreNotCountedTwice) {
  Input in;
  in.SetScreenSize({100, 100});
  // Both events stand for one contact. The made-up click must neither add a second finger nor
  // count as a held left button.
  Frame(in, Touch(SDL_FINGERDOWN, 1, 0.5f, 0.5f), Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 50, SDL_TOUCH_MOUSEID));
  EXPECT_EQ(in.Fingers().size(), 1u);
  EXPECT_FALSE(in.IsLeftButtonHeld());

  Input desk;
  desk.SetScreenSize({100, 100});
  // The same the other way round: the mouse button already made the finger, so the touch made up
  // from it adds neither a finger nor a second down.
  Frame(desk, Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 50), Touch(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
  EXPECT_EQ(desk.Fingers().size(), 1u);
  EXPECT_EQ(desk.FingerDowns().size(), 1u);
}

TEST(Input, MouseIsOneFingerWhileLeftOrRightButtonIsHeld) {
  Input in;
  in.SetScreenSize({100, 100});
  Frame(in, Motion(10, 90));
  EXPECT_TRUE(in.Fingers().empty()) << "hovering is not touching";

  Frame(in, Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 90));
  ASSERT_EQ(in.Fingers().size(), 1u);
  EXPECT_TRUE(in.IsRightButtonHeld());
  EXPECT_EQ(in.FingerDowns().size(), 1u);

  // The left button joins while the right one is still held, so the finger goes on without a new
  // down. The motion from (10, 90) to (30, 80) gives a delta of 20 to the right and 10 up.
  Frame(in, Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 90), Motion(30, 80));
  ASSERT_EQ(in.Fingers().size(), 1u) << "a second button is not a second finger";
  EXPECT_TRUE(in.FingerDowns().empty());
  EXPECT_EQ(in.Fingers()[0].delta, glm::vec2(20, 10)) << "window y down is screen y up";

  // The finger lives until the last of the two buttons is released, so letting go of the right one
  // alone does not lift it.
  Frame(in, Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 30, 80));
  EXPECT_EQ(in.Fingers().size(), 1u);
  EXPECT_FALSE(in.IsRightButtonHeld());

  Frame(in, Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 30, 80));
  EXPECT_TRUE(in.Fingers().empty());
  EXPECT_EQ(in.FingerUps().size(), 1u);
  // An empty frame shows that the lift is reported once and then cleared.
  Frame(in);
  EXPECT_TRUE(in.FingerUps().empty());
}

TEST(Input, WheelNotchIsAScrollOfTwelveAndLastsOneFrame) {
  struct Case {
    int notches;
    Uint32 direction;
    float expected;
  } cases[] = {{1, SDL_MOUSEWHEEL_NORMAL, 12}, {-2, SDL_MOUSEWHEEL_NORMAL, -24}, {1, SDL_MOUSEWHEEL_FLIPPED, -12}};
  for (const auto& c : cases) {
    Input in;
    Frame(in, Wheel(c.notches, c.direction));
    EXPECT_FLOAT_EQ(in.Wheel().y, c.expected) << c.notches;
    Frame(in);
    EXPECT_FLOAT_EQ(in.Wheel().y, 0.0f);
  }
  Input in;
  Frame(in, Wheel(1), Wheel(1));
  EXPECT_FLOAT_EQ(in.Wheel().y, 24.0f) << "notches within one frame add up";
  // The whole-notch field is 0 here, so the expected 0.25 * 12 = 3 can only come from the precise
  // field.
  Frame(in, Wheel(0, SDL_MOUSEWHEEL_NORMAL, 0.25f));
  EXPECT_FLOAT_EQ(in.Wheel().y, 3.0f) << "a touchpad's quarter notch";
}

TEST(Input, KeysPressedOnceAndEscapeIsBack) {
  Input in;
  Frame(in, Key(SDL_KEYDOWN, SDLK_ESCAPE));
  EXPECT_TRUE(in.WasBackPressed());
  EXPECT_TRUE(in.IsKeyHeld(SDLK_ESCAPE));
  // Held and pressed part ways here: a repeat keeps the key held but must not count as a new
  // press, or holding Escape would go back again and again.
  Frame(in, Key(SDL_KEYDOWN, SDLK_ESCAPE, true));
  EXPECT_FALSE(in.WasBackPressed()) << "key repeat is not another press";
  EXPECT_TRUE(in.IsKeyHeld(SDLK_ESCAPE));
  Frame(in, Key(SDL_KEYUP, SDLK_ESCAPE));
  EXPECT_FALSE(in.IsKeyHeld(SDLK_ESCAPE));
  EXPECT_TRUE(in.WasKeyReleased(SDLK_ESCAPE));
  Frame(in, Key(SDL_KEYDOWN, SDLK_AC_BACK));
  EXPECT_TRUE(in.WasBackPressed()) << "the Android back button";
}

TEST(Input, FingerIdsAreLowestFreeAndReused) {
  Input in;
  in.SetScreenSize({100, 100});
  Frame(in, Touch(SDL_FINGERDOWN, 900, 0.1f, 0.1f), Touch(SDL_FINGERDOWN, 901, 0.2f, 0.2f));
  ASSERT_EQ(in.Fingers().size(), 2u);
  EXPECT_EQ(in.Fingers()[0].id, 0);
  EXPECT_EQ(in.Fingers()[1].id, 1);
  // Lifting the first finger must not renumber the other, which keeps id 1. The next touch then
  // fills the gap at 0.
  Frame(in, Touch(SDL_FINGERUP, 900, 0.1f, 0.1f));
  ASSERT_EQ(in.Fingers().size(), 1u);
  EXPECT_EQ(in.Fingers()[0].id, 1);
  Frame(in, Touch(SDL_FINGERDOWN, 902, 0.3f, 0.3f));
  ASSERT_EQ(in.Fingers().size(), 2u);
  EXPECT_EQ(in.FingerDowns()[0].id, 0);
}

TEST(Input, TouchAndLiftInOneFrameIsADownButNotAFinger) {
  Input in;
  in.SetScreenSize({100, 100});
  // Both events fall in one frame, so the finger is gone before anyone can read the held list. The
  // downs and ups still record it, which lets a very quick tap be noticed.
  Frame(in, Touch(SDL_FINGERDOWN, 5, 0.5f, 0.5f), Touch(SDL_FINGERUP, 5, 0.5f, 0.5f));
  EXPECT_TRUE(in.Fingers().empty());
  EXPECT_EQ(in.FingerDowns().size(), 1u);
  EXPECT_EQ(in.FingerUps().size(), 1u);
  EXPECT_FLOAT_EQ(in.PinchScale(), 1.0f);
}

TEST(Input, PinchAndMeanDeltaFollowTheFingers) {
  Input in;
  // Two fingers 100 apart, then 150 apart while both move right by 10 on average.
  in.BeginFrame();
  // PressFinger and its relatives take positions already in bottom-left pixels, so no screen size
  // is set.
  in.PressFinger(0, {100, 500});
  in.PressFinger(1, {200, 500});
  in.EndFrame();
  EXPECT_FLOAT_EQ(in.PinchScale(), 1.0f);
  EXPECT_EQ(in.MeanDelta(), glm::vec2(0));

  in.BeginFrame();
  // The spread grows from 100 to 150, a ratio of 1.5, and the mean of the moves -15 and +35 is 10.
  in.MoveFinger(0, {85, 500});
  in.MoveFinger(1, {235, 500});
  in.EndFrame();
  EXPECT_FLOAT_EQ(in.PinchScale(), 1.5f);
  EXPECT_EQ(in.MeanDelta(), glm::vec2(10, 0));
  EXPECT_EQ(in.Fingers()[0].delta, glm::vec2(-15, 0));

  in.BeginFrame();  // no movement: the scale is relative to the previous frame, not the start
  in.EndFrame();
  EXPECT_FLOAT_EQ(in.PinchScale(), 1.0f);

  in.BeginFrame();
  // The released finger drops out of the mean, so the result is the move of finger 0 alone, from
  // (85, 500) to (95, 510).
  in.ReleaseFinger(1);
  in.MoveFinger(0, {95, 510});
  in.EndFrame();
  EXPECT_FLOAT_EQ(in.PinchScale(), 1.0f) << "one finger has no spread";
  EXPECT_EQ(in.MeanDelta(), glm::vec2(10, 10));
}

TEST(Input, ThreeFingerSpreadIsTheMeanDistanceFromTheCentre) {
  Input in;
  in.BeginFrame();
  in.PressFinger(0, {0, 0});
  in.PressFinger(1, {30, 0});
  in.PressFinger(2, {0, 30});
  in.EndFrame();
  // The centre moves from (10, 10) to (20, 20) while the distance of each finger from it doubles,
  // for finger 0 from about 14.1 to 28.3. Finger 0 itself stays put, so the scale cannot be judged
  // by one finger's travel.
  in.BeginFrame();
  in.MoveFinger(0, {0, 0});
  in.MoveFinger(1, {60, 0});
  in.MoveFinger(2, {0, 60});
  in.EndFrame();
  EXPECT_NEAR(in.PinchScale(), 2.0f, 1e-5f);
}

TEST(Input, FocusLossLiftsEverything) {
  Input in;
  in.SetScreenSize({100, 100});
  // One mouse finger, one touch finger and one key are held at once, so that the loss of focus has
  // something of each kind to release.
  Frame(in, Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 5), Touch(SDL_FINGERDOWN, 3, 0.5f, 0.5f),
        Key(SDL_KEYDOWN, SDLK_a));
  ASSERT_EQ(in.Fingers().size(), 2u);
  SDL_Event lost{};
  lost.type = SDL_WINDOWEVENT;
  // When the window loses focus, the releases may be delivered elsewhere, so Input has to make
  // them up itself. Both fingers must show up as lifted.
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Frame(in, lost);
  EXPECT_TRUE(in.Fingers().empty());
  EXPECT_EQ(in.FingerUps().size(), 2u);
  EXPECT_FALSE(in.IsRightButtonHeld());
  EXPECT_FALSE(in.IsKeyHeld(SDLK_a));
  // A late motion of the lost finger is ignored, and a new touch starts cleanly.
  Frame(in, Touch(SDL_FINGERMOTION, 3, 0.6f, 0.6f));
  EXPECT_TRUE(in.Fingers().empty());
}

TEST(Input, PointerOverUiHook) {
  Input in;
  EXPECT_FALSE(in.IsPointerOverUi()) << "no UI layer: never over a widget";
  bool over = true;
  // The hook is asked at each call and its answer is not kept: changing the captured variable
  // changes the result at once, with no new frame in between.
  in.pointerOverUi = [&] { return over; };
  EXPECT_TRUE(in.IsPointerOverUi());
  over = false;
  EXPECT_FALSE(in.IsPointerOverUi());
}
