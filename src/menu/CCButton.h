#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

// A button that reports its index: a click sends `functionName` with `index` to `target`.
// Sits on the node of a toolkit button, whose click calls OnClickButton.
class CCButton : public engine::Component {
 public:
  engine::Handle<engine::ui::Label> label;  // may be empty
  engine::Handle<engine::ui::Image> image;  // layout only

  void ConfigButton(engine::Node* target, std::string functionName, int index);
  void OnClickButton();
  // Touch area on or off and the toolkit button's normal or disabled look, at once.
  void ClickEnable(bool state);
  void ChangeText(std::string text);

  engine::Node* target() const { return target_.get(); }
  const std::string& functionName() const { return functionName_; }
  int index() const { return index_; }

  void Awake() override;
  void Start() override;

 private:
  void Wire();
  engine::Handle<engine::Node> target_;
  std::string functionName_;
  int index_ = 0;
  bool wired_ = false;
};
