#pragma once
#include <cstdint>
#include <string>

#include "economy/WidgetHooks.h"
#include "engine/Component.h"
#include "engine/Node.h"

// A button with a price in both GP and AP; the only cost button that can give the points back.
class ButtonGPAP : public engine::Component {
 public:
  engine::Handle<engine::Node> target;
  std::string func;
  widget_hooks::ShowNotice message;
  widget_hooks::SetText amountAPLabel;
  widget_hooks::SetText amountGPLabel;
  widget_hooks::SetText title;
  widget_hooks::SetClickable clickable;
  std::int32_t amountAP = 0;
  std::int32_t amountGP = 0;

  void ConfigAmount(std::int32_t GP, std::int32_t AP);
  // Sends func without argument to target.
  void OnButtonClick();
  bool IsEnoughGP();
  bool IsEnoughAP();
  void Consume();
  void Refund();
  void ClickEnable(bool state);
};
