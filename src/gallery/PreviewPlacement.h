#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine::gfx {
class Camera;
}
class PlanetSystem;

// Where a preview of the gallery pages goes: the overlay point (UI space of the widget toolkit,
// origin at the canvas centre, y up) turned into a screen point and back into a world point by
// the preview camera, with z = 0. Without a UI system the reference canvas is assumed.
glm::vec3 PreviewWorldPosition(const engine::gfx::Camera* previewCam, glm::vec2 uiPosition);

// How far from its centre a preview draws anything (world units at scale 1): its allocated
// radius, and every mesh and glow it carries (a neutron star's beams too). Infinite when a
// damaged record gives it no finite size.
float PreviewExtent(const PlanetSystem* preview);

// Scales a preview down so that the body with everything it draws fits in a slot of this
// radius (world units); bodies that fit keep their size.
void FitPreview(PlanetSystem* preview, float slotRadius);
// Undoes FitPreview: the body at its own size, its glows as made.
void UnfitPreview(PlanetSystem* preview);
