#include "menu/MessageLabel.h"

#include "engine/Time.h"

void MessageLabel::ShowMessage(std::string text, float displayTime) {
  if (auto* l = LabelMessage.get()) l->SetText(std::move(text));
  if (hidden) StopSequence(hidden);
  hidden = {};
  // Sequences run only on active nodes; on an inactive one the text is set and stays hidden.
  if (!isActiveAndEnabled()) return;
  hidden = StartSequence(HiddenMessage(displayTime));
}

void MessageLabel::OnDisable() {
  // The node's sequences stop with it; forget the handle.
  hidden = {};
}

engine::Sequence MessageLabel::HiddenMessage(float displayTime) {
  if (auto* l = LabelMessage.get()) l->color = {1, 1, 1, 1};
  co_await engine::WaitSeconds(displayTime);
  // Once per frame, at the end of the frame: show the working alpha, then lower it.
  float alpha = 1.0f;
  co_await engine::EndOfFrame();
  while (alpha > 0.3f) {
    if (auto* l = LabelMessage.get()) l->color = {1, 1, 1, alpha};
    alpha -= engine::Time::deltaTime;
    co_await engine::EndOfFrame();
  }
  if (auto* l = LabelMessage.get()) l->color = {1, 1, 1, 0};
  hidden = {};
}
