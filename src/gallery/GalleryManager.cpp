/*
 * Turns the gallery file into a list of bodies and back. Appending is a full round trip: load the
 * stored list, push the body at its end, write the whole list. Removal works on a list the caller
 * holds in memory and writes nothing, so the caller has to follow it with SaveChange to make it
 * last.
 */
#include "gallery/GalleryManager.h"

#include <algorithm>

#include "engine/os/Log.h"
#include "model/FileData.h"

std::shared_ptr<GameDefine::PlanetGallery> GalleryManager::LoadGallery() {
  auto gallery = FileData::Load<GameDefine::PlanetGallery>(PlanetGalleryFilename);
  if (!gallery) return std::make_shared<GameDefine::PlanetGallery>();
  auto& list = gallery->planets;
  const auto before = list.size();
  // The remaining bodies keep their order but move up: from {A, null, B}, B goes from index 2 to
  // 1. The file keeps its empty entries until the next save.
  list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
  if (list.size() != before)
    engine::LogWarning("PlanetGallery: " + std::to_string(before - list.size()) + " empty entries dropped");
  return gallery;
}

bool GalleryManager::SaveChange(const std::shared_ptr<GameDefine::PlanetGallery>& gallery) {
  if (!gallery) {
    engine::LogError("PlanetGallery: no gallery to save");
    return false;
  }
  return FileData::Save(PlanetGalleryFilename, gallery);
}

bool GalleryManager::SendPlanetToGallery(const std::shared_ptr<GameDefine::PlanetDetail>& detail) {
  if (!detail) {
    engine::LogError("PlanetGallery: refused to store an empty body");
    return false;
  }
  auto gallery = LoadGallery();
  gallery->planets.push_back(detail);
  return SaveChange(gallery);
}

int GalleryManager::LoadNumberOfPlanetInGallery() { return LoadGallery()->NumberOfPlanet(); }

int GalleryManager::RemoveByIdentity(GameDefine::PlanetGallery& gallery, const GameDefine::PlanetDetail* detail) {
  if (!detail) return -1;
  auto& list = gallery.planets;
  // Compares addresses, not contents, so an equal copy of the body is not found.
  auto it = std::find_if(list.begin(), list.end(), [detail](const auto& p) { return p.get() == detail; });
  if (it == list.end()) return -1;
  const int position = static_cast<int>(it - list.begin());
  list.erase(it);
  return position;
}
