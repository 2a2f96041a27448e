#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/UiDraw.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

// A touch button: rounded gradient body with a normal, pressed and disabled look, an optional
// icon from the atlas and an optional caption of its own (a child Label works as well and is
// dimmed with the disabled look). A click is a press and release inside the button.
class Button : public Widget {
 public:
  enum class Style { Primary, Accent, Danger, Ghost, Round };

  Button() {
    size = {300, 110};
    raycastTarget = true;
  }

  Style style = Style::Primary;
  float rounding = 30.0f;
  std::string icon;         // atlas sprite; drawn left of the caption, or centred without one
  float iconSize = 0;       // 0: from the button height
  bool iconFlipX = false;   // mirrored (the arrow points left)
  std::string caption;      // drawn by the button; empty when a child label shows the text
  std::string captionKey;   // when set, the caption is the localised text of this key
  float captionSize = 40.0f;

  void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
  void RemoveAllListeners() { listeners_.clear(); }

  bool interactable() const { return interactable_; }
  // Disabled: no clicks and the grey look. Instant skips the colour transition.
  void SetInteractable(bool state, bool instant = false);

  // Runs the listeners as a click does (when interactable).
  void Click();

  // 0 = normal look, 1 = disabled look; between while the transition runs.
  float disabledBlend() const { return disabledBlend_; }
  bool pressed() const { return pressed_; }

  std::string CaptionText() const;

  void OnGui(UiSystem& ui) override;

 private:
  std::vector<std::function<void()>> listeners_;
  bool interactable_ = true;
  float disabledBlend_ = 0;
  float pressBlend_ = 0;
  bool pressed_ = false;
};

}  // namespace engine::ui
