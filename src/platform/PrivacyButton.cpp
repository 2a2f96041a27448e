#include "platform/PrivacyButton.h"

#include "platform/AdPrivacy.h"

void PrivacyButton::OnEnable() {
  if (button) button(AdPrivacy::IsInitialized() && AdPrivacy::IsEU());
}

void PrivacyButton::OnClick() { AdPrivacy::ChangePrivacy(); }
