#include "gallery/PreviewPlacement.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "engine/Node.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/ParticleSystem.h"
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

namespace {
// The largest scale a transform applies along any axis.
float MaxScale(const glm::mat4& m) {
  return std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}
}  // namespace

float PreviewExtent(const PlanetSystem* preview) {
  if (!preview || !preview->hasDetail()) return 0;
  const engine::Node* root = preview->node();
  // Radii from a record may be negative (the mesh is then turned inside out, but as large).
  float extent = std::max(std::abs(preview->PlanetAllocatedRadius), std::abs(preview->PlanetRadius()));
  // What is really drawn: meshes (beams, belts, rings, satellites) and particle glows, measured
  // in the preview's own frame so that its current scale does not count.
  const glm::mat4 toRoot = root->WorldToLocal();
  for (const auto* r : root->GetComponentsInChildren<engine::gfx::MeshRenderer>()) {
    if (!r->enabled() || !r->mesh()) continue;
    const glm::mat4 m = toRoot * r->node()->LocalToWorld();
    const glm::vec3 c = glm::vec3(m * glm::vec4(r->mesh()->boundsCenter(), 1));
    extent = std::max(extent, glm::length(c) + r->mesh()->boundsRadius() * MaxScale(m));
  }
  for (const auto* ps : root->GetComponentsInChildren<engine::gfx::ParticleSystem>()) {
    const glm::mat4 m = toRoot * ps->node()->LocalToWorld();
    // A glow fades out well inside its quad: about the inner 60 % of it shows.
    extent = std::max(extent, glm::length(glm::vec3(m[3])) + 0.3f * ps->main.startSize.constantMax * MaxScale(m));
  }
  return std::isfinite(extent) ? extent : std::numeric_limits<float>::infinity();
}

void FitPreview(PlanetSystem* preview, float slotRadius) {
  if (!preview || !preview->hasDetail() || slotRadius <= 0) return;
  preview->CalculateAllocateRadius();
  const float r = PreviewExtent(preview);
  if (r <= slotRadius) return;
  // A body whose size cannot be measured (a damaged record) is not shown rather than shown
  // across the page.
  preview->node()->SetLocalScale(std::isfinite(r) ? slotRadius / r : 0.0f);
  for (auto* ps : preview->node()->GetComponentsInChildren<engine::gfx::ParticleSystem>(true)) ps->main.sizeFollowsScale = true;
}

void UnfitPreview(PlanetSystem* preview) {
  if (!preview) return;
  preview->node()->SetLocalScale(1.0f);
  for (auto* ps : preview->node()->GetComponentsInChildren<engine::gfx::ParticleSystem>(true)) ps->main.sizeFollowsScale = false;
}
