#pragma once
#include <memory>
#include <string>

#include "model/PlanetGallery.h"

class PlanetSystem;

// Builds the body of the gallery's record `index` and takes the record out of the gallery file,
// so that a body is never both in a system and in the gallery. On failure nothing is built, the
// file keeps the record and `error` says why.
struct GalleryBodyTake {
  PlanetSystem* body = nullptr;
  std::string error;

  static GalleryBodyTake Take(const std::shared_ptr<GameDefine::PlanetGallery>& gallery, int index);
};
