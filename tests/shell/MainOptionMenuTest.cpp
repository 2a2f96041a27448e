// The options: the sound and rewarded-video switches (stored at once), the privacy buttons, the
// other apps, and the way to the language menu.
#include "shell/MainOptionMenu.h"

#include <gtest/gtest.h>

#include "MainMenusFixture.h"
#include "platform/PlatformSettings.h"

namespace {

class Options : public MenusTest {
 protected:
  // Goes in through the main menu's button, so each test that uses it starts with the options as
  // the hub's current menu.
  MainOptionMenu* OpenOptions() {
    OpenMenus();
    TapButton(mainMenu()->buttons[6].get());  // "Options"
    MainOptionMenu* m = Menu<MainOptionMenu>();
    EXPECT_EQ(hub()->currentMenu.get(), m);
    return m;
  }
};

TEST_F(Options, SoundSwitchesAndIsStored) {
  MainOptionMenu* m = OpenOptions();
  EXPECT_EQ(Text(m->soundButton), "Sound On");
  TapButton(m->soundButton.get());
  EXPECT_FALSE(state()->IsSoundOn());
  EXPECT_EQ(Text(m->soundButton), "Sound Off");
  os.RestartPreferences();
  // The stored number is the reverse of what its key suggests: 1 under "SoundOn" means that the
  // sound is off.
  EXPECT_EQ(state()->LoadValue("SoundOn"), 1) << "off is stored, flushed";
  TapButton(m->soundButton.get());
  EXPECT_TRUE(state()->IsSoundOn());
  EXPECT_EQ(Text(m->soundButton), "Sound On");
}

TEST_F(Options, SwitchingRewardedVideosOffLeavesTheFreePointsMenuWithoutVideo) {
  // The device offers videos for the whole test, so the "no video" text at the end can only come
  // from the switch and not from a lack of videos.
  video->available = true;
  MainOptionMenu* m = OpenOptions();
  EXPECT_EQ(Text(m->rewardAdButton), "No Reward Ad") << "not offered on a fresh install";
  TapButton(m->rewardAdButton.get());
  EXPECT_TRUE(state()->hasRewardAd());
  EXPECT_EQ(Text(m->rewardAdButton), "Has Reward Ad");
  os.RestartPreferences();
  // On is stored as the marker constant, so the check compares with its name and not with a plain
  // 1 as the sound switch does.
  EXPECT_EQ(state()->LoadValue("HasRewardAd"), StateManager::kRewardAdMarker);

  TapButton(m->rewardAdButton.get());
  EXPECT_FALSE(state()->hasRewardAd());
  hub()->LoadFreeCoinMenu();
  auto* free = Menu<MainFreeCoinMenu>();
  TapButton(free->playButton.get());
  EXPECT_EQ(Text(free->title), "Currently no video is available\nPlease try again later");
  // The tap on play must stop before the device; the text alone would not show that no video was
  // started.
  EXPECT_EQ(video->plays, 0);
}

TEST_F(Options, ThePrivacyConsentButtonIsOnlyForPlayersInTheEU) {
  // All four combinations are tried. The third matters most: an EU answer does not show the button
  // while the consent service is not initialised.
  const struct {
    bool initialized, eu, shown;
  } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
  OpenMenus();
  MainOptionMenu* m = Menu<MainOptionMenu>();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "initialised " << c.initialized << ", EU " << c.eu);
    consent->initialized = c.initialized;
    consent->eu = c.eu;
    // The consent state is set before the options are opened, and each round ends on the main
    // menu, so the button's visibility is judged on a new opening every time.
    hub()->LoadOptionMenu();
    EXPECT_EQ(m->changePrivacyButton->node()->activeInHierarchy(), c.shown);
    if (c.shown) {
      TapButton(m->changePrivacyButton.get());
      // The count runs on over all rounds, but the button is shown only in the first case, so 1 is
      // the right total here.
      EXPECT_EQ(consent->changes, 1);
    }
    hub()->LoadMainMenu();
  }
}

TEST_F(Options, PolicyAndOtherAppsOpenTheirPages) {
  MainOptionMenu* m = OpenOptions();
  TapButton(m->privacyPolicyButton.get());
  // This has to be an ASSERT, because front() on an empty list is undefined.
  ASSERT_EQ(opened->size(), 1u);
  EXPECT_EQ(opened->front(), PlatformSettings::Get().privacyPolicy);
  // The other apps go through the device's own call, which the fixture counts, and not through the
  // address opener that recorded the policy page.
  TapButton(m->main->Find("MoreApps")->GetComponent<engine::ui::Button>());
  EXPECT_EQ(video->otherGameLinks, 1);
}

TEST_F(Options, LanguageAndReturnLeadOn) {
  MainOptionMenu* m = OpenOptions();
  TapButton(m->languageButton.get());
  EXPECT_EQ(hub()->currentMenu.get(), Menu<MainLanguageMenu>());
  // The language menu has taken the options' place, so they are opened again before their return
  // button is tapped.
  hub()->LoadOptionMenu();
  TapButton(m->retrunButton.get());
  EXPECT_EQ(hub()->currentMenu.get(), hub()->mainMenu.get());
}

}  // namespace
