/*
 * Shows a dialog with a square preview of a saved photo, then either passes the photo's file name
 * to the share manager or closes without sharing. BuildMenu makes the hidden node tree and gives
 * the album a callback, which copies a request into the component and calls LoadShareMenu to fill
 * in texts and preview and show the node. Both buttons and the back key end in BackToTarget, which
 * messages the requester and hides the node. While a sequence waits to close the dialog, busy_
 * holds off further input.
 */
#include "photo/TakePhotoShare.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/Image.h"
#include "engine/gfx/Texture.h"
#include "engine/input/CurrentInput.h"
#include "engine/input/Input.h"
#include "engine/os/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Panel.h"
#include "photo/PhotoLayout.h"
#include "photo/TakePhotoGallery.h"
#include "platform/ShareManager.h"
#include "menu/LayoutKit.h"

using engine::gfx::Image;
using engine::gfx::Texture;

namespace {

// Bilinear sample clamped at the edges (u right, v up), so the preview's borders do not pick up
// the opposite side of the photo.
engine::Color SampleClamped(const Image& img, float u, float v) {
  // Pixel centres lie at half steps, so 0.5 is taken off to get a position between indices: width
  // 1400 and u = 0.25 give 349.5, an equal blend of columns 349 and 350.
  const float x = std::clamp(u * static_cast<float>(img.width()) - 0.5f, 0.0f, static_cast<float>(img.width() - 1));
  const float yUp = std::clamp(v * static_cast<float>(img.height()) - 0.5f, 0.0f, static_cast<float>(img.height() - 1));
  const int x0 = static_cast<int>(x), y0 = static_cast<int>(yUp);
  // In the last column or row the neighbour is the pixel itself, which keeps the reads inside the
  // image.
  const int x1 = std::min(x0 + 1, img.width() - 1), y1 = std::min(y0 + 1, img.height() - 1);
  const float fx = x - static_cast<float>(x0), fy = yUp - static_cast<float>(y0);
  // Rows are stored top row first.
  auto row = [&](int up) { return img.height() - 1 - up; };
  auto mix = [](engine::Color a, engine::Color b, float t) { return engine::Color::From(a.vec() + (b.vec() - a.vec()) * t); };
  const engine::Color bottom = mix(img.Get(x0, row(y0)), img.Get(x1, row(y0)), fx);
  const engine::Color top = mix(img.Get(x0, row(y1)), img.Get(x1, row(y1)), fx);
  return mix(bottom, top, fy);
}

}  // namespace

std::shared_ptr<Texture> TakePhotoShare::MakePreview(const Texture* photo) {
  constexpr int n = kPreviewSize;
  // Opaque black is also the result for a null photo.
  Image out(n, n, engine::Color(0, 0, 0, 1));
  if (photo && !photo->image().empty()) {
    const Image& src = photo->image();
    for (int j = 0; j < n; ++j) {
      // Pixel centres, so that both edges of the photo are reached evenly.
      const float v = (static_cast<float>(j) + 0.5f) / n;
      for (int i = 0; i < n; ++i) {
        // For a photo 1400 wide, i = 0 samples position 0.5 (columns 0 and 1) and i = 699 samples
        // 1398.5 (columns 1398 and 1399).
        const float u = (static_cast<float>(i) + 0.5f) / n;
        // j counts upwards like v while rows are stored from the top, so j = 0 is written to row
        // 699.
        out.Set(i, n - 1 - j, SampleClamped(src, u, v));
      }
    }
  }
  return Texture::Create("tmpImage", std::move(out), Texture::Wrap::Clamp, Texture::Filter::Nearest);
}

void TakePhotoShare::LoadShareMenu() {
  // The texts follow the current language through their keys.
  if (auto* l = shareTitle.get()) l->SetKey("Share Image");
  if (auto* l = shareLabel.get()) l->SetKey("Share");
  if (auto* l = notShareLabel.get()) l->SetKey("No");
  // This only warns: the dialog still opens, with a black preview.
  if (!capturedImage || capturedImage->image().empty())
    engine::LogWarning("The photo to share could not be read: " + capturedImageFileName);
  if (auto* img = shareImage.get()) {
    img->SetTexture(MakePreview(capturedImage.get()));
    img->size = {static_cast<float>(kPreviewSize), static_cast<float>(kPreviewSize)};
  }
  // Each opening starts ready for input, whatever the previous use left behind.
  busy_ = false;
  node()->SetActive(true);
}

