#pragma once
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Sequence.h"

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

// The sharing dialog of the photo screen: a square preview of a saved photo, a share button and
// a decline button. Either way the caller is told when it closes.
class TakePhotoShare : public engine::Component {
 public:
  static constexpr int kPreviewSize = 700;

  engine::Handle<engine::ui::Image> shareImage;
  engine::Handle<engine::ui::Label> shareTitle, shareLabel, notShareLabel;
  std::string capturedImageFileName;
  std::shared_ptr<engine::gfx::Texture> capturedImage;
  engine::Handle<engine::Node> callBackTarget;
  std::string callBackFunction;

  void Update() override;

  void LoadShareMenu();
  void OnClickShareButton();
  void OnClickNotShareButton();
  void BackToTarget();

  // The 700 x 700 preview "tmpImage" of a photo of any size (stretched to the square); an empty
  // texture gives a black square.
  static std::shared_ptr<engine::gfx::Texture> MakePreview(const engine::gfx::Texture* photo);

  // Builds the dialog (closed) under the overlay and lets the album open it.
  static engine::Node* BuildMenu(engine::Node* overlay, TakePhotoGallery& album);
  // Makes every photo screen built from now on carry the dialog.
  static void Install();

 private:
  engine::Sequence ShareSequence();
  engine::Sequence DeclineNextFrame();
  bool busy_ = false;  // the share sequence is under way; further taps are ignored
};
