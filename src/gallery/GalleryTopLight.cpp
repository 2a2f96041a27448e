/*
 * Scales the turn by the frame time, so a full circle takes 12 seconds of engine time.
 */
#include "gallery/GalleryTopLight.h"

#include "engine/Node.h"
#include "engine/Time.h"

void GalleryTopLight::Update() {
  node()->RotateAround({0, 0, 0}, {0, 1, 0}, kDegreesPerSecond * engine::Time::deltaTime);
}
