#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include <SDL_events.h>
#include <SDL_keycode.h>
#include <glm/vec2.hpp>

#include "engine/input/Finger.h"

namespace engine::input {

// Touch, mouse, wheel and keys, gathered per frame into the gesture report.
//
// Screen coordinates everywhere in this class: drawable pixels, origin at the BOTTOM-LEFT corner
// of the window, x to the right, y UP. SDL's top-left, y-down window coordinates and its
// normalised touch coordinates are converted on the way in.
//
// Frame protocol (the app's frame loop):
//   input.BeginFrame();                  // new frame: last frame's events are dropped
//   while (SDL_PollEvent(&e)) input.HandleEvent(e);
//   script.PlayFrame(input);             // optional: scripted events of this frame
//   input.EndFrame();                    // the report is built; read it until the next BeginFrame
//
// Fingers: every touch finger is one finger. On a desktop the mouse is one finger while its left
// or right button is held (so a right-button drag is a one-finger gesture with the right button
// held). Mouse events that SDL synthesises from touches, and touches it synthesises from the
// mouse, are ignored so that nothing is counted twice.
class Input {
 public:
  Input();

  // The window size in SDL window units and the drawable size in pixels (they differ on
  // high-density screens). Touch and mouse positions are scaled to the drawable.
  void SetScreenSize(glm::ivec2 windowSize, glm::ivec2 drawableSize);
  void SetScreenSize(glm::ivec2 size) { SetScreenSize(size, size); }
  glm::vec2 ScreenSize() const { return glm::vec2(drawable_); }

  void BeginFrame();
  void HandleEvent(const SDL_Event& event);
  void EndFrame();

  // Releases every finger, button and key (focus lost, app paused).
  void ReleaseAll();

  // Direct injection in screen coordinates, used by input scripts and tests. Injected fingers
  // are their own source: an injected id never collides with a real touch; the reported id is
  // the requested one when it is free.
  void PressFinger(int id, glm::vec2 position);
  void MoveFinger(int id, glm::vec2 position);
  void ReleaseFinger(int id);
  // Mouse: button is SDL_BUTTON_LEFT or SDL_BUTTON_RIGHT.
  void PressMouse(int button, glm::vec2 position);
  void MoveMouse(glm::vec2 position);
  void ReleaseMouse(int button);
  // One wheel notch is a scroll of 12 (so it zooms by 12 / 120 = 10 %); up / right positive.
  void Scroll(glm::vec2 amount);
  void PressKey(SDL_Keycode key);
  void ReleaseKey(SDL_Keycode key);

  static constexpr float kWheelNotch = 12.0f;

  // The gesture report of this frame.
  // Fingers touching at the end of the frame's events, sorted by id.
  const std::vector<Finger>& Fingers() const { return fingers_; }
  // Fingers that touched during this frame (position where they touched), in order of touch.
  // A finger that touched and lifted within one frame is here but not in Fingers().
  const std::vector<Finger>& FingerDowns() const { return downs_; }
  // Fingers that lifted during this frame (last position).
  const std::vector<Finger>& FingerUps() const { return ups_; }
  // Spread of the fingers now divided by their spread in the previous frame; 1 with fewer than
  // two fingers. The spread is the mean distance of the fingers from their centre.
  float PinchScale() const { return pinch_; }
  // Mean movement of the fingers since the previous frame, pixels; 0 with no fingers.
  glm::vec2 MeanDelta() const { return meanDelta_; }

  // Wheel scroll of this frame (see kWheelNotch).
  glm::vec2 Wheel() const { return wheel_; }
  bool IsRightButtonHeld() const { return rightHeld_; }
  bool IsLeftButtonHeld() const { return leftHeld_; }
  // Where the pointer is: the last mouse position, or the first touching finger.
  glm::vec2 PointerPosition() const { return pointer_; }

  bool IsKeyHeld(SDL_Keycode key) const;
  bool WasKeyPressed(SDL_Keycode key) const;
  bool WasKeyReleased(SDL_Keycode key) const;
  // Escape on a desktop, the back button on Android.
  bool WasBackPressed() const;

  // Set by the UI layer (Dear ImGui's WantCaptureMouse): is the pointer over a menu widget.
  std::function<bool()> pointerOverUi;
  bool IsPointerOverUi() const { return pointerOverUi ? pointerOverUi() : false; }

 private:
  enum class Source : std::uint8_t { Touch, Mouse, Injected };
  struct Contact {
    Source source;
    std::int64_t device;  // SDL touch device, 0 otherwise
    std::int64_t raw;     // SDL finger id, or the injected id
    int id;
    glm::vec2 position;
    glm::vec2 previous;
    bool released = false;
  };

  Contact* Find(Source source, std::int64_t device, std::int64_t raw);
  void Press(Source source, std::int64_t device, std::int64_t raw, glm::vec2 position, int preferred);
  void Move(Source source, std::int64_t device, std::int64_t raw, glm::vec2 position);
  void Release(Source source, std::int64_t device, std::int64_t raw);
  int AllocateId(int preferred) const;
  glm::vec2 FromWindow(float x, float y) const;
  glm::vec2 FromNormalised(float x, float y) const;
  void UpdateMouseFinger(glm::vec2 position);

  glm::ivec2 window_{1, 1};
  glm::ivec2 drawable_{1, 1};

  std::vector<Contact> contacts_;
  std::vector<Finger> fingers_, downs_, ups_;
  float pinch_ = 1.0f;
  glm::vec2 meanDelta_{0};
  glm::vec2 wheel_{0};
  glm::vec2 pointer_{0};
  bool leftHeld_ = false, rightHeld_ = false;
  bool mouseOwnsPointer_ = false;  // the last pointer event came from the mouse
  std::vector<SDL_Keycode> held_, pressed_, released_;
};

}  // namespace engine::input
