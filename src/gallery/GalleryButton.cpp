#include "gallery/GalleryButton.h"

#include "engine/World.h"
#include "shell/UiWiring.h"

void GalleryButton::Awake() { Wire(); }
void GalleryButton::Start() { Wire(); }

void GalleryButton::Wire() {
  if (!wired_) wired_ = WireButton(this, &GalleryButton::OnClickButton);
}

void GalleryButton::Config(int value) {
  index = value;
  if (auto* l = indexLabel.get()) l->SetText(index < 0 ? std::string("-") : std::to_string(index + 1));
}

void GalleryButton::OnClickButton() {
  if (index < 0) return;
  if (engine::Node* t = target.get()) engine::Send(t, func, index);
}
