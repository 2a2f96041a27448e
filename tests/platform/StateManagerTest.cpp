/*
 * Checks that language, sound and reward settings survive a restart, and that stored numbers
 * changed from outside are not believed. The usual path is to save through StateManager, call
 * Restart(), which drops unflushed preferences and the singletons, and read back through a new
 * share(). Pointers from before a Restart() are dead, so the tests fetch the instance again.
 * prefs() reaches the raw store underneath, to inspect entries or to plant values without their
 * checks.
 */
#include <fstream>

#include "PreferencesFixture.h"
#include "engine/os/FileIo.h"
#include "engine/os/Log.h"

namespace {

using engine::SystemLanguage;

class StateManagerTest : public PreferencesFixture {};

TEST_F(StateManagerTest, FirstRunPicksTheLanguageOfTheDevice) {
  struct Case {
    SystemLanguage device;
    int language;
    const char* name;
  };
  const Case cases[] = {
      {SystemLanguage::ChineseSimplified, 2, "Chinese-S"},
      {SystemLanguage::ChineseTraditional, 1, "Chinese-T"},
      {SystemLanguage::English, 0, "English"},
      {SystemLanguage::Other, 0, "English"},
      {SystemLanguage::Unknown, 0, "English"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    prefs().DeleteAll();
    // Without this flush Restart() would read the old file back, and the language stored by the
    // previous case would win over the device.
    prefs().Flush();
    Restart();
    // Set before share(), because the language is chosen when the instance is made.
    os.device().language = c.device;
    StateManager* s = StateManager::share();
    EXPECT_EQ(s->language, c.language);
    EXPECT_EQ(engine::ui::Localization::Instance().CurrentLanguage(), c.name);
    Restart();  // both entries were flushed
    // The default of -1 tells a missing entry from English, which is stored as 0.
    EXPECT_EQ(prefs().GetInt("GameLanguage", -1), c.language);
    EXPECT_EQ(prefs().GetInt("GameLanguageInitialized"), 1);
  }
}

TEST_F(StateManagerTest, StoredLanguageWinsOverTheDeviceAndBadNumbersAreEnglish) {
  struct Case {
    int stored;
    int expected;
  };
  // Valid numbers are 0 to 2; 5 and -1 fall back to 0. The device is set to Chinese, so an English
  // result cannot have come from it.
  for (const Case c : {Case{1, 1}, Case{2, 2}, Case{0, 0}, Case{5, 0}, Case{-1, 0}}) {
    SCOPED_TRACE(c.stored);
    prefs().SetInt("GameLanguageInitialized", 1);
    prefs().SetInt("GameLanguage", c.stored);
    prefs().Flush();
    Restart();
    os.device().language = SystemLanguage::ChineseSimplified;
    EXPECT_EQ(StateManager::share()->language, c.expected);
  }
}

TEST_F(StateManagerTest, SaveGameLanguageStoresTheChoice) {
  StateManager::share()->SaveGameLanguage(1);
  EXPECT_EQ(engine::ui::Localization::Instance().CurrentLanguage(), "Chinese-T");
  Restart();
  EXPECT_EQ(StateManager::share()->language, 1);
}

TEST_F(StateManagerTest, LanguageForTheRunIsAppliedButNeverStored) {
  // The run's language, 2, beats the device's, which would give 1. Neither preference key may
  // appear afterwards, or the next normal start would treat it as the player's choice.
  engine::ui::SetLanguageForRun(2);
  os.device().language = SystemLanguage::ChineseTraditional;
  EXPECT_EQ(StateManager::share()->language, 2);
  EXPECT_EQ(engine::ui::Localization::Instance().CurrentLanguage(), "Chinese-S");
  Restart();
  EXPECT_FALSE(prefs().HasKey("GameLanguage"));
  EXPECT_FALSE(prefs().HasKey("GameLanguageInitialized"));
}

TEST_F(StateManagerTest, EmptyStoreMeansSoundOnAndNoRewardVideos) {
  StateManager* s = StateManager::share();
  EXPECT_TRUE(s->IsSoundOn());
  EXPECT_TRUE(s->IsMusicOn());
  EXPECT_FALSE(s->hasRewardAd());
}

TEST_F(StateManagerTest, SettingsAreWrittenThroughAtOnce) {
  StateManager* s = StateManager::share();
  s->SetIsSoundOn(false);
  s->SetIsMusicOn(false);
  s->SetHasRewardAd(true);
  Restart();  // drops anything not flushed
  s = StateManager::share();
  EXPECT_FALSE(s->IsSoundOn());
  EXPECT_FALSE(s->IsMusicOn());
  EXPECT_TRUE(s->hasRewardAd());
  // The stored number is inverted: 1 means sound off. A missing or rejected entry reads as 0 and
  // so leaves sound on, while reward videos need their marker value and stay off.
  EXPECT_EQ(prefs().GetInt("SoundOn"), 1);
  EXPECT_EQ(prefs().GetInt("HasRewardAd"), StateManager::kRewardAdMarker);

  s->SetIsSoundOn(true);
  s->SetHasRewardAd(false);
  Restart();
  EXPECT_TRUE(StateManager::share()->IsSoundOn());
  EXPECT_FALSE(StateManager::share()->hasRewardAd());
}

TEST_F(StateManagerTest, ValuesEditedByHandReadAsZero) {
  StateManager::share()->SetIsSoundOn(true);
  Restart();
  // A player turns rewarded videos on and sound off by editing the file, without the checks.
  prefs().SetInt("HasRewardAd", StateManager::kRewardAdMarker);
  // SoundOn still has the check written for its earlier value, so the new number no longer matches
  // it and reads as 0, which means sound on.
  prefs().SetInt("SoundOn", 1);
  prefs().Flush();
  Restart();
  engine::LogCapture log;
  StateManager* s = StateManager::share();
  EXPECT_FALSE(s->hasRewardAd());
  EXPECT_TRUE(s->IsSoundOn());
  EXPECT_TRUE(log.Contains("SoundOn"));
}

TEST_F(StateManagerTest, ChecksBindTheKeyAndTheInstall) {
  StateManager* s = StateManager::share();
  s->SaveValue("A", 7391, true);
  EXPECT_EQ(s->LoadValue("A"), 7391);
  // The value and check of one key copied under another key do not pass.
  prefs().SetInt("HasRewardAd", prefs().GetInt("A"));
  // Value and check match each other here, but the check was computed for key A, so under another
  // key it fails.
  prefs().SetInt("HasRewardAd-check", prefs().GetInt("A-check"));
  EXPECT_EQ(s->LoadValue("HasRewardAd"), 0);

  // Another install (another seed) computes other checks for the same value.
  const std::int32_t check = s->hashcode;
  Restart();
  // Deleted between Restart() and share(), while no instance exists, so the next one has to make a
  // new seed.
  ASSERT_TRUE(os.dataFolder().Delete(IntegrityGuard::kSeedFileName));
  StateManager* other = StateManager::share();
  EXPECT_NE(other->hashcode, check);
  EXPECT_EQ(other->LoadValue("A"), 0);
}

TEST_F(StateManagerTest, TheSeedStaysTheSameAcrossRuns) {
  StateManager* s = StateManager::share();
  const std::int32_t hash = s->hashcode;
  s->SetHasRewardAd(true);
  Restart();
  EXPECT_EQ(StateManager::share()->hashcode, hash);
  EXPECT_TRUE(StateManager::share()->hasRewardAd());
}

TEST_F(StateManagerTest, DamagedSeedFileIsReplacedAndLogged) {
  StateManager::share()->SetHasRewardAd(true);
  Restart();
  ASSERT_TRUE(os.dataFolder().Write(IntegrityGuard::kSeedFileName, "not a seed"));
  engine::LogCapture log;
  // A new seed changes the expected checks, so the reward setting saved under the old seed is
  // lost, not carried over.
  EXPECT_FALSE(StateManager::share()->hasRewardAd());
  EXPECT_TRUE(log.Contains("install seed"));
  const auto seed = os.dataFolder().Read(IntegrityGuard::kSeedFileName);
  ASSERT_TRUE(seed);
  EXPECT_EQ(seed->size(), 65u);  // 64 hex digits and a newline
}

TEST_F(StateManagerTest, ShareMakesOnePersistentNode) {
  StateManager* a = StateManager::share();
  EXPECT_EQ(StateManager::Setup(), a);
  ASSERT_NE(a->node(), nullptr);
  EXPECT_EQ(a->node()->name(), "StateManager");
  EXPECT_TRUE(a->node()->persistent());
}

}  // namespace

namespace {

TEST_F(StateManagerTest, AnUnstorableSeedStillHoldsForTheRun) {
  engine::SetAtomicWriteFault(engine::AtomicWriteFault::FailWrite);  // a full disk
  StateManager::share()->SaveValue("HurryCount", 3, false);
  // Replaces the world directly, because Restart() would also read the preferences back from the
  // file. The value loads as 3 only if the new instance works with the same seed, which therefore
  // has to outlive the world even though it could not be written.
  world = std::make_unique<engine::World>();  // a new instance in the same run, same memory store
  EXPECT_EQ(StateManager::share()->LoadValue("HurryCount"), 3);
  // The fault is not reset by the fixture, so it must be cleared here or later tests would fail to
  // write too.
  engine::SetAtomicWriteFault(engine::AtomicWriteFault::None);
}

}  // namespace
