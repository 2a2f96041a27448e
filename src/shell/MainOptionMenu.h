#pragma once
#include "engine/Node.h"
#include "menu/ButtonSimple.h"
#include "menu/CCMenu.h"

// The hub's options: sound effects, whether rewarded videos are offered, the language, the
// advert privacy consent (players in the EU) and policy, and the maker's other apps.
class MainOptionMenu : public CCMenu {
 public:
  engine::Handle<engine::Node> main;
  engine::Handle<ButtonSimple> changePrivacyButton, privacyPolicyButton, rewardAdButton, retrunButton, soundButton,
      languageButton;

  void Show() override;

  void OnClickSoundButton();
  void OnClickRewardAd();
  void OnClickChangePrivacy();
  void OnClickPrivacyPolicy();
  void OnClickMoreApp();
  void OnClickLanguageButton();
  void OnClickReturn();

  void RefreshSoundLabel();
  void RefreshRewardAdLabel();
};
