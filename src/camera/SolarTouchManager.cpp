/*
 * Filters touches before they reach the shared turn-and-zoom rule. Each frame with fingers is
 * tested against the menus, and two flags carry the verdict from one frame to the next.
 */
#include "camera/SolarTouchManager.h"

#include "camera/CamManager.h"
#include "camera/GrowingTouchManager.h"
#include "engine/World.h"
#include "engine/gfx/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"

bool SolarTouchManager::doHitAnyUI() {
  engine::input::Input* in = source();
  if (!in) return false;
  if (in->IsPointerOverUi()) return true;
  if (!uiCam) return false;
  // touchedRay is refreshed only when this point is reached; the earlier returns leave the
  // previous ray in it.
  touchedRay = uiCam->ScreenPointToRay(in->PointerPosition());
  const auto* physics = engine::physics::PhysicsWorld::Of(world());
  return physics && physics->Raycast(touchedRay, engine::physics::PhysicsWorld::kInfinity, uiCam->cullingMask);
}

void SolarTouchManager::OnGesture(const engine::input::Input& in) {
  // A new gesture starts when fingers touch after a frame without any.
  const bool newGesture = !touching_ || !in.FingerDowns().empty();
  const bool onUi = doHitAnyUI();
  if (!touching_) gestureOnUi_ = false;
  touching_ = true;
  // A further finger landing also counts as new, so one that comes down while the pointer is over
  // a widget blocks the rest of a drag that began outside.
  if (newGesture && onUi) gestureOnUi_ = true;
  if (onUi || gestureOnUi_) return;
  GrowingTouchManager::Drive(*camera(), in);
}
