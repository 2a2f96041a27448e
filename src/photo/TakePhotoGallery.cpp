/*
 * Pages through the photo files by walking an ordered set of the indices found on disk. Show reads
 * the counter and the remembered start, scans the folder and fills the slots; a page turn moves
 * startIndex and calls ShowGallery, which then corrects startIndex and lastIndex to the photos
 * really displayed. A click on a slot sets currentButton, on which delete, share and enlarge act,
 * and each page fill clears it. Share and enlarge hide mainMenu, and their return handlers show it
 * again.
 */
#include "photo/TakePhotoGallery.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/os/Log.h"
#include "engine/os/Os.h"
#include "photo/TakePhotoControl.h"
#include "photo/TakePhotoEnlarge.h"
#include "photo/TakePhotoGalleryButton.h"

void TakePhotoGallery::SetActive(const engine::Handle<engine::Node>& h, bool on) {
  if (engine::Node* n = h.get()) n->SetActive(on);
}

bool TakePhotoGallery::IsActive(const engine::Handle<engine::Node>& h) {
  engine::Node* n = h.get();
  return n && n->activeSelf();
}

void TakePhotoGallery::Awake() {
  OnMessage("NextPage", &TakePhotoGallery::NextPage);
  OnMessage("PrevPage", &TakePhotoGallery::PrevPage);
  OnMessage("OnClickDeleteButton", &TakePhotoGallery::OnClickDeleteButton);
  OnMessage("OnClickConfirmDeleteButton", &TakePhotoGallery::OnClickConfirmDeleteButton);
  OnMessage("ReturnFromDeleteMenu", &TakePhotoGallery::ReturnFromDeleteMenu);
  OnMessage("OnClickShareButton", &TakePhotoGallery::OnClickShareButton);
  OnMessage("ReturnFromShareMenu", &TakePhotoGallery::ReturnFromShareMenu);
  OnMessage("LoadEnlargeMenu", &TakePhotoGallery::LoadEnlargeMenu);
  OnMessage("RetrunFromEnlargeMenu", &TakePhotoGallery::RetrunFromEnlargeMenu);
  OnMessage("OnClickBackButton", &TakePhotoGallery::OnClickBackButton);
}

std::string TakePhotoGallery::GetFilename(int index) {
  return engine::Os::Get().dataFolder().FullPath(TakePhotoControl::GetFilename(index));
}

bool TakePhotoGallery::IsFileExist(int index) { return TakePhotoGalleryButton::IsFileExist(GetFilename(index)); }

void TakePhotoGallery::LoadStartIndex() {
  // A negative stored value reads as 0, the lowest index a photo can have.
  startIndex = std::max(0, engine::Os::Get().preferences().GetInt(kStartIndexKey, 0));
}

void TakePhotoGallery::SaveStartIndex() {
  auto& prefs = engine::Os::Get().preferences();
  prefs.SetInt(kStartIndexKey, startIndex);
  if (!prefs.Flush()) engine::LogWarning("TakePhoto: the album page could not be stored now");
}

void TakePhotoGallery::Show() {
  finalIndex = TakePhotoControl::FileIndexCount();
  LoadStartIndex();
  SetActive(mainMenu, true);
  SetActive(deleteMenu, false);
  SetActive(bottomButtons, true);
  SetActive(closeButton, true);
  if (enlargeMenu) enlargeMenu->node()->SetActive(false);
  // The scan must come before the finalIndex correction and ShowGallery, which both read files_.
  ScanFiles();
  // The pictures on disk count, not only the counter: a lost or reset counter hides none.
  if (!files_.empty()) finalIndex = std::max(finalIndex, *files_.rbegin());
  ShowGallery();
  CCMenu::Show();
}

void TakePhotoGallery::Hidden() {
  SaveStartIndex();
  CCMenu::Hidden();
}

void TakePhotoGallery::ScanFiles() {
  files_.clear();
  const std::string& dir = engine::Os::Get().dataFolder().Path();
  std::error_code ec;
  // With the error_code forms a failed listing ends the loop instead of throwing, and the indices
  // found so far are kept.
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    static constexpr std::string_view kPrefix = "CapturedImage-", kSuffix = ".jpg";
    // The size test also guarantees at least one character between prefix and suffix, so stoll
    // below never gets an empty string.
    if (name.size() <= kPrefix.size() + kSuffix.size() || name.rfind(kPrefix, 0) != 0 ||
        name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0)
      continue;
    const std::string digits = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
    // At most ten digits are let through, which always fit a long long; the INT_MAX test then
    // guards the narrowing to int.
    if (digits.size() > 10 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    const long long v = std::stoll(digits);
    // Only the exact name of an index is that photo's file.
    if (v <= INT_MAX && TakePhotoControl::GetFilename(static_cast<int>(v)) == name) files_.insert(static_cast<int>(v));
  }
  if (ec) engine::LogWarning("TakePhoto: the data folder could not be listed: " + ec.message());
}

