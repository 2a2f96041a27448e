/*
 * Projects a world point through the galaxy camera onto the centred UI canvas.
 */
#include "galaxy/GalaxyScreenPoint.h"

#include "engine/gfx/Camera.h"
#include "engine/ui/UiSystem.h"

void GalaxyScreenPoint::Awake() { share = this; }

void GalaxyScreenPoint::OnDestroy() {
  // Leaves share alone if a newer instance has already taken it over.
  if (share == this) share = nullptr;
}

glm::vec3 GalaxyScreenPoint::WorldToUI(const glm::vec3& position) const {
  if (!mainCam) return glm::vec3(0.0f);
  const glm::vec3 vp = mainCam->WorldToViewportPoint(position);
  if (vp.z <= 0) return {1e6f, 1e6f, 0};
  const engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
  // On a 720 x 1280 canvas, viewport point (0.75, 0.5) becomes (180, 0).
  const glm::vec2 canvas = ui ? ui->canvasSize()
                              : glm::vec2(engine::ui::UiSystem::kReferenceWidth, engine::ui::UiSystem::kReferenceHeight);
  // The galaxy camera fills the window, so its viewport spans the whole canvas.
  return {(vp.x - 0.5f) * canvas.x, (vp.y - 0.5f) * canvas.y, 0};
}
