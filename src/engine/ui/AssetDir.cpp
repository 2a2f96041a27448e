/*
 * Probes the candidate folders in order; the error_code overloads make a failed probe count as
 * absent instead of throwing.
 */
#include "engine/ui/AssetDir.h"

#include <cstdlib>

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

namespace engine::ui {

std::filesystem::path FindAssetDir() {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (const char* env = std::getenv("KORVALE_ASSET_DIR"); env && *env && fs::is_directory(env, ec)) return env;
  if (char* base = SDL_GetBasePath()) {
    fs::path p = fs::path(base) / ".." / "assets";
    SDL_free(base);
    // Here lang/ must exist inside; the other two candidates need only be folders.
    if (fs::is_directory(p / "lang", ec)) return fs::weakly_canonical(p, ec);
  }
#ifdef KORVALE_SOURCE_ASSET_DIR
  if (fs::is_directory(KORVALE_SOURCE_ASSET_DIR, ec)) return KORVALE_SOURCE_ASSET_DIR;
#endif
  return {};
}

}  // namespace engine::ui
