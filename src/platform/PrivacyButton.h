#pragma once
#include "engine/Component.h"
#include "engine/Node.h"

// Reopens the advert consent form; shown only to players in the EU once consent is set up.
// `button` is the node of its toolkit button, whose clicks it receives.
class PrivacyButton : public engine::Component {
 public:
  engine::Handle<engine::Node> button;

  void Start() override;
  void OnEnable() override;
  void OnClick();

 private:
  bool wired_ = false;
};
