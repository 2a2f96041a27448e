#pragma once
#include <memory>
#include <string>

#include "model/PlanetDetail.h"
#include "model/PlanetGallery.h"

// The player's store of grown bodies: one file, "PlanetGallery", read and written whole on every
// call. Callers that change the gallery hold their own loaded copy, change it and save it back.
class GalleryManager {
 public:
  static inline const std::string PlanetGalleryFilename = "PlanetGallery";

  // The stored gallery; a new empty one when there is no file or it cannot be read. Never null.
  // Empty slots of a damaged list are dropped (logged), so every element is a body.
  static std::shared_ptr<GameDefine::PlanetGallery> LoadGallery();
  // Writes the gallery, replacing the file; false (logged, old file kept) when the write failed.
  [[nodiscard]] static bool SaveChange(const std::shared_ptr<GameDefine::PlanetGallery>& gallery);
  // Loads the gallery, appends the body and saves; false when there is no body or the save failed.
  static bool SendPlanetToGallery(const std::shared_ptr<GameDefine::PlanetDetail>& detail);
  static int LoadNumberOfPlanetInGallery();
  // Takes `detail` (by identity, first occurrence) out of the list and returns the position it
  // had; -1 when it is not there.
  static int RemoveByIdentity(GameDefine::PlanetGallery& gallery, const GameDefine::PlanetDetail* detail);
};
