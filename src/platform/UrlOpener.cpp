/*
 * Opens an address with the opener set through SetOpener, or with SDL when none is set. An empty
 * address is refused before either is tried.
 */
#include "platform/UrlOpener.h"

#include <SDL.h>

#include "engine/os/Log.h"

namespace {
UrlOpener::Opener& Current() {
  static UrlOpener::Opener opener;
  return opener;
}

bool SystemOpen(const std::string& url) {
  // SDL_OpenURL returns 0 on success.
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  engine::LogWarning("Cannot open " + url + ": " + SDL_GetError());
  return false;
}
}  // namespace

bool UrlOpener::Open(const std::string& url) {
  if (url.empty()) {
    engine::LogWarning("No address to open (missing from the platform settings)");
    return false;
  }
  return Current() ? Current()(url) : SystemOpen(url);
}

UrlOpener::Opener UrlOpener::SetOpener(Opener opener) {
  Opener old = std::move(Current());
  // Setting an empty opener brings back SystemOpen.
  Current() = std::move(opener);
  return old;
}
