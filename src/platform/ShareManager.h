#pragma once
#include <memory>
#include <string>

// Hands a picture file to the system's share targets. On Android this is the plug-in class
// "com.quenlit.android.device.ShareManager" (its static method "ShareImage"); in the browser the
// picture is downloaded; elsewhere its folder is opened so the player can pick the file by hand.
class ShareManager {
 public:
  static constexpr const char* libClassName = "com.quenlit.android.device.ShareManager";

  class Backend {
   public:
    virtual ~Backend() = default;
    virtual void ShareImage(const std::string& fileName) = 0;
  };

  // Fire and forget: the game does not wait for the share sheet's outcome. An empty name is
  // refused with a log line.
  static void ShareImage(const std::string& fileName);

  // Replaces the backend (tests); an empty one restores the platform's. Returns the previous.
  static std::unique_ptr<Backend> SetBackend(std::unique_ptr<Backend> backend);

 private:
  static void _shareImage(const std::string& filename);
};

// The backend of this platform (the share plug-in on Android, a download in the browser, the
// folder opener elsewhere).
std::unique_ptr<ShareManager::Backend> MakePlatformShareBackend();
