/*
 * Shows the slots one page at a time by renumbering the same set of buttons. Show restores the
 * page from the preferences and Hidden stores it; a page change goes through RefreshPage, which
 * rewrites numbers, marks and arrows. A tap comes back from the button to LoadSolar, which hands
 * the number on to the hub.
 */
#include "shell/MainLoadingMenu.h"

#include "engine/os/Log.h"
#include "engine/os/Os.h"
#include "model/SolarManager.h"

void MainLoadingMenu::Show() {
  const int stored = engine::Os::Get().preferences().GetInt(pageKey);
  if (stored < 0 || stored >= kPageCount) {
    if (stored != 0) engine::LogWarning("Slot list: stored page " + std::to_string(stored) + " is out of range; page 1");
    pageIndex = 0;
  } else {
    pageIndex = stored;
  }
  RefreshPage();
  CCMenu::Show();
}

void MainLoadingMenu::Hidden() {
  auto& prefs = engine::Os::Get().preferences();
  prefs.SetInt(pageKey, pageIndex);
  prefs.Flush();
  CCMenu::Hidden();
}

void MainLoadingMenu::RefreshPage() {
  const int current = SolarManager::currentIndex();
  for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
    MainLoadingButton* b = buttons[static_cast<std::size_t>(i)].get();
    if (!b) continue;
    // Numbers run on across the pages: with 12 buttons, the first button of page index 2 is slot
    // 25.
    const int n = SlotNumber(pageIndex, i);
    b->ConfigLabel(SolarManager::IsSolarFileExist(n), n);
    b->ShowCurrent(n == current);
  }
  if (engine::Node* prev = prevButton.get()) prev->SetActive(pageIndex != 0);
  if (engine::Node* next = nextButton.get()) next->SetActive(pageIndex != kPageCount - 1);
  if (auto* l = pageLabel.get()) l->SetText(std::to_string(pageIndex + 1) + " / " + std::to_string(kPageCount));
}

void MainLoadingMenu::NextPage() {
  if (pageIndex >= kPageCount - 1) return;
  ++pageIndex;
  RefreshPage();
}

void MainLoadingMenu::PrevPage() {
  if (pageIndex <= 0) return;
  --pageIndex;
  RefreshPage();
}

void MainLoadingMenu::LoadSolar(int number) {
  // The hub is told first, because RefreshPage reads the current slot afresh from SolarManager.
  CallFunction("LoadNextSolar", number);
  // The mark follows the new current slot.
  RefreshPage();
}

void MainLoadingMenu::OnClickReturn() { CallFunction("LoadMainMenu"); }
