#pragma once
#include <memory>

// The advert network's privacy consent, kept by the plug-in class
// "com.quenlit.android.ad.ConsentPlugin" on Android. Without the plug-in there is no advert
// network to consent to: consent counts as settled and the player is not in the EU.
class AdPrivacy {
 public:
  class Backend {
   public:
    virtual ~Backend() = default;
    virtual void StartRequestAdNetworkConsent() = 0;
    virtual void ChangePrivacy() = 0;
    virtual bool IsInitialized() = 0;
    virtual bool IsEU() = 0;
  };

  static void StartRequestAdNetworkConsent();
  static void ChangePrivacy();  // reopens the consent form
  static bool IsInitialized();
  static bool IsEU();

  // Replaces the backend (tests); an empty one restores the platform's. Returns the previous.
  static std::unique_ptr<Backend> SetBackend(std::unique_ptr<Backend> backend);
};

// The backend of this platform (the consent plug-in on Android, a local answer elsewhere).
std::unique_ptr<AdPrivacy::Backend> MakePlatformAdPrivacyBackend();
