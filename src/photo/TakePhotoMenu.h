#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/Node.h"
#include "menu/CCMenu.h"

namespace engine::gfx {
class Image;
class Texture;
}  // namespace engine::gfx
class MessageLabel;
class TakePhotoControl;

// The capture menu: the square frame over the middle of the screen, the shutter, the white
// flash, and the writing of the numbered JPEG file.
class TakePhotoMenu : public CCMenu {
 public:
  static constexpr int kFlashFrames = 5;

  // Design width of the UI root in units: the square is manualWidth on a side.
  int manualWidth = 720;
  engine::Handle<engine::Node> captureSquare, whiteSquare, captureCloseButton, mainMenu;
  TakePhotoControl* control = nullptr;
  engine::Handle<MessageLabel> message;
  // Reads the finished frame (RGBA, top row first); the graphics' frame unless a test sets it.
  std::function<bool(engine::gfx::Image&)> readFrame;

  std::string capturedImageFileName;
  std::shared_ptr<engine::gfx::Texture> capturedImage;
  // Whether the last capture was written.
  bool lastCaptureSaved = false;

  // Opens with the buttons showing and no flash (a capture cut short leaves neither behind).
  void Show() override;
  // Sizes the square and the flash and places the close button (the layout calls it once).
  void ConfigLayout();
  void OnClickTakePhoto() { Capture(); }
  void ReturnToMainMenu();
  void Capture();
  bool isCapturing() const { return IsRunning(capture_); }
  // Reads, encodes and writes the picture to capturedImageFileName; false when it failed.
  bool CaptureImage();

  // The square of a W x H frame that becomes the photo: x 0, y (H - W) / 2 counted from the
  // bottom, W on a side (top-row-first rows). Empty for a frame wider than tall.
  static bool CropSquare(const engine::gfx::Image& frame, engine::gfx::Image& out);

 private:
  engine::Sequence CaptureSequence();
  engine::Sequence Flash();
  // Takes the next free photo index and stores the counter past it; -1 when none can be had.
  int ReserveIndex();
  void Report(const char* key);
  engine::SequenceHandle capture_;
};