void TakePhotoShare::Update() {
  const engine::input::Input* in = engine::input::CurrentInput();
  // Closed on the next frame, so the album does not take the same key press as its own.
  if (in && in->WasBackPressed() && !busy_) {
    // Set before the sequence starts, so neither a button nor the next Update can begin a second
    // close during the wait.
    busy_ = true;
    StartSequence(DeclineNextFrame());
  }
}

engine::Sequence TakePhotoShare::DeclineNextFrame() {
  co_await engine::NextFrame();
  BackToTarget();
}

void TakePhotoShare::OnClickShareButton() {
  if (busy_) return;
  busy_ = true;
  StartSequence(ShareSequence());
}

engine::Sequence TakePhotoShare::ShareSequence() {
  // busy_ stays set across both waits, and BackToTarget clears it.
  co_await engine::EndOfFrame();
  ShareManager::ShareImage(capturedImageFileName);
  co_await engine::EndOfFrame();
  BackToTarget();
}

void TakePhotoShare::OnClickNotShareButton() {
  if (busy_) return;
  BackToTarget();
}

// The one place where the dialog closes. The requester is held by a handle, so if its node is gone
// the message is skipped and the dialog still hides.
void TakePhotoShare::BackToTarget() {
  if (engine::Node* target = callBackTarget.get()) target->SendMessage(callBackFunction);
  busy_ = false;
  node()->SetActive(false);
}

engine::Node* TakePhotoShare::BuildMenu(engine::Node* overlay, TakePhotoGallery& album) {
  using namespace engine::ui;
  using LayoutKit::AddLabel;
  using LayoutKit::At;
  engine::Node* root = At(overlay, "ShareMenu", {0, 0});
  auto* share = root->AddComponent<TakePhotoShare>();
  auto* panel = root->AddComponent<Panel>();
  panel->size = {716, 1000};
  panel->rounding = 24;
  panel->top = {0.10f, 0.13f, 0.26f, 1};
  panel->bottom = {0.05f, 0.07f, 0.16f, 1};
  share->shareTitle = AddLabel(root, "shareTitle", {0, 450}, {700, 70}, 44);
  auto* img = At(root, "shareImage", {0, 20})->AddComponent<engine::ui::Image>("white");
  img->size = {static_cast<float>(kPreviewSize), static_cast<float>(kPreviewSize)};
  share->shareImage = img;

  auto addButton = [&](const char* name, const char* labelName, glm::vec2 p, Button::Style style,
                       void (TakePhotoShare::*method)()) {
    auto* b = At(root, name, p)->AddComponent<Button>();
    b->size = {260, 104};
    b->style = style;
    // The listener keeps a handle instead of the raw pointer, so a click after the component is
    // gone does nothing.
    engine::Handle<engine::Component> h(share);
    b->AddListener([h, method] {
      if (auto* s = static_cast<TakePhotoShare*>(h.get())) (s->*method)();
    });
    Label* caption = AddLabel(b->node(), labelName, {0, 0}, {220, 80}, 38);
    // The caption lies on top of the button and would otherwise catch its taps.
    caption->raycastTarget = false;
    return caption;
  };
  share->shareLabel = addButton("Share", "shareLabel", {-150, -420}, Button::Style::Accent, &TakePhotoShare::OnClickShareButton);
  share->notShareLabel = addButton("No", "notShareLabel", {150, -420}, Button::Style::Ghost, &TakePhotoShare::OnClickNotShareButton);
  root->SetActive(false);

  engine::Handle<engine::Component> h(share);
  album.shareMenu = [h](const TakePhotoGallery::ShareRequest& request) {
    auto* s = static_cast<TakePhotoShare*>(h.get());
    if (!s) return;
    // The request is copied in full before LoadShareMenu, which reads the image and the file name.
    s->callBackTarget = request.callBackTarget;
    s->callBackFunction = request.callBackFunction;
    s->capturedImage = request.capturedImage;
    s->capturedImageFileName = request.capturedImageFileName;
    s->LoadShareMenu();
  };
  return root;
}

void TakePhotoShare::Install() { PhotoLayout::SetShareMenuBuilder(&TakePhotoShare::BuildMenu); }
