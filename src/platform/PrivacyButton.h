#pragma once
#include <functional>

#include "engine/Component.h"

// Reopens the advert consent form; shown only to players in the EU once consent is set up.
class PrivacyButton : public engine::Component {
 public:
  std::function<void(bool shown)> button;  // shows or hides the button's sprite

  void OnEnable() override;
  void OnClick();
};
