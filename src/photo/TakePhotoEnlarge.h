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

// The enlarged single view of one album photo, with its file name.
class TakePhotoEnlarge : public engine::Component {
 public:
  TakePhotoGallery* control = nullptr;
  engine::Handle<engine::ui::Image> shareImage;
  engine::Handle<engine::ui::Label> shareTitle;
  float imageWidth = 700.0f;

  void LoadMenu(const std::string& filename, const std::shared_ptr<engine::gfx::Texture>& image);
  void OnClickOkButton();
};
