#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Sequence.h"
#include "engine/ui/Label.h"

// A one-line notice that shows at full opacity for a while, fades and vanishes.
class MessageLabel : public engine::Component {
 public:
  engine::Handle<engine::ui::Label> LabelMessage;
  // The running fade sequence; empty when none runs.
  engine::SequenceHandle hidden;

  // Shows `text` and (re)starts the timing: a new message restarts it.
  void ShowMessage(std::string text, float displayTime = 1.0f);

  void OnDisable() override;

 private:
  engine::Sequence HiddenMessage(float displayTime);
};
