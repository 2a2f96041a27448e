/*
 * Turns touch, mouse, wheel and key events into one report per frame. Real touches, the mouse and
 * injected fingers share one list of contacts, told apart by source, device and raw id, and go
 * through the same Press, Move and Release. BeginFrame drops the last results and takes the
 * current positions as the baseline, events then change the contacts, and EndFrame derives
 * fingers, mean movement and pinch from them. Downs, ups, keys and wheel are collected while the
 * events come in.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include <SDL_mouse.h>
#include <SDL_touch.h>
#include <glm/geometric.hpp>

namespace engine::input {

namespace {
// Both mouse buttons share this one raw id, so the mouse is a single contact; its Source keeps it
// apart from a touch whose raw id is also 0.
constexpr std::int64_t kMouseRaw = 0;

// Divides by the number of points, so the list must not be empty. Two points 100 pixels apart give
// 50, half their distance.
float Spread(const std::vector<glm::vec2>& points) {
  glm::vec2 centre(0);
  for (auto p : points) centre += p;
  centre /= float(points.size());
  float sum = 0;
  for (auto p : points) sum += glm::length(p - centre);
  return sum / float(points.size());
}
}  // namespace

Input::Input() = default;

// Sizes are raised to at least 1 because FromWindow divides by the window size, and a minimised
// window may report 0.
void Input::SetScreenSize(glm::ivec2 windowSize, glm::ivec2 drawableSize) {
  window_ = glm::max(windowSize, glm::ivec2(1));
  drawable_ = glm::max(drawableSize, glm::ivec2(1));
}

// Flips y in window units first, then scales to pixels. With an 800 x 600 window and a 1600 x 1200
// drawable, (100, 150) becomes (200, 900).
glm::vec2 Input::FromWindow(float x, float y) const {
  const glm::vec2 scale = glm::vec2(drawable_) / glm::vec2(window_);
  return {x * scale.x, (float(window_.y) - y) * scale.y};
}

glm::vec2 Input::FromNormalised(float x, float y) const {
  return {x * float(drawable_.x), (1.0f - y) * float(drawable_.y)};
}

void Input::BeginFrame() {
  // Lifted contacts go here rather than in Release, so their ids stay taken for the rest of the
  // frame in which they lifted.
  std::erase_if(contacts_, [](const Contact& c) { return c.released; });
  // Must come before this frame's events: the deltas and the pinch are measured from here.
  for (auto& c : contacts_) c.previous = c.position;
  downs_.clear();
  ups_.clear();
  pressed_.clear();
  released_.clear();
  wheel_ = glm::vec2(0);
}

void Input::EndFrame() {
  fingers_.clear();
  std::vector<glm::vec2> now, before;
  for (const auto& c : contacts_) {
    if (c.released) continue;
    fingers_.push_back({c.id, c.position, c.position - c.previous});
  }
  std::sort(fingers_.begin(), fingers_.end(), [](const Finger& a, const Finger& b) { return a.id < b.id; });
  meanDelta_ = glm::vec2(0);
  for (const auto& f : fingers_) {
    meanDelta_ += f.delta;
    now.push_back(f.position);
    // For a finger that touched in this frame this is the spot where it touched, as Press sets
    // previous to the same position.
    before.push_back(f.position - f.delta);
  }
  if (!fingers_.empty()) meanDelta_ /= float(fingers_.size());
  pinch_ = 1.0f;
  // Fingers 100 pixels apart that move to 110 apart have spreads 50 and 55, so the scale is 1.1.
  if (fingers_.size() >= 2) {
    const float previous = Spread(before);
    // Fingers that touched on one spot last frame have no spread to compare against.
    if (previous > 1e-4f) pinch_ = Spread(now) / previous;
  }
  // The list is sorted by id, so the pointer follows the lowest id. With no finger left it stays
  // where it was.
  if (!mouseOwnsPointer_ && !fingers_.empty()) pointer_ = fingers_.front().position;
}

// Lifts are reported through the same lists as ordinary ones, so a reader of FingerUps or
// WasKeyReleased sees them. A real "up" arriving later finds nothing held and is ignored.
void Input::ReleaseAll() {
  for (auto& c : contacts_)
    if (!c.released) {
      c.released = true;
      ups_.push_back({c.id, c.position, c.position - c.previous});
    }
  leftHeld_ = rightHeld_ = false;
  for (auto k : held_) released_.push_back(k);
  held_.clear();
}

// Skips released contacts, so a finger that lifts and touches again within one frame gets a new
// contact. The pointer leads into contacts_ and is invalid once that vector grows.
Input::Contact* Input::Find(Source source, std::int64_t device, std::int64_t raw) {
  for (auto& c : contacts_)
    if (!c.released && c.source == source && c.device == device && c.raw == raw) return &c;
  return nullptr;
}

// Contacts released in this frame still count as taken, so one id cannot stand for two fingers in
// a single report. With 0 and 2 taken and no preference (-1), the result is 1.
int Input::AllocateId(int preferred) const {
  auto taken = [&](int id) {
    return std::any_of(contacts_.begin(), contacts_.end(), [&](const Contact& c) { return c.id == id; });
  };
  if (preferred >= 0 && !taken(preferred)) return preferred;
  int id = 0;
  while (taken(id)) ++id;
  return id;
}

void Input::Press(Source source, std::int64_t device, std::int64_t raw, glm::vec2 position, int preferred) {
  if (Contact* c = Find(source, device, raw)) {  // a second "down" without "up": treat as a move
    c->position = position;
    return;
  }
  Contact c{source, device, raw, AllocateId(preferred), position, position};
  contacts_.push_back(c);
  downs_.push_back({c.id, position, glm::vec2(0)});
}

void Input::Move(Source source, std::int64_t device, std::int64_t raw, glm::vec2 position) {
  if (Contact* c = Find(source, device, raw)) c->position = position;
}

void Input::Release(Source source, std::int64_t device, std::int64_t raw) {
  if (Contact* c = Find(source, device, raw)) {
    c->released = true;
    ups_.push_back({c->id, c->position, c->position - c->previous});
  }
}

void Input::PressFinger(int id, glm::vec2 position) {
  pointer_ = position;
  mouseOwnsPointer_ = false;
  Press(Source::Injected, 0, id, position, id);
}
// The pointer moves only if the finger is down; a move for an unknown id changes nothing.
void Input::MoveFinger(int id, glm::vec2 position) {
  if (Find(Source::Injected, 0, id)) {
    pointer_ = position;
    mouseOwnsPointer_ = false;
  }
  Move(Source::Injected, 0, id, position);
}
void Input::ReleaseFinger(int id) { Release(Source::Injected, 0, id); }

void Input::PressMouse(int button, glm::vec2 position) {
  // Read before the flags change: the first button creates the contact, a second one only moves
  // it. Pressing right while left is held therefore adds no second finger.
  const bool wasHeld = leftHeld_ || rightHeld_;
  if (button == SDL_BUTTON_LEFT) leftHeld_ = true;
  else if (button == SDL_BUTTON_RIGHT) rightHeld_ = true;
  else return;
  pointer_ = position;
  mouseOwnsPointer_ = true;
  if (!wasHeld) Press(Source::Mouse, 0, kMouseRaw, position, -1);
  else Move(Source::Mouse, 0, kMouseRaw, position);
}

// With no button held there is no mouse contact, so this moves the pointer alone.
void Input::MoveMouse(glm::vec2 position) {
  pointer_ = position;
  mouseOwnsPointer_ = true;
  Move(Source::Mouse, 0, kMouseRaw, position);
}

void Input::ReleaseMouse(int button) {
  if (button == SDL_BUTTON_LEFT) leftHeld_ = false;
  else if (button == SDL_BUTTON_RIGHT) rightHeld_ = false;
  else return;
  // The finger lifts with the last held button, not with the first one released.
  if (!leftHeld_ && !rightHeld_) Release(Source::Mouse, 0, kMouseRaw);
}

void Input::Scroll(glm::vec2 amount) { wheel_ += amount; }

void Input::PressKey(SDL_Keycode key) {
  if (IsKeyHeld(key)) return;  // key repeat is not a new press
  held_.push_back(key);
  pressed_.push_back(key);
}

void Input::ReleaseKey(SDL_Keycode key) {
  auto it = std::find(held_.begin(), held_.end(), key);
  // A key that is not held, for instance after ReleaseAll, gives no second release.
  if (it == held_.end()) return;
  held_.erase(it);
  released_.push_back(key);
}

bool Input::IsKeyHeld(SDL_Keycode key) const { return std::find(held_.begin(), held_.end(), key) != held_.end(); }
bool Input::WasKeyPressed(SDL_Keycode key) const {
  return std::find(pressed_.begin(), pressed_.end(), key) != pressed_.end();
}
bool Input::WasKeyReleased(SDL_Keycode key) const {
  return std::find(released_.begin(), released_.end(), key) != released_.end();
}
bool Input::WasBackPressed() const { return WasKeyPressed(SDLK_ESCAPE) || WasKeyPressed(SDLK_AC_BACK); }

void Input::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // a touch made up from the mouse
      const glm::vec2 p = FromNormalised(e.tfinger.x, e.tfinger.y);
      mouseOwnsPointer_ = false;
      if (e.type == SDL_FINGERDOWN) Press(Source::Touch, e.tfinger.touchId, e.tfinger.fingerId, p, -1);
      else if (e.type == SDL_FINGERMOTION) Move(Source::Touch, e.tfinger.touchId, e.tfinger.fingerId, p);
      else Release(Source::Touch, e.tfinger.touchId, e.tfinger.fingerId);
      pointer_ = p;
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID) return;  // a mouse click made up from a touch
      PressMouse(e.button.button, FromWindow(float(e.button.x), float(e.button.y)));
      return;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) return;
      // Moves first, so that the lift is recorded at the place where the button came up.
      MoveMouse(FromWindow(float(e.button.x), float(e.button.y)));
      ReleaseMouse(e.button.button);
      return;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      MoveMouse(FromWindow(float(e.motion.x), float(e.motion.y)));
      return;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
      const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      // Touchpads report fractions of a notch in the precise values; wheels give whole notches.
      const float x = e.wheel.preciseX != 0 ? e.wheel.preciseX : float(e.wheel.x);
      const float y = e.wheel.preciseY != 0 ? e.wheel.preciseY : float(e.wheel.y);
      // One whole notch up gives (0, 12), a precise value of 0.5 gives 6, and a flipped wheel
      // changes the sign.
      Scroll(glm::vec2(x, y) * kWheelNotch * flip);
      return;
    }
    case SDL_KEYDOWN:
      // Without this test, repeats of a key still physically down after ReleaseAll would count as
      // a new press.
      if (!e.key.repeat) PressKey(e.key.keysym.sym);
      return;
    case SDL_KEYUP:
      ReleaseKey(e.key.keysym.sym);
      return;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
      return;
    case SDL_APP_WILLENTERBACKGROUND:
      ReleaseAll();
      return;
    default:
      return;
  }
}

}  // namespace engine::input
