#pragma once
#include <cstdint>

#include "engine/Node.h"
#include "engine/ui/Label.h"
#include "menu/ButtonSimple.h"
#include "menu/CCMenu.h"
#include "menu/MessageLabel.h"

class CoinManager;

// The hub's points menu: shows the AP level and how fast AP comes back, raises the AP level for
// GP, and exchanges AP for GP and GP for AP.
class MainCoinMenu : public CCMenu {
 public:
  // Above this many AP an hour the level is at its top: no further level up is offered.
  static constexpr std::int32_t kMaxApPerHour = 1000;

  engine::Handle<MessageLabel> message;
  engine::Handle<engine::ui::Label> apLevelLabel, apStepLabel, apMaxLabel;
  engine::Handle<ButtonSimple> apLevelupButton, apExchangeButton, gpExchangeButton, freeGPButton, retrunButton;
  CoinManager* manager = nullptr;

  void Show() override;
  void RefreshLabel();

  void OnClickAPLevelup();
  void OnClickAPExchange();
  void OnClickGPExchange();
  void OnClickFreeGP();
  void OnClickReturn();

  // GP given for `ap` AP: nine tenths, cut to a whole number, at least 1 (for ap > 0).
  static std::int32_t ExchangeGain(std::int32_t ap);

 private:
  void Notice(const std::string& text);
};
