#pragma once
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/ui/Label.h"

class CoinManager;

// A screen's points display: shows AP and GP and counts each toward the real amount when it
// changes, halving the gap every frame.
class DisplayCoin : public engine::Component {
 public:
  engine::Handle<engine::ui::Label> LabelAP;
  engine::Handle<engine::ui::Label> LabelGP;
  std::int32_t displayAP = 0;
  std::int32_t displayGP = 0;

  void Start() override;
  void Update() override;

  // Steps the shown amount toward `number` and shows title + " : " + the new amount.
  static std::int32_t UpdateLabel(engine::ui::Label* label, const std::string& title,
                                  std::int32_t currentvalue, std::int32_t number);
  static std::string Text(const std::string& title, std::int32_t amount);

 private:
  CoinManager* coin_ = nullptr;
};
