/*
 * Turns a gallery record into a live body in a fixed order: build, remove, save. The shared
 * gallery is touched only once the body exists, and a failed save undoes both steps.
 */
#include "editor/GalleryBodyTake.h"

#include "engine/Node.h"
#include "gallery/GalleryManager.h"
#include "simulation/Creator.h"
#include "simulation/PlanetSystem.h"

GalleryBodyTake GalleryBodyTake::Take(const std::shared_ptr<GameDefine::PlanetGallery>& gallery, int index) {
  GalleryBodyTake out;
  Creator* creator = Creator::share;
  if (!creator) return {nullptr, "no body factory"};
  if (!gallery || index < 0 || index >= static_cast<int>(gallery->planets.size()) || !gallery->planets[index])
    return {nullptr, "gallery index " + std::to_string(index) + " is not in the gallery"};
  // Holds the record across the erase, so that a failed save can put it back at the same index.
  const auto record = gallery->planets[index];
  out.body = creator->CreatePlanet(record);
  if (!out.body) return {nullptr, "the body cannot be built"};
  gallery->planets.erase(gallery->planets.begin() + index);
  if (!GalleryManager::SaveChange(gallery)) {
    gallery->planets.insert(gallery->planets.begin() + index, record);
    out.body->node()->Destroy();
    return {nullptr, "the gallery could not be written"};
  }
  return out;
}
