#pragma once
#include <functional>
#include <vector>

#include "engine/ui/UiDraw.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

// A horizontal slider with a position 0..1: a track, a filled part and a round handle; the whole
// height is the touch area. Every change of the position (drag, tap on the track or a program's
// SetValue) notifies the listeners; SetValueWithoutNotify does not.
class Slider : public Widget {
 public:
  Slider() {
    size = {520, 90};
    raycastTarget = true;
  }

  bool interactable = true;
  Color fillStart = theme::kFillStart;
  Color fillEnd = theme::kFillEnd;

  float value() const { return value_; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  void AddListener(std::function<void(float)> fn) { listeners_.push_back(std::move(fn)); }
  void RemoveAllListeners() { listeners_.clear(); }

  // The position a canvas x gives on this slider's track.
  float ValueAt(float canvasX, const UiSystem& ui) const;

  void OnGui(UiSystem& ui) override;

 private:
  float value_ = 0;
  bool dragging_ = false;
  std::vector<std::function<void(float)>> listeners_;
};

}  // namespace engine::ui
