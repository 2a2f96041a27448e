/*
 * Turns a tap on a gallery slot into a named message that carries the slot's index to a target
 * node. AddPreviewSlot assembles the button, frame, badge and label on one slot node and leaves it
 * empty. Config later gives the slot its index, and OnClickButton reads that index when the tap
 * arrives.
 */
#include "gallery/GalleryButton.h"

#include "engine/World.h"
#include "menu/UiWiring.h"

void GalleryButton::Awake() { Wire(); }
void GalleryButton::Start() { Wire(); }

void GalleryButton::Wire() {
  // Called from both Awake and Start; the flag gives a failed first attempt a second try and keeps
  // a successful one from being repeated.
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

GalleryButton* GalleryButton::AddPreviewSlot(engine::Node* page, glm::vec2 p, const LayoutKit::SlotLook& look,
                                             engine::Node* target) {
  using namespace engine;
  using namespace engine::ui;
  using LayoutKit::AddLabel;
  using LayoutKit::At;
  Node* slot = At(page, "Slot", p);
  auto* b = slot->AddComponent<Button>();
  b->style = Button::Style::Ghost;
  b->size = look.size;
  b->color = {1, 1, 1, 0.0f};  // the frame below draws the slot; the button only takes the tap
  auto* frame = At(slot, "Frame", {0, 0})->AddComponent<Panel>();
  frame->size = look.size;
  frame->rounding = 34;
  frame->top = {0.35f, 0.55f, 1.0f, 0.06f};
  frame->bottom = {0.35f, 0.55f, 1.0f, 0.12f};
  frame->border = {0.55f, 0.75f, 1.0f, 0.65f};
  frame->shadow = 0;
  frame->raycastTarget = false;
  auto* badge = At(slot, "Badge", {-62, look.badgeY})->AddComponent<Panel>();
  badge->size = {64, look.badgeHeight};
  badge->rounding = 20;
  badge->border = {1, 0.8f, 0.35f, 0.9f};
  badge->shadow = 0.3f;
  badge->raycastTarget = false;
  auto* gb = slot->AddComponent<GalleryButton>();
  gb->indexLabel = AddLabel(slot, "indexLabel", {-62, look.badgeY}, {64, look.indexHeight}, look.indexFont);
  gb->indexLabel->color = {1, 0.88f, 0.45f, 1};
  gb->target = target;
  gb->func = "SelectPlanet";
  // Comes last because Config writes to indexLabel, which must already be assigned for the dash to
  // appear.
  gb->Config(-1);
  return gb;
}
