#pragma once
#include <functional>
#include <string>

// Opens an address in the system's browser or store. On the desktop this is SDL_OpenURL; tests
// put their own opener in, so that nothing really opens.
class UrlOpener {
 public:
  using Opener = std::function<bool(const std::string& url)>;
  // False when the address is empty or the system could not open it (logged).
  static bool Open(const std::string& url);
  // Replaces the opener; an empty one restores the system opener. Returns the previous one.
  static Opener SetOpener(Opener opener);
};
