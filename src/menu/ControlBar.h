#pragma once
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"

// A slider that stands for an integer in a range. Every change of the slider updates
// `currentValue` and the read-out, then sends `function` (no argument) to `target`.
class ControlBar : public engine::Component {
 public:
  engine::Handle<engine::Node> target;
  std::string function;
  engine::Handle<engine::ui::Slider> slider;
  engine::Handle<engine::ui::Label> valueLabel;  // may be empty
  std::string symbol;
  std::int32_t maxValue = 1;
  std::int32_t minValue = 0;
  std::int32_t initialValue = 0;
  std::int32_t currentValue = 0;

  void ConfigInitialValue(std::int32_t initialValue, std::int32_t minValue, std::int32_t maxValue);
  // Reads the slider and updates currentValue and the read-out.
  virtual void DisplayValue();
  // Called by the slider on every change of its position.
  void OnControlBarValueChange();

  // Connects the slider's change notification (done on Awake/Start when the slider is set).
  void Wire();
  void Awake() override { Wire(); }
  void Start() override { Wire(); }

 protected:
  // The width of the range, |maxValue - minValue|; 0 for a single value.
  float distance = 0;
  // currentValue from the slider position, rounded to the nearest integer (halves to even).
  void ComputeCurrentValue();

 private:
  engine::ui::Slider* wiredSlider_ = nullptr;
};
