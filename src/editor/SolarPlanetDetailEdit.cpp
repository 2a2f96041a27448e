/*
 * Lets the player change the tilt and spin of the body under edit, writing each change straight
 * into the body's detail record. Show takes the body from the editor, and DisplayInfo loads the
 * bars from the record while isInitial is false, so that the update handlers ignore what the bars
 * send during loading. A change of spin is also sent to the body's node; a change of tilt goes
 * through ReConfigRotationAxis.
 */
#include "editor/SolarPlanetDetailEdit.h"

#include <algorithm>
#include <cmath>

#include "camera/PlanetAxisLine.h"
#include "editor/SolarPlanetEditMenu.h"
#include "editor/SpinText.h"
#include "engine/World.h"
#include "model/LayerTools.h"
#include "simulation/PlanetSystem.h"

void SolarPlanetDetailEdit::Awake() {
  OnMessage("OnAxis1Update", &SolarPlanetDetailEdit::OnAxis1Update);
  OnMessage("OnAxis2Update", &SolarPlanetDetailEdit::OnAxis2Update);
  OnMessage("OnSelfRotationSpeedUpdate", &SolarPlanetDetailEdit::OnSelfRotationSpeedUpdate);
  OnMessage("OnClickChangeDirection", &SolarPlanetDetailEdit::OnClickChangeDirection);
  OnMessage("BackToParentMenu", &SolarPlanetDetailEdit::BackToParentMenu);
}

void SolarPlanetDetailEdit::Show() {
  SolarPlanetEditMenu* c = control.get();
  planet = c ? c->planet.get() : nullptr;
  if (PlanetAxisLine* l = line.get(); l && planet) {
    l->ShowAt(planet.get());
    // Drawn with the body, which the camera shows alone.
    LayerTools::ChangeToLayer(SolarPlanetEditMenu::kViewLayer, l->node());
  }
  DisplayInfo();
  CCMenu::Show();
}

// Clears isInitial first, so a bar message that comes after closing writes nothing to the body.
void SolarPlanetDetailEdit::Hidden() {
  isInitial = false;
  if (PlanetAxisLine* l = line.get()) l->Hidden();
  CCMenu::Hidden();
}

void SolarPlanetDetailEdit::DisplayInfo() {
  PlanetSystem* p = planet.get();
  if (!p || !p->hasDetail()) return;
  isInitial = false;
  const auto& d = *p->detail();
  // The bars hold whole degrees: a tilt of 23.7 shows as 23, and the record keeps 23.7 until the
  // bar moves.
  if (ControlBar* b = axis1.get()) b->ConfigInitialValue(static_cast<std::int32_t>(std::trunc(d.axis.x)), -90, 90);
  if (ControlBar* b = axis2.get()) b->ConfigInitialValue(static_cast<std::int32_t>(std::trunc(d.axis.z)), -90, 90);
  if (ControlBar* b = speedBar.get()) {
    // One bar step is 0.001 of speed and the sign is left to the direction button: -0.025 gives
    // 25. A speed beyond 1.0 stops at 1000, and a non-finite one shows 0, since converting it to
    // an integer would be undefined.
    const double v = std::fabs(std::nearbyint(static_cast<double>(d.selfRotateSpeed) * 1000.0));
    b->ConfigInitialValue(static_cast<std::int32_t>(std::isfinite(v) ? std::min(v, 1000.0) : 0.0), 0, 1000);
  }
  UpdateRevolutionLabel();
  UpdateDirectonButton();
  isInitial = true;
}

// The page does not hide itself; the editor's BackFromEditMenu does that and brings the main page
// back.
void SolarPlanetDetailEdit::BackToParentMenu() { CallFunction("BackFromEditMenu"); }

void SolarPlanetDetailEdit::OnAxis1Update() {
  PlanetSystem* p = planet.get();
  if (!isInitial || !p || !axis1) return;
  p->detail()->axis.x = static_cast<float>(axis1->currentValue);
  p->ReConfigRotationAxis();
}

void SolarPlanetDetailEdit::OnAxis2Update() {
  PlanetSystem* p = planet.get();
  if (!isInitial || !p || !axis2) return;
  p->detail()->axis.z = static_cast<float>(axis2->currentValue);
  p->ReConfigRotationAxis();
}

void SolarPlanetDetailEdit::SendSpin() {
  if (PlanetSystem* p = planet.get()) engine::Send(p->node(), "ConfigRotationPeroid", p->detail()->selfRotateSpeed);
}

void SolarPlanetDetailEdit::OnSelfRotationSpeedUpdate() {
  PlanetSystem* p = planet.get();
  if (!isInitial || !p || !speedBar) return;
  // The bar gives only the size; the sign comes from `direction`, which UpdateDirectonButton keeps
  // in step with the record.
  p->detail()->selfRotateSpeed = SpinText::SpeedFromBar(direction, speedBar->currentValue);
  SendSpin();
  UpdateRevolutionLabel();
}

void SolarPlanetDetailEdit::OnClickChangeDirection() {
  PlanetSystem* p = planet.get();
  if (!p) return;
  p->detail()->selfRotateSpeed = -p->detail()->selfRotateSpeed;
  SendSpin();
  UpdateDirectonButton();
}

void SolarPlanetDetailEdit::UpdateRevolutionLabel() {
  if (PlanetSystem* p = planet.get()) SpinText::ShowRevolution(revolutionLabel.get(), p->detail()->selfRotateSpeed);
}

void SolarPlanetDetailEdit::UpdateDirectonButton() {
  PlanetSystem* p = planet.get();
  if (!p) return;
  const float speed = p->detail()->selfRotateSpeed;
  direction = SpinText::DirectionOf(speed);
  if (ButtonSimple* b = directionButton.get())
    if (b->label) b->label->SetText(GetString(SpinText::DirectionKey(speed)));
}
