#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/ui/Label.h"

// One button of a ButtonSelect row; it stands for and shows an integer.
class ButtonIndex : public engine::Component {
 public:
  engine::Handle<engine::Node> target;
  std::string func;
  int index = 0;
  engine::Handle<engine::ui::Label> label;
  int currentValue = 0;

  void ConfigValue(int number);
  void OnButtonClick();

  void Awake() override;
  void Start() override;

 private:
  bool wired_ = false;
};
