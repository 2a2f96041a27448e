#pragma once
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Node.h"

class SolarSystem;
class TakePhotoCam;
class TakePhotoMenu;
class TakePhotoGallery;

// The controller of the photo screen "TakePhoto": builds the current slot's system, fits the
// photo camera to it, switches between the normal view, the capture menu and the album, and
// owns the photo file names and the photo counter.
class TakePhotoControl : public engine::Component {
 public:
  static inline TakePhotoControl* share = nullptr;
  static constexpr const char* kCountKey = "CaptureImageCount";
  static constexpr double kStopDelay = 0.05;

  TakePhotoCam* cam = nullptr;
  engine::Handle<engine::Node> wholeMenu;
  engine::Handle<engine::Node> homeButton;
  TakePhotoMenu* takePhotoMenu = nullptr;
  TakePhotoGallery* galleryMenu = nullptr;
  // The sharing menu's node, when the screen has one (the album offers sharing only then).
  engine::Handle<engine::Node> shareMenu;

  SolarSystem* mySolar() const { return mySolar_; }

  // The preference "CaptureImageCount": photos ever taken, the index of the next one. A
  // negative (tampered) value reads as 0; writing flushes at once.
  static int FileIndexCount();
  static bool FileIndexCount(int value);
  // "CapturedImage-000007.jpg" for 7.
  static std::string GetFilename(int index);
  static std::string GetString(std::string_view text);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  // The back key closes what is open: a sub-view of the album, the album, the capture menu, and
  // last the screen itself.
  void Update() override;
  void OnBackKey();

  void OnClickQuitButton();
  void OnClickHomeButton();
  void OnClickStopButton();
  void DeleyAction();
  void ReturnFromCaptureMenu();
  void OnClickGalleryButton();
  void ReturnFromGalleryMenu();

 private:
  engine::Sequence StopLater();
  SolarSystem* mySolar_ = nullptr;
  engine::SequenceHandle stop_;
};
