/*
 * Fills and shows the single-photo view, and on OK has the album bring its main menu back before
 * hiding itself.
 */
#include "photo/TakePhotoEnlarge.h"

#include "engine/gfx/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "photo/TakePhotoGallery.h"

void TakePhotoEnlarge::LoadMenu(const std::string& filename, const std::shared_ptr<engine::gfx::Texture>& image) {
  if (auto* t = shareTitle.get()) t->SetText(filename);
  if (auto* img = shareImage.get()) {
    if (image && image->width() > 0) {
      img->SetTexture(image);
      // Keeps the proportions: with imageWidth 700, a 600 x 1200 picture is shown 700 x 1400.
      img->size = {imageWidth, imageWidth * static_cast<float>(image->height()) / static_cast<float>(image->width())};
    } else {
      img->texture.reset();
    }
  }
  node()->SetActive(true);
}

void TakePhotoEnlarge::OnClickOkButton() {
  if (control) control->RetrunFromEnlargeMenu();
  node()->SetActive(false);
}