void TakePhotoGallery::ShowGallery() {
  // The indices are walked through the files that exist, so a huge (tampered) counter costs
  // nothing: a missing index is skipped either way.
  auto it = files_.lower_bound(startIndex);
  // If no picture loads, lastIndex stays equal to startIndex and the page arrows are still worked
  // out from there.
  lastIndex = startIndex;
  bool first = true;
  for (TakePhotoGalleryButton* button : buttons) {
    if (!button) continue;
    bool shown = false;
    // Each slot takes the next file that decodes, so a damaged one leaves no gap: with files 3, 4
    // and 5 and 4 damaged, the first slot shows 3 and the second 5. The iterator is shared by the
    // slots and never goes back.
    while (!shown && it != files_.end() && *it <= finalIndex) {
      shown = button->LoadImage(*it);
      if (shown) {
        if (first) startIndex = *it;
        first = false;
        lastIndex = *it;
      }
      ++it;
    }
    if (!shown) button->Clear();
  }
  // The slots now hold other photos, so a selection from the previous page must not survive.
  ClearSelect();
  SetActive(emptyNotice, files_.empty());
  SetActive(prevButton, hasPrevFile(startIndex - 1));
  // The INT_MAX test keeps lastIndex + 1 from overflowing.
  SetActive(nextButton, lastIndex < INT_MAX && hasNextFile(lastIndex + 1));
}

void TakePhotoGallery::NextPage() {
  if (lastIndex == INT_MAX) return;
  startIndex = lastIndex + 1;
  ShowGallery();
}

void TakePhotoGallery::PrevPage() {
  // Down from the index before the page: the sixth file found starts the page, or index 0.
  const int from = std::max(0, startIndex - 1);
  int k = 0, found = 0;
  // Starts just past the last file at or below from and steps down. With files 3, 5, 8, 9, 12, 14
  // and 20 and a page starting at 20, the sixth file found is 3, so the page becomes 3 to 14.
  for (auto it = files_.upper_bound(from); it != files_.begin();) {
    --it;
    if (++found >= amount) {
      k = *it;
      break;
    }
  }
  startIndex = k;
  ShowGallery();
}

bool TakePhotoGallery::hasPrevFile(int index) const {
  if (index < 0) return false;
  // An existing file at or below the limit means upper_bound is not the first element; an empty
  // set gives begin() and so false.
  auto it = files_.upper_bound(std::min(index, finalIndex));
  return it != files_.begin();
}

bool TakePhotoGallery::hasNextFile(int index) const {
  auto it = files_.lower_bound(std::max(index, 0));
  return it != files_.end() && *it <= finalIndex;
}

void TakePhotoGallery::OnClickImageButton(TakePhotoGalleryButton* button) {
  // While the confirmation is open the selection is frozen, so the photo confirmed is the one that
  // was chosen.
  if (!button || IsActive(deleteMenu)) return;
  currentButton = button;
  if (engine::Node* s = selectSquare.get()) {
    s->SetActive(true);
    s->SetLocalPosition(button->node()->LocalPosition());
  }
  if (shareMenu) SetActive(shareButton, true);
  SetActive(enlargeButton, true);
  SetActive(deleteButton, true);
}

void TakePhotoGallery::ClearSelect() {
  SetActive(selectSquare, false);
  SetActive(shareButton, false);
  SetActive(enlargeButton, false);
  SetActive(deleteButton, false);
  SetActive(deleteMenu, false);
  currentButton = nullptr;
}

void TakePhotoGallery::OnClickDeleteButton() {
  if (!currentButton) return;
  SetActive(deleteMenu, true);
  SetActive(bottomButtons, false);
  SetActive(closeButton, false);
}

void TakePhotoGallery::OnClickConfirmDeleteButton() {
  // Kept in a local because ClearSelect sets currentButton to null before the slot is emptied.
  TakePhotoGalleryButton* button = currentButton;
  if (button && button->hasImage()) {
    const std::string name = TakePhotoControl::GetFilename(button->index);
    if (engine::Os::Get().dataFolder().Delete(name)) {
      // Page turns walk this set, so the index has to leave it along with the file. The slot stays
      // blank until the next page fill.
      files_.erase(button->index);
    } else {
      engine::LogError("TakePhoto: could not delete " + name);
    }
  }
  ClearSelect();
  if (button) button->Clear();
  ReturnFromDeleteMenu();
}

void TakePhotoGallery::ReturnFromDeleteMenu() {
  SetActive(deleteMenu, false);
  SetActive(bottomButtons, true);
  SetActive(closeButton, true);
}

void TakePhotoGallery::OnClickShareButton() {
  if (!currentButton || !currentButton->hasImage() || !shareMenu) return;
  ShareRequest request;
  request.callBackTarget = node();
  // The name must match the one bound in Awake, since the callback is given as a string.
  request.callBackFunction = "ReturnFromShareMenu";
  request.capturedImage = currentButton->fullImage;
  request.capturedImageFileName = currentButton->filename;
  shareMenu(request);
  SetActive(mainMenu, false);
}

void TakePhotoGallery::ReturnFromShareMenu() { SetActive(mainMenu, true); }

void TakePhotoGallery::LoadEnlargeMenu() {
  if (!currentButton || !currentButton->hasImage() || !enlargeMenu) return;
  // Hidden until RetrunFromEnlargeMenu, which the enlarged view calls from its OK button.
  SetActive(mainMenu, false);
  enlargeMenu->LoadMenu(TakePhotoControl::GetFilename(currentButton->index), currentButton->fullImage);
}

void TakePhotoGallery::RetrunFromEnlargeMenu() { SetActive(mainMenu, true); }

void TakePhotoGallery::OnClickBackButton() {
  if (control) control->ReturnFromGalleryMenu();
}

void TakePhotoGallery::OnBackKey() {
  // The enlarged view is tested first and closed through its own OK handler, so mainMenu comes
  // back as with a click.
  if (enlargeMenu && enlargeMenu->node()->activeSelf()) {
    enlargeMenu->OnClickOkButton();
  } else if (IsActive(deleteMenu)) {
    ReturnFromDeleteMenu();
  } else if (IsActive(mainMenu)) {
    OnClickBackButton();
  }
}
