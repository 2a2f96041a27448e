#include "photo/TakePhotoMenu.h"

#include <climits>
#include <cstring>

#include "engine/World.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Texture.h"
#include "engine/os/FileIo.h"
#include "engine/os/Log.h"
#include "engine/os/Os.h"
#include "engine/ui/Widget.h"
#include "photo/TakePhotoControl.h"
#include "menu/MessageLabel.h"

using engine::gfx::Image;

namespace {
void SizeWidgets(engine::Node* n, float w) {
  if (!n) return;
  for (auto* widget : n->GetComponents<engine::ui::Widget>()) widget->size = {w, w};
}
void SetActive(const engine::Handle<engine::Node>& h, bool on) {
  if (engine::Node* n = h.get()) n->SetActive(on);
}
}  // namespace

void TakePhotoMenu::ConfigLayout() {
  const int w = manualWidth;
  SizeWidgets(captureSquare.get(), static_cast<float>(w));
  SizeWidgets(whiteSquare.get(), static_cast<float>(w));
  if (engine::Node* b = captureCloseButton.get())
    b->SetLocalPosition({static_cast<float>(w / 2 - 17), static_cast<float>(w / 2 + 20), 0});
}

void TakePhotoMenu::Show() {
  SetActive(mainMenu, true);
  SetActive(whiteSquare, false);
  CCMenu::Show();
}

void TakePhotoMenu::ReturnToMainMenu() {
  if (control) control->ReturnFromCaptureMenu();
}

void TakePhotoMenu::Capture() {
  if (isCapturing()) return;  // one picture at a time
  SetActive(mainMenu, false);
  capture_ = StartSequence(CaptureSequence());
}

engine::Sequence TakePhotoMenu::CaptureSequence() {
  // A click arrives while the menus of its frame are drawn, so that frame may still show the
  // buttons: the picture is read from the next one, once it is finished.
  co_await engine::NextFrame();
  co_await engine::EndOfFrame();
  lastCaptureSaved = false;
  const int index = ReserveIndex();
  if (index >= 0) {
    capturedImageFileName = engine::Os::Get().dataFolder().FullPath(TakePhotoControl::GetFilename(index));
    lastCaptureSaved = CaptureImage();
    if (!lastCaptureSaved) {
      // Nothing was written under that index: it is free again, and the next photo takes it.
      if (TakePhotoControl::FileIndexCount() == index + 1) TakePhotoControl::FileIndexCount(index);
    }
  }
  if (!lastCaptureSaved && message) message->ShowMessage(GetString("Could not save the photo"));
  co_await engine::EndOfFrame();
  co_await Flash();
}

engine::Sequence TakePhotoMenu::Flash() {
  SetActive(whiteSquare, true);
  for (int i = 0; i < kFlashFrames; ++i) co_await engine::EndOfFrame();
  SetActive(whiteSquare, false);
  SetActive(mainMenu, true);
}

int TakePhotoMenu::ReserveIndex() {
  int index = TakePhotoControl::FileIndexCount();
  // A counter that was reset or tampered with must not overwrite the photos already taken.
  const auto& folder = engine::Os::Get().dataFolder();
  for (int tries = 0; index < INT_MAX && folder.Exists(TakePhotoControl::GetFilename(index)); ++tries) {
    if (tries >= 100000) {
      engine::LogError("TakePhoto: no free photo index near " + std::to_string(index));
      return -1;
    }
    ++index;
  }
  if (index == INT_MAX) {
    engine::LogError("TakePhoto: the photo counter is exhausted");
    return -1;
  }
  if (!TakePhotoControl::FileIndexCount(index + 1))
    engine::LogWarning("TakePhoto: the photo counter could not be stored now; it stays pending");
  return index;
}

bool TakePhotoMenu::CropSquare(const Image& frame, Image& out) {
  const int w = frame.width(), h = frame.height();
  if (frame.empty() || w > h) return false;
  // (h - w) / 2 rows below the square, counted from the bottom; the rows are top row first.
  const int top = h - (h - w) / 2 - w;
  out = Image(w, w);
  for (int y = 0; y < w; ++y) std::memcpy(out.at(0, y), frame.at(0, top + y), static_cast<size_t>(w) * 4);
  return true;
}

bool TakePhotoMenu::CaptureImage() {
  Image frame;
  const bool read = readFrame ? readFrame(frame) : engine::gfx::Graphics::Get().ReadImage(frame);
  if (!read) {
    engine::LogError("TakePhoto: the frame could not be read; no photo taken");
    return false;
  }
  Image square;
  if (!CropSquare(frame, square)) {
    engine::LogError("TakePhoto: a " + std::to_string(frame.width()) + " x " + std::to_string(frame.height()) +
                     " frame has no square to take");
    return false;
  }
  capturedImage = engine::gfx::Texture::Create("capturedImage", std::move(square), engine::gfx::Texture::Wrap::Clamp,
                                               engine::gfx::Texture::Filter::Linear);
  const std::vector<uint8_t> jpeg = capturedImage->image().EncodeJpeg(75);
  if (jpeg.empty()) {
    engine::LogError("TakePhoto: the photo could not be encoded");
    return false;
  }
  // Written whole or not at all: a full disk leaves no torn picture behind.
  if (!engine::WriteFileAtomic(capturedImageFileName,
                               std::string_view(reinterpret_cast<const char*>(jpeg.data()), jpeg.size()))) {
    engine::LogError("TakePhoto: could not write " + capturedImageFileName);
    return false;
  }
  engine::LogInfo("TakePhoto: saved " + capturedImageFileName);
  return true;
}
