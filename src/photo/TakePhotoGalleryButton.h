#pragma once
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Node.h"

namespace engine {
namespace gfx {
class Texture;
}
namespace ui {
class Image;
class Label;
}  // namespace ui
}  // namespace engine
class TakePhotoGallery;

// One of the album's six slots: the picture of one photo file and its index.
class TakePhotoGalleryButton : public engine::Component {
 public:
  // Files larger than this are no photo of ours: read as damaged, never loaded whole.
  static constexpr std::size_t kMaxFileBytes = 64u << 20;

  TakePhotoGallery* control = nullptr;
  engine::Handle<engine::ui::Image> image;
  engine::Handle<engine::ui::Label> indexlabel;
  // The plate behind the label; hidden with the label's text on an empty slot.
  engine::Handle<engine::Node> indexBadge;
  std::string filename;
  int index = -1;
  std::shared_ptr<engine::gfx::Texture> fullImage;
  // Width in units the picture is shown at (its height follows the picture).
  float imageWidth = 300.0f;

  // True when the slot now shows the photo of `index`.
  bool LoadImage(int index);
  // The decoded photo, or nothing when the file is missing, unreadable or not a picture (one
  // log line for each of the last two).
  std::shared_ptr<engine::gfx::Texture> ReadFile(int index);
  void Clear();
  void OnClickButton();
  bool hasImage() const { return fullImage != nullptr; }
  static bool IsFileExist(const std::string& filename);

 private:
  void ShowPicture();
};
