#pragma once
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/ui/Label.h"

// A plain button whose click is wired in the layout; menus rewrite its label.
class ButtonSimple : public engine::Component {
 public:
  engine::Handle<engine::ui::Label> label;
};
