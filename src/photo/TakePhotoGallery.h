#pragma once
#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/Node.h"
#include "menu/CCMenu.h"

namespace engine::gfx {
class Texture;
}
class TakePhotoControl;
class TakePhotoEnlarge;
class TakePhotoGalleryButton;

// The photo album: pages of six photos, read from the numbered files in the data folder.
// Missing and damaged files are skipped; indices are never re-flowed after a delete.
class TakePhotoGallery : public CCMenu {
 public:
  static constexpr int amount = 6;
  static constexpr const char* kStartIndexKey = "PhotoGalleryIndex";

  // What the sharing menu needs to open (its fields in the order it takes them).
  struct ShareRequest {
    engine::Node* callBackTarget = nullptr;
    std::string callBackFunction;
    std::shared_ptr<engine::gfx::Texture> capturedImage;
    std::string capturedImageFileName;
  };

  TakePhotoControl* control = nullptr;
  // Opens the sharing menu; empty when the screen has none, and the share control stays hidden.
  std::function<void(const ShareRequest&)> shareMenu;

  engine::Handle<engine::Node> closeButton, prevButton, nextButton, shareButton, deleteButton, bottomButtons, mainMenu,
      deleteMenu, enlargeButton, selectSquare;
  // Shown over an album without any photo file.
  engine::Handle<engine::Node> emptyNotice;
  TakePhotoEnlarge* enlargeMenu = nullptr;

  int startIndex = 0;
  int lastIndex = 0;
  int finalIndex = 0;
  std::array<TakePhotoGalleryButton*, amount> buttons{};
  TakePhotoGalleryButton* currentButton = nullptr;

  void Awake() override;
  void Show() override;
  void Hidden() override;

  static std::string GetFilename(int index);
  static bool IsFileExist(int index);
  void LoadStartIndex();
  void SaveStartIndex();

  // Notes which photo files exist (the data folder is listed once per opening).
  void ScanFiles();
  void ShowGallery();
  void NextPage();
  void PrevPage();
  bool hasPrevFile(int index) const;
  bool hasNextFile(int index) const;

  void OnClickImageButton(TakePhotoGalleryButton* button);
  void ClearSelect();
  void OnClickDeleteButton();
  void OnClickConfirmDeleteButton();
  void ReturnFromDeleteMenu();
  void OnClickShareButton();
  void ReturnFromShareMenu();
  void LoadEnlargeMenu();
  void RetrunFromEnlargeMenu();
  void OnClickBackButton();
  // Closes the innermost open view: the enlarged photo, the delete confirmation, else the album.
  // The sharing menu answers the key itself.
  void OnBackKey();

 private:
  std::set<int> files_;
  static void SetActive(const engine::Handle<engine::Node>& n, bool on);
  static bool IsActive(const engine::Handle<engine::Node>& n);
};
