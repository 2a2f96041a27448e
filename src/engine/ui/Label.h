#pragma once
#include <string>

#include "engine/ui/UiDraw.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

// A text label: font size in canvas units, colour (Widget::color), alignment in its box,
// optional wrapping and a soft shadow. With a key set, it shows the localised text of the key
// and follows language changes.
class Label : public Widget {
 public:
  Label() { size = {400, 60}; }
  explicit Label(std::string text, float fontSize = 36.0f) : Label() {
    text_ = std::move(text);
    this->fontSize = fontSize;
  }

  float fontSize = 36.0f;
  HAlign align = HAlign::Center;
  VAlign valign = VAlign::Middle;
  bool wrap = false;
  bool shadow = true;
  // A rounded plate behind the text, fitted to it and drawn only while there is text (a price
  // that stays readable on a button of any colour). Fully transparent: none.
  Color plate{0, 0, 0, 0};

  void SetText(std::string text);
  const std::string& text() const { return text_; }
  void SetKey(std::string key);
  const std::string& key() const { return key_; }
  // What the label shows now.
  std::string DisplayText() const;

  void OnGui(UiSystem& ui) override;

 private:
  std::string text_;
  std::string key_;
};

}  // namespace engine::ui
