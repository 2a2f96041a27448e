/*
 * Keeps the player's settings in memory and writes each change through to the preferences. share
 * builds the instance and runs Initial, which sets the language, then creates the guard, then
 * loads the guarded values. The language is stored as a plain preference, while the sound, music
 * and reward settings pass through IntegrityGuard, so a missing or failed one reads as 0.
 */
#include "platform/StateManager.h"

#include "engine/Node.h"
#include "engine/World.h"
#include "engine/os/Os.h"
#include "engine/ui/Localization.h"

StateManager* StateManager::share() {
  if (!share_) {
    engine::Node* node = engine::World::Current().CreateNode("StateManager");
    node->SetPersistent(true);
    share_ = node->AddComponent<StateManager>();
    share_->Initial();
  }
  return share_;
}

void StateManager::OnDestroy() {
  // Only the registered instance clears the pointer; the next share call then makes a new one.
  if (share_ == this) share_ = nullptr;
}

void StateManager::Initial() {
  LoadLanguage();
  // The guard must exist before InitialLoadValue, since LoadValue and SaveValue use it without a
  // check.
  guard_ = std::make_unique<IntegrityGuard>("StateManager");
  hashcode = guard_->hashcode();
  InitialLoadValue();
}

void StateManager::LoadLanguage() {
  // A language given on the command line holds for this run only and is never stored.
  if (const auto forRun = engine::ui::LanguageForRun()) {
    SelectLanguage(*forRun >= 0 && *forRun <= 2 ? *forRun : 0);
    return;
  }
  auto& prefs = engine::Os::Get().preferences();
  if (prefs.GetInt("GameLanguageInitialized") != 0) {
    const int stored = prefs.GetInt("GameLanguage");
    // Numbers outside 0 to 2 fall back to 0, so a stored 5 selects language 0.
    SelectLanguage(stored >= 0 && stored <= 2 ? stored : 0);
    return;
  }
  int number = 0;
  switch (engine::Os::Get().device().Language()) {
    case engine::SystemLanguage::ChineseSimplified: number = 2; break;
    case engine::SystemLanguage::ChineseTraditional: number = 1; break;
    default: number = 0; break;
  }
  // The language is written before the flag that marks it as chosen; a run that ends between the
  // two detects it again next time.
  SaveGameLanguage(number);
  prefs.SetInt("GameLanguageInitialized", 1);
  prefs.Flush();
}

void StateManager::SelectLanguage(int number) {
  engine::ui::Localization::Instance().SetCurrentLanguage(engine::ui::LanguageName(number));
  language = number;
}

void StateManager::SaveGameLanguage(int number) {
  SelectLanguage(number);
  auto& prefs = engine::Os::Get().preferences();
  prefs.SetInt("GameLanguage", language);
  prefs.Flush();
}

void StateManager::InitialLoadValue() {
  // Sound and music are stored inverted, 0 for on and 1 for off, so an absent or rejected value
  // leaves them on.
  _isSoundOn = LoadValue("SoundOn") == 0;
  _isMusicOn = LoadValue("MusicOn") == 0;
  // Here 0 means off: only the exact marker turns the offer on.
  _hasRewardAd = LoadValue("HasRewardAd") == kRewardAdMarker;
}

void StateManager::SetIsSoundOn(bool on) {
  _isSoundOn = on;
  SaveValue("SoundOn", on ? 0 : 1, true);
}

void StateManager::SetIsMusicOn(bool on) {
  _isMusicOn = on;
  SaveValue("MusicOn", on ? 0 : 1, true);
}

void StateManager::SetHasRewardAd(bool offered) {
  _hasRewardAd = offered;
  SaveValue("HasRewardAd", offered ? kRewardAdMarker : 0, true);
}

void StateManager::SaveValue(std::string_view valueName, std::int32_t number, bool isImmediatelyWrite) {
  guard_->SaveValue(valueName, number, isImmediatelyWrite);
}

std::int32_t StateManager::LoadValue(std::string_view valueName) { return guard_->LoadValue(valueName); }
