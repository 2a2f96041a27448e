#include "gallery/PreviewPlacement.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/gfx/Camera.h"
#include "engine/ui/UiSystem.h"
#include "simulation/PlanetSystem.h"

glm::vec3 PreviewWorldPosition(const engine::gfx::Camera* previewCam, glm::vec2 uiPosition) {
  if (!previewCam) return {uiPosition.x, uiPosition.y, 0};
  glm::vec2 canvas, canvasSize;
  if (const engine::ui::UiSystem* ui = engine::ui::UiSystem::Current()) {
    canvas = ui->ToCanvas(uiPosition);
    canvasSize = ui->canvasSize();
  } else {
    canvasSize = {engine::ui::UiSystem::kReferenceWidth, engine::ui::UiSystem::kReferenceHeight};
    canvas = {uiPosition.x + canvasSize.x * 0.5f, canvasSize.y * 0.5f - uiPosition.y};
  }
  // Through the viewport (0..1, y up), so the camera's own pixel size does not matter.
  const glm::vec3 viewport{canvas.x / canvasSize.x, 1.0f - canvas.y / canvasSize.y, 1.0f};
  glm::vec3 world = previewCam->ViewportToWorldPoint(viewport);
  world.z = 0;
  return world;
}

void FitPreview(PlanetSystem* preview, float slotRadius) {
  if (!preview || !preview->hasDetail() || slotRadius <= 0) return;
  preview->CalculateAllocateRadius();
  const float r = std::max(preview->PlanetAllocatedRadius, preview->PlanetRadius());
  if (!std::isfinite(r) || r <= slotRadius) return;
  preview->node()->SetLocalScale(slotRadius / r);
}
