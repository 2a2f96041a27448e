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

  // Where a top bar shows the points: the AP and GP icons in a column at `iconX`, the amounts
  // left-aligned from `labelX`, AP on row `apY` and GP on row `gpY`.
  struct Placement {
    float iconX = 0;
    float labelX = 0;
    float apY = 22;
    float gpY = -24;
    float iconSize = 36;  // the GP coin is drawn 4 units smaller
    float labelWidth = 160;
    float font = 26;
  };
  // Adds the read-out (icons, labels and this component) to `bar`.
  static DisplayCoin* AddTo(engine::Node* bar, const Placement& at);

 private:
  CoinManager* coin_ = nullptr;
};
