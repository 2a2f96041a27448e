/*
 * Shows the button's node only when consent is initialised and the player counts as in the EU,
 * tested again at each enable; a click calls AdPrivacy::ChangePrivacy.
 */
#include "platform/PrivacyButton.h"

#include "engine/ui/Button.h"
#include "platform/AdPrivacy.h"

void PrivacyButton::Start() {
  engine::Node* n = button.get();
  auto* b = n ? n->GetComponent<engine::ui::Button>() : nullptr;
  // wired_ keeps a repeated Start from adding a second listener.
  if (!b || wired_) return;
  engine::Handle<engine::Component> self(this);
  b->AddListener([self] {
    if (auto* me = static_cast<PrivacyButton*>(self.get())) me->OnClick();
  });
  wired_ = true;
}

void PrivacyButton::OnEnable() {
  if (engine::Node* b = button.get()) b->SetActive(AdPrivacy::IsInitialized() && AdPrivacy::IsEU());
}

void PrivacyButton::OnClick() { AdPrivacy::ChangePrivacy(); }
