#pragma once
#include <cstdint>
#include <string>

#include "economy/WidgetHooks.h"
#include "engine/Component.h"
#include "engine/Node.h"

// A button with a price in AP: it reports the click to its menu, which asks it whether the
// player can pay and, once the action is done, tells it to take the points.
class ButtonAP : public engine::Component {
 public:
  engine::Handle<engine::Node> target;  // receiver of the click message; may be empty
  std::string func;                     // name of the message sent on click
  widget_hooks::ShowNotice message;     // the message line for the refusal; may be empty
  widget_hooks::SetText amountLabel;    // shows the price
  widget_hooks::SetText title;          // the caption, set by the layout
  widget_hooks::SetClickable clickable; // the toolkit button's touch and look
  std::int32_t amount = 0;

  // A price of 0 shows no price at all (free uses).
  void ConfigAmount(std::int32_t amountNumber);
  // Sends func with the price to target; takes no points.
  void OnButtonClick();
  // True when the player has at least the price; otherwise shows "Not Enough AP" for 1 s.
  bool IsEnoughAP();
  // Takes the price without checking the balance again.
  void ConsumeAP();
  void ClickEnable(bool state);

  static std::string PriceText(std::int32_t amount);
};
