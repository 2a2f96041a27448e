#pragma once
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/ui/Label.h"
#include "menu/MessageLabel.h"

// A button with a price in both GP and AP; the only cost button that can give the points back.
class ButtonGPAP : public engine::Component {
 public:
  engine::Handle<engine::Node> target;
  std::string func;
  engine::Handle<MessageLabel> message;
  engine::Handle<engine::ui::Label> amountAPLabel;
  engine::Handle<engine::ui::Label> amountGPLabel;
  engine::Handle<engine::ui::Label> title;
  std::int32_t amountAP = 0;
  std::int32_t amountGP = 0;

  void Start() override;

  void ConfigAmount(std::int32_t GP, std::int32_t AP);
  // Sends func without argument to target.
  void OnButtonClick();
  bool IsEnoughGP();
  bool IsEnoughAP();
  void Consume();
  void Refund();
  void ClickEnable(bool state);

 private:
  bool wired_ = false;
};
