/*
 * Flips two flags held by StateManager and passes the other choices on. The sound and
 * reward-advert handlers change the flag first and then rebuild their own label from it, so the
 * caption follows the stored state and no copy is kept here. Moves to other menus go out as named
 * messages.
 */
#include "shell/MainOptionMenu.h"

#include "platform/StateManager.h"
#include "platform/AdPrivacy.h"
#include "platform/DeviceCallManager.h"
#include "platform/PrivacyPolicy.h"

namespace {
void SetLabel(ButtonSimple* button, const std::string& text) {
  if (button)
    if (auto* l = button->label.get()) l->SetText(text);
}
}  // namespace

void MainOptionMenu::Show() {
  // Both tests must pass, and they are made at each showing, so a change while the menu is open
  // does not alter the button.
  if (ButtonSimple* b = changePrivacyButton.get())
    b->node()->SetActive(AdPrivacy::IsInitialized() && AdPrivacy::IsEU());
  if (ButtonSimple* b = rewardAdButton.get()) b->node()->SetActive(true);
  RefreshRewardAdLabel();
  RefreshSoundLabel();
  CCMenu::Show();
}

// The caption names the present state, not what a tap will do.
void MainOptionMenu::RefreshSoundLabel() {
  SetLabel(soundButton.get(), GetString(StateManager::share()->IsSoundOn() ? "Sound On" : "Sound Off"));
}

void MainOptionMenu::RefreshRewardAdLabel() {
  SetLabel(rewardAdButton.get(), GetString(StateManager::share()->hasRewardAd() ? "Has Reward Ad" : "No Reward Ad"));
}

void MainOptionMenu::OnClickSoundButton() {
  StateManager* state = StateManager::share();
  state->SetIsSoundOn(!state->IsSoundOn());
  RefreshSoundLabel();
}

void MainOptionMenu::OnClickRewardAd() {
  StateManager* state = StateManager::share();
  state->SetHasRewardAd(!state->hasRewardAd());
  RefreshRewardAdLabel();
}

void MainOptionMenu::OnClickChangePrivacy() { AdPrivacy::ChangePrivacy(); }
void MainOptionMenu::OnClickPrivacyPolicy() { PrivacyPolicy::Open(); }
void MainOptionMenu::OnClickMoreApp() { DeviceCallManager::share()->OpenAllOtherGameLinks(); }
void MainOptionMenu::OnClickLanguageButton() { CallFunction("LoadLanguageMenu"); }
void MainOptionMenu::OnClickReturn() { CallFunction("LoadMainMenu"); }
