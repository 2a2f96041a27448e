#include "shell/MainFreeCoinMenu.h"

#include "economy/CoinManager.h"
#include "engine/os/Log.h"
#include "platform/DeviceCallManager.h"

void MainFreeCoinMenu::Awake() {
  OnMessage("GetReward", &MainFreeCoinMenu::GetReward);
  OnMessage("CanNotGetReward", &MainFreeCoinMenu::CanNotGetReward);
  OnMessage("NoReward", &MainFreeCoinMenu::NoReward);
}

void MainFreeCoinMenu::FillLabelName() {
  // The English texts are the keys; the tables hold the two Chinese forms.
  labelName[kNoVideo] = GetString("Currently no video is available\nPlease try again later");
  labelName[kRewardGiven] = GetString("Earned 50 GP");
  labelName[kNotFinished] = GetString("To earn GP need completely watch the video");
  labelName[kTitle] = GetString("Watch Video to get GP");
  labelName[kReturn] = GetString("Return");
  labelName[kPlay] = GetString("Play Video");
}

void MainFreeCoinMenu::SetTitle(Text role) {
  if (auto* t = title.get()) t->SetText(labelName[role]);
}

void MainFreeCoinMenu::Show() {
  FillLabelName();
  SetTitle(kTitle);
  for (auto [button, role] : {std::pair{playButton.get(), kPlay}, std::pair{returnButton.get(), kReturn}}) {
    if (!button) continue;
    if (auto* l = button->label.get()) l->SetText(labelName[role]);
    button->node()->SetActive(true);
  }
  // A video that was running when the menu was left has no outcome here any more.
  waitingForOutcome_ = false;
  DeviceCallManager::share()->LoadAdReward();
  CCMenu::Show();
}

void MainFreeCoinMenu::Hidden() {
  waitingForOutcome_ = false;
  returnLater_ = {};
  CCMenu::Hidden();
}

void MainFreeCoinMenu::OnClickPlayRewardAd() {
  if (waitingForOutcome_) return;  // one video at a time
  DeviceCallManager* bridge = DeviceCallManager::share();
  bridge->adReward = node();
  if (!bridge->isRewardAdAvaialble()) {
    SetTitle(kNoVideo);
    return;
  }
  // The buttons go before the video starts: a bridge that answers at once (the desktop's) then
  // finds the menu in its playing state, and the outcome brings the return button back.
  if (ButtonSimple* b = playButton.get()) b->node()->SetActive(false);
  if (ButtonSimple* b = returnButton.get()) b->node()->SetActive(false);
  waitingForOutcome_ = true;
  if (returnLater_) StopSequence(returnLater_);
  returnLater_ = StartSequence(ReturnButtonLater(kOutcomeTimeout));
  bridge->ShowRewardAd();
}

void MainFreeCoinMenu::OnClickReturn() { CallFunction("LoadCoinMenu"); }

void MainFreeCoinMenu::Outcome(Text role) {
  waitingForOutcome_ = false;
  SetTitle(role);
  if (returnLater_) StopSequence(returnLater_);
  returnLater_ = StartSequence(ReturnButtonLater(0.2));
}

void MainFreeCoinMenu::GetReward() {
  // One video, one reward: an outcome repeated by the plug-in, or one for no video of this
  // showing, credits nothing (the other outcomes are dropped alike).
  if (!waitingForOutcome_) {
    engine::LogWarning("Free GP: a reward arrived with no video playing; ignored");
    return;
  }
  CoinManager::share()->AddGP(kRewardGP);
  Outcome(kRewardGiven);
}

void MainFreeCoinMenu::CanNotGetReward() {
  if (!waitingForOutcome_) return;
  Outcome(kNotFinished);
}

void MainFreeCoinMenu::NoReward() {
  if (!waitingForOutcome_) return;
  Outcome(kNoVideo);
}

void MainFreeCoinMenu::ShowReturnButton() {
  if (ButtonSimple* b = returnButton.get()) b->node()->SetActive(true);
}

engine::Sequence MainFreeCoinMenu::ReturnButtonLater(double seconds) {
  co_await engine::WaitUnscaledSeconds(seconds);
  returnLater_ = {};
  ShowReturnButton();
}
