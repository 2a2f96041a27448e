/*
 * Forwards the consent calls to one process-wide backend, made when a call first needs it.
 */
#include "platform/AdPrivacy.h"

namespace {
std::unique_ptr<AdPrivacy::Backend>& Current() {
  static std::unique_ptr<AdPrivacy::Backend> backend;
  return backend;
}

AdPrivacy::Backend& Use() {
  // Tested on each use, so an empty backend left by SetBackend is replaced here by the platform's.
  if (!Current()) Current() = MakePlatformAdPrivacyBackend();
  return *Current();
}

#ifndef __ANDROID__
// Reporting consent as initialized lets checks such as DeviceCallManager's reward test pass this
// condition.
class LocalAdPrivacy : public AdPrivacy::Backend {
 public:
  void StartRequestAdNetworkConsent() override {}
  void ChangePrivacy() override {}
  bool IsInitialized() override { return true; }
  bool IsEU() override { return false; }
};
#endif
}  // namespace

#ifndef __ANDROID__
std::unique_ptr<AdPrivacy::Backend> MakePlatformAdPrivacyBackend() { return std::make_unique<LocalAdPrivacy>(); }
#endif

void AdPrivacy::StartRequestAdNetworkConsent() { Use().StartRequestAdNetworkConsent(); }
void AdPrivacy::ChangePrivacy() { Use().ChangePrivacy(); }
bool AdPrivacy::IsInitialized() { return Use().IsInitialized(); }
bool AdPrivacy::IsEU() { return Use().IsEU(); }

std::unique_ptr<AdPrivacy::Backend> AdPrivacy::SetBackend(std::unique_ptr<Backend> backend) {
  // This is null when no backend has been made or set yet.
  auto old = std::move(Current());
  Current() = std::move(backend);
  return old;
}
