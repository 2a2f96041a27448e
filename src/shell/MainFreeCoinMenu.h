#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/Node.h"
#include "engine/Sequence.h"
#include "engine/ui/Label.h"
#include "menu/ButtonSimple.h"
#include "menu/CCMenu.h"

// The hub's free points menu: the player watches a rewarded video for 50 GP. The platform
// bridge reports the video's outcome to this menu's node ("GetReward", "CanNotGetReward",
// "NoReward").
class MainFreeCoinMenu : public CCMenu {
 public:
  static constexpr std::int32_t kRewardGP = 50;
  // Roles of the texts in labelName.
  enum Text { kNoVideo = 0, kRewardGiven = 1, kNotFinished = 2, kTitle = 3, kReturn = 4, kPlay = 5 };
  // A video whose outcome never comes back does not leave the menu without a way out: the return
  // button comes back after this many seconds of running game (a paused app does not count).
  static constexpr double kOutcomeTimeout = 60.0;

  engine::Handle<engine::ui::Label> title;
  engine::Handle<ButtonSimple> playButton, returnButton;
  std::array<std::string, 6> labelName;

  void Awake() override;
  void Show() override;
  void Hidden() override;

  void OnClickPlayRewardAd();
  void OnClickReturn();

  // The bridge's outcomes.
  void GetReward();
  void CanNotGetReward();
  void NoReward();
  void ShowReturnButton();

  // True from the start of a video until its outcome arrives.
  bool waitingForOutcome() const { return waitingForOutcome_; }

 private:
  void FillLabelName();
  void SetTitle(Text role);
  void Outcome(Text role);
  engine::Sequence ReturnButtonLater(double seconds);

  bool waitingForOutcome_ = false;
  engine::SequenceHandle returnLater_;
};
