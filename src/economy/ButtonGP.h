#pragma once
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/ui/Label.h"
#include "menu/MessageLabel.h"

// A button with a price in GP: it reports the click to its menu, which asks it whether the
// player can pay and, once the action is done, tells it to take the points. It sits on a node
// with a toolkit button, whose clicks it receives.
class ButtonGP : public engine::Component {
 public:
  engine::Handle<engine::Node> target;              // receiver of the click message; may be empty
  std::string func;                                 // name of the message sent on click
  engine::Handle<MessageLabel> message;             // where the refusal shows; may be empty
  engine::Handle<engine::ui::Label> amountLabel;    // shows the price
  engine::Handle<engine::ui::Label> title;          // the caption, set by the layout
  std::int32_t amount = 0;

  void Start() override;

  // A price of 0 shows no price at all (free uses).
  void ConfigAmount(std::int32_t amountNumber);
  // Sends func with the price to target; takes no points.
  void OnButtonClick();
  // True when the player has at least the price; otherwise shows "Not Enough GP" for 1 s.
  bool IsEnoughGP();
  // Takes the price without checking the balance again.
  void ConsumeGP();
  // Touch on or off, with the normal or disabled look at once.
  void ClickEnable(bool state);

  static std::string PriceText(std::int32_t amount);

 private:
  bool wired_ = false;
};
