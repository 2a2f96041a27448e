// The free points menu: a rewarded video for 50 GP, credited once per video, and the texts of
// every outcome.
#include "shell/MainFreeCoinMenu.h"

#include <gtest/gtest.h>

#include "MainMenusFixture.h"
#include "engine/os/Log.h"

namespace {

// These tests follow one rewarded video from the tap on the play button to its outcome and the
// credit of 50 GP. The fixture's video object decides whether a video is available and which
// answers the bridge sends back, and it counts the plays. Answers usually arrive as plug-in
// messages, so a few frames must run before the title and the points change. The menu accepts an
// outcome only while it waits for one, which is why repeated, stray or abandoned completions pay
// nothing.
class FreeCoinMenu : public MenusTest {
 protected:
  MainFreeCoinMenu* OpenFreeMenu(bool offered = true) {
    OpenMenus();
    // Whether videos are offered is set before the menu is shown. Going through the points menu
    // follows the player's own way in.
    state()->SetHasRewardAd(offered);
    hub()->LoadCoinMenu();
    hub()->LoadFreeCoinMenu();
    MainFreeCoinMenu* m = Menu<MainFreeCoinMenu>();
    EXPECT_EQ(hub()->currentMenu.get(), m);
    return m;
  }
  bool Showing(const engine::Handle<ButtonSimple>& b) { return b->node()->activeInHierarchy(); }
};

TEST_F(FreeCoinMenu, ShowingSetsItsTextsAndPreloadsAVideo) {
  MainFreeCoinMenu* m = OpenFreeMenu();
  EXPECT_EQ(Text(m->title), "Watch Video to get GP");
  EXPECT_EQ(Text(m->playButton), "Play Video");
  EXPECT_EQ(Text(m->returnButton), "Return");
  EXPECT_TRUE(Showing(m->playButton));
  EXPECT_TRUE(Showing(m->returnButton));
  // At least one load is asked for, not exactly one, so a further preload elsewhere does not fail
  // the test.
  EXPECT_GE(device->loadRewardAd, 1);
  EXPECT_EQ(m->labelName[MainFreeCoinMenu::kNoVideo], "Currently no video is available\nPlease try again later");
}

TEST_F(FreeCoinMenu, TextsFollowTheLanguage) {
  const struct {
    int language;
    const char* title;
    const char* ret;
    const char* noVideo;
  } cases[] = {{1, "看影片得GP", "確定", "暫時並沒有影片，請稍後再試"}, {2, "看影片得GP", "确定", "暂时并没有影片，请稍后再试"}};
  OpenMenus();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    state()->SaveGameLanguage(c.language);
    // Showing the menu again is what applies the new language; both Chinese variants share the
    // title and the play text.
    hub()->LoadFreeCoinMenu();
    MainFreeCoinMenu* m = Menu<MainFreeCoinMenu>();
    EXPECT_EQ(Text(m->title), c.title);
    EXPECT_EQ(Text(m->returnButton), c.ret);
    EXPECT_EQ(Text(m->playButton), "看影片");
    EXPECT_EQ(m->labelName[MainFreeCoinMenu::kNoVideo], c.noVideo);
  }
}

TEST_F(FreeCoinMenu, WithNoVideoTheMenuSaysSoAndStaysOpen) {
  struct Case {
    const char* why;
    bool offered, available, consent;
  };
  MainFreeCoinMenu* m = OpenFreeMenu();
  const int gp = coins()->GP;
  // Each case turns off exactly one of the three conditions, so each is shown to be enough on its
  // own to stop the video.
  for (Case c : {Case{"videos switched off in the options", false, true, true},
                 Case{"none loaded", true, false, true}, Case{"no consent service", true, true, false}}) {
    SCOPED_TRACE(c.why);
    video->available = c.available;
    consent->initialized = c.consent;
    state()->SetHasRewardAd(c.offered);
    // A new showing puts the normal title back, so the text checked below comes from this case's
    // tap and not from the one before.
    hub()->LoadFreeCoinMenu();
    TapButton(m->playButton.get());
    // Half a second passes, so an outcome or a hidden button that came late would still be caught.
    Frames(30);
    EXPECT_EQ(Text(m->title), "Currently no video is available\nPlease try again later");
    EXPECT_TRUE(Showing(m->playButton));
    EXPECT_TRUE(Showing(m->returnButton));
    EXPECT_EQ(video->plays, 0);
    EXPECT_EQ(coins()->GP, gp);
  }
}

