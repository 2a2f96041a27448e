/*
 * Turns a slider position from 0 to 1 into an integer between minValue and maxValue. A slider
 * change recomputes and shows the value before the message is sent, so the receiver can read the
 * new currentValue.
 */
#include "menu/ControlBar.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/World.h"
#include "menu/NumberFormat.h"

void ControlBar::Wire() {
  engine::ui::Slider* s = slider.get();
  // Awake, Start and ConfigInitialValue all come here; this check keeps the same slider from
  // getting a second listener.
  if (!s || s == wiredSlider_) return;
  wiredSlider_ = s;
  engine::Handle<engine::Component> self(this);
  s->AddListener([self](float) {
    if (auto* bar = static_cast<ControlBar*>(self.get())) bar->OnControlBarValueChange();
  });
}

void ControlBar::ConfigInitialValue(std::int32_t initial, std::int32_t minV, std::int32_t maxV) {
  Wire();
  initialValue = initial;
  minValue = minV;
  maxValue = maxV;
  if (minValue == maxValue) {
    distance = 0;
    initialValue = maxValue;
  } else {
    distance = static_cast<float>(std::abs(static_cast<double>(maxValue) - static_cast<double>(minValue)));
    // The range runs from minValue towards maxValue, also when maxValue is the smaller one.
    double span = static_cast<double>(maxValue) - static_cast<double>(minValue);
    // Both signs cancel in a descending range: from 60 to 20, an initial 50 gives -10 / -40 =
    // 0.25.
    if (auto* s = slider.get()) s->SetValue(static_cast<float>((static_cast<double>(initialValue) - minValue) / span));
  }
  DisplayValue();
}

void ControlBar::ComputeCurrentValue() {
  float position = slider ? slider->value() : 0.0f;
  float sign = maxValue < minValue ? -1.0f : 1.0f;
  // From 10 down to 0 at position 0.25 this is 10 - 2.5 = 7.5, rounded to 8.
  double v = std::nearbyint(static_cast<float>(minValue) + position * distance * sign);
  // Float arithmetic can round up to 2147483648, one past the int32 maximum, so the clamp must
  // come before the cast.
  v = std::clamp(v, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                 static_cast<double>(std::numeric_limits<std::int32_t>::max()));
  currentValue = static_cast<std::int32_t>(v);
}

void ControlBar::DisplayValue() {
  ComputeCurrentValue();
  if (auto* l = valueLabel.get()) l->SetText(NumberFormat::Plain(currentValue) + symbol);
}

void ControlBar::OnControlBarValueChange() {
  DisplayValue();
  if (engine::Node* t = target.get()) engine::Send(t, function);
}
