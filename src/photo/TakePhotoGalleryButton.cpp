/*
 * Loads one photo file into an album slot and shows it, or leaves the slot empty. LoadImage
 * decodes through ReadFile, and both it and Clear finish in ShowPicture, which sets the widgets
 * from fullImage alone. That pointer also decides whether the slot reacts to a click.
 */
#include "photo/TakePhotoGalleryButton.h"

#include <filesystem>
#include <fstream>
#include <span>
#include <system_error>
#include <vector>

#include "engine/gfx/Image.h"
#include "engine/gfx/Texture.h"
#include "engine/os/FileIo.h"
#include "engine/os/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "photo/TakePhotoGallery.h"

bool TakePhotoGalleryButton::IsFileExist(const std::string& name) {
  std::error_code ec;
  // The error_code form turns a failed query into false instead of an exception.
  return !name.empty() && std::filesystem::is_regular_file(name, ec);
}

std::shared_ptr<engine::gfx::Texture> TakePhotoGalleryButton::ReadFile(int photoIndex) {
  // Set before reading, so the path is kept even when the load fails; the album passes it on when
  // sharing.
  filename = TakePhotoGallery::GetFilename(photoIndex);
  if (filename.empty()) return nullptr;
  const engine::FileRead read = engine::ReadFile(filename, kMaxFileBytes);
  if (!read.ok()) {
    // A directory, a device or an unreadable file under a photo's name says so; absent is quiet.
    if (read.present()) engine::LogWarning("TakePhoto: photo " + engine::DescribeFailure(filename, read) + "; shown as missing");
    return nullptr;
  }
  // A view into read.data without a copy, so read must outlive the decoding.
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(read.data.data()), read.data.size());
  engine::gfx::Image picture;
  std::string why;
  if (!engine::gfx::Image::DecodeJpeg(bytes, picture, &why)) {
    engine::LogWarning("TakePhoto: photo " + filename + " is damaged (" + why + "); shown as missing");
    return nullptr;
  }
  return engine::gfx::Texture::Create("tmpSprite", std::move(picture), engine::gfx::Texture::Wrap::Clamp,
                                      engine::gfx::Texture::Filter::Linear);
}

bool TakePhotoGalleryButton::LoadImage(int photoIndex) {
  index = photoIndex;
  fullImage = ReadFile(photoIndex);
  if (!fullImage) {
    Clear();
    index = photoIndex;
    return false;
  }
  if (auto* l = indexlabel.get()) l->SetText(std::to_string(photoIndex));
  ShowPicture();
  return true;
}

void TakePhotoGalleryButton::ShowPicture() {
  if (engine::Node* b = indexBadge.get()) b->SetActive(fullImage != nullptr);
  auto* img = image.get();
  if (!img) return;
  // The width test also protects the division below from zero.
  if (!fullImage || fullImage->width() <= 0) {
    img->texture.reset();
    img->node()->SetActive(false);
    return;
  }
  // The whole picture, centred, imageWidth units wide.
  img->SetTexture(fullImage);
  // With imageWidth 300, a 600 x 800 picture is shown 300 x 400.
  img->size = {imageWidth, imageWidth * static_cast<float>(fullImage->height()) / static_cast<float>(fullImage->width())};
  img->node()->SetActive(true);
}

void TakePhotoGalleryButton::Clear() {
  // Dropped before ShowPicture, which then takes its empty branch and hides the badge and the
  // picture.
  fullImage.reset();
  if (auto* l = indexlabel.get()) l->SetText("");
  ShowPicture();
}

void TakePhotoGalleryButton::OnClickButton() {
  // An empty slot ignores the click, so it cannot become the album's selection.
  if (hasImage() && control) control->OnClickImageButton(this);
}