TEST_F(FreeCoinMenu, AWatchedVideoEarns50GPOnceAndIsStored) {
  video->available = true;
  // The plug-in repeats itself: the same completion arrives twice.
  video->answers = {"CompletedViewAd", "CompletedViewAd"};
  MainFreeCoinMenu* m = OpenFreeMenu();
  const int gp = coins()->GP;
  // Capturing starts before the tap, so the message logged for the second completion is in it.
  engine::LogCapture log;
  TapButton(m->playButton.get());
  EXPECT_EQ(video->plays, 1);
  EXPECT_FALSE(Showing(m->playButton)) << "no second video while one plays";
  EXPECT_FALSE(Showing(m->returnButton));
  EXPECT_TRUE(m->waitingForOutcome());
  Frames(2);  // the plug-in's messages are delivered
  // Two completions arrived but only the first finds the menu waiting, so the gain is 50 and not
  // 100.
  EXPECT_EQ(coins()->GP, gp + 50);
  EXPECT_EQ(Text(m->title), "Earned 50 GP");
  EXPECT_TRUE(log.Contains("no video playing"));
  EXPECT_FALSE(Showing(m->returnButton)) << "the return button comes back a moment later";
  // 15 frames are a quarter of a second, enough for the return button's delay.
  Frames(15);
  EXPECT_TRUE(Showing(m->returnButton));
  EXPECT_FALSE(Showing(m->playButton));
  os.RestartPreferences();
  EXPECT_EQ(coins()->LoadValue("GP_Value"), gp + 50) << "the reward is stored at once";

  // A later stray completion credits nothing either.
  DeviceCallManager::PostFromPlugin("CompletedViewAd");
  Frames(2);
  EXPECT_EQ(coins()->GP, gp + 50);
  // Return leads back to the points menu; a new showing offers the next video.
  TapButton(m->returnButton.get());
  EXPECT_EQ(hub()->currentMenu.get(), Menu<MainCoinMenu>());
  hub()->LoadFreeCoinMenu();
  EXPECT_TRUE(Showing(m->playButton));
  TapButton(m->playButton.get());
  Frames(2);
  // The second video pays its own 50, which makes 100 over both; the guard against repeats is per
  // video, not per menu.
  EXPECT_EQ(coins()->GP, gp + 100);
}

TEST_F(FreeCoinMenu, TheDesktopBridgeAnswersAtOnce) {
  // The desktop's bridge completes a video inside the call that starts it.
  struct AtOnce : VideoDevice {
    using VideoDevice::VideoDevice;
    void PlayRewardAd(int) override {
      ++state->plays;
      // The outcome comes back before PlayRewardAd returns, so the menu must already be waiting
      // when it makes the call, or this completion would be dropped as stray.
      DeviceCallManager::share()->CompletedViewAd();
    }
  };
  auto counts = device;
  auto s = video;
  // The factory is replaced before the menus open, so the bridge they use is this one. It captures
  // shared pointers, which keeps both objects alive as long as the factory needs them.
  DeviceCallManager::SetDeviceFactory([counts, s] { return std::make_unique<AtOnce>(counts, s); });
  video->available = true;
  MainFreeCoinMenu* m = OpenFreeMenu();
  const int gp = coins()->GP;
  TapButton(m->playButton.get());
  EXPECT_EQ(coins()->GP, gp + 50);
  EXPECT_EQ(Text(m->title), "Earned 50 GP");
  Frames(15);
  EXPECT_TRUE(Showing(m->returnButton));
}

TEST_F(FreeCoinMenu, AVideoWithoutRewardSaysWhy) {
  const struct {
    const char* answer;
    const char* title;
  } cases[] = {{"FailToCompletedViewAd", "To earn GP need completely watch the video"},
               {"NoRewardAdCanPlay", "Currently no video is available\nPlease try again later"}};
  video->available = true;
  MainFreeCoinMenu* m = OpenFreeMenu();
  // Read once before the loop, since neither outcome may pay anything and the total must hold
  // through both cases.
  const int gp = coins()->GP;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    video->answers = {c.answer};
    hub()->LoadFreeCoinMenu();
    TapButton(m->playButton.get());
    Frames(2);
    EXPECT_EQ(Text(m->title), c.title);
    Frames(15);
    EXPECT_TRUE(Showing(m->returnButton));
    EXPECT_EQ(coins()->GP, gp);
  }
}

TEST_F(FreeCoinMenu, AnOutcomeThatNeverComesStillLeavesAWayOut) {
  video->available = true;
  MainFreeCoinMenu* m = OpenFreeMenu();
  const int gp = coins()->GP;
  TapButton(m->playButton.get());
  // After 30 s the menu is still waiting and offers no way back; after 61 s in all the return
  // button must be there, so the time limit lies between the two.
  Frames(60 * 30);
  EXPECT_FALSE(Showing(m->returnButton));
  Frames(60 * 31);
  EXPECT_TRUE(Showing(m->returnButton));
  // A late completion of that video still counts, once.
  DeviceCallManager::PostFromPlugin("CompletedViewAd");
  DeviceCallManager::PostFromPlugin("CompletedViewAd");
  // Showing the return button does not end the wait for a reward: the first late completion pays
  // 50 and uses it up, and the second pays nothing.
  Frames(2);
  EXPECT_EQ(coins()->GP, gp + 50);
}

TEST_F(FreeCoinMenu, AnOutcomeForAHiddenMenuIsDropped) {
  video->available = true;
  MainFreeCoinMenu* m = OpenFreeMenu();
  const int gp = coins()->GP;
  TapButton(m->playButton.get());
  // Leaving the menu while the video plays ends its wait, so the completion posted next finds
  // nobody to credit.
  hub()->LoadMainMenu();  // left meanwhile
  DeviceCallManager::PostFromPlugin("CompletedViewAd");
  Frames(2);
  EXPECT_EQ(coins()->GP, gp);
  EXPECT_FALSE(m->waitingForOutcome());
}

}  // namespace
