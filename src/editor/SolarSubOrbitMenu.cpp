/*
 * Edits one orbit of the current solar system: its speed and direction, its shape and tilt, and
 * the bodies on its ring. LoadOrbit has to come before Show, whose sequence moves the orbit to a
 * view layer, fills the pages over later frames and raises isInitial last. Bar handlers then write
 * into the shared parameter, have the OrbitControl follow, and redraw the diagram from the same
 * values. ReturnFromMainMenu takes back the layer and camera changes.
 */
#include "editor/SolarSubOrbitMenu.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "camera/CamManager.h"
#include "camera/SelectMarker.h"
#include "economy/ButtonAP.h"
#include "economy/ButtonGP.h"
#include "economy/CoinManager.h"
#include "editor/GalleryBodyTake.h"
#include "editor/OrbitDiagram.h"
#include "editor/PlanetEditTarget.h"
#include "editor/SelectPlanetMenu.h"
#include "editor/SolarEditorMenuControl.h"
#include "engine/Layers.h"
#include "engine/World.h"
#include "engine/os/Log.h"
#include "engine/os/Os.h"
#include "gallery/GalleryManager.h"
#include "menu/NumberFormat.h"
#include "model/LayerTools.h"
#include "model/SolarManager.h"
#include "simulation/CircleOrbit.h"
#include "simulation/Creator.h"
#include "simulation/MoveOnOrbit.h"
#include "simulation/OrbitControl.h"
#include "simulation/PlanetSystem.h"
#include "simulation/SolarSystem.h"
#include "simulation/VirtualCenter.h"

namespace {
void SetActive(engine::Component* c, bool state) {
  if (c) c->node()->SetActive(state);
}
// Kept beside the component overload so that page nodes and controls can be switched with one
// call, both tolerating null.
void SetActive(engine::Node* n, bool state) {
  if (n) n->SetActive(state);
}
// Callers pass the setting's present value as the fallback, so an edit handler with no bar
// attached writes back what was already there.
std::int32_t Value(const engine::Handle<ControlBar>& bar, std::int32_t fallback) {
  const ControlBar* b = bar.get();
  return b ? b->currentValue : fallback;
}
void Configure(const engine::Handle<ControlBar>& bar, std::int32_t value, std::int32_t lo, std::int32_t hi) {
  if (ControlBar* b = bar.get()) b->ConfigInitialValue(value, lo, hi);
}
}  // namespace

// These strings are the contract with the senders. ConfirmAddPlanet and OnClickEnterPlanetButton
// pass some of them on as callback names, so a rename has to be made in both places.
void SolarSubOrbitMenu::Awake() {
  OnMessage("LoadOrbit", &SolarSubOrbitMenu::LoadOrbit);
  OnMessage("BackToParentMenu", &SolarSubOrbitMenu::BackToParentMenu);
  OnMessage("ReturnFromMainMenu", &SolarSubOrbitMenu::ReturnFromMainMenu);
  OnMessage("PlanetZoom", &SolarSubOrbitMenu::PlanetZoom);
  OnMessage("OrbitZoom", &SolarSubOrbitMenu::OrbitZoom);
  OnMessage("OrbitView", &SolarSubOrbitMenu::OrbitView);
  OnMessage("OnSelectOrbitSpeedScale", &SolarSubOrbitMenu::OnSelectOrbitSpeedScale);
  OnMessage("ChangeOrbitSpeed", &SolarSubOrbitMenu::ChangeOrbitSpeed);
  OnMessage("OnClickSpeedButton", &SolarSubOrbitMenu::OnClickSpeedButton);
  OnMessage("OnClickDirectionButton", &SolarSubOrbitMenu::OnClickDirectionButton);
  OnMessage("LoadSubMenu", &SolarSubOrbitMenu::LoadSubMenu);
  OnMessage("OnSelectRadiusScale", &SolarSubOrbitMenu::OnSelectRadiusScale);
  OnMessage("ChangeOrbitSize", &SolarSubOrbitMenu::ChangeOrbitSize);
  OnMessage("ChangeOrbitAngle", &SolarSubOrbitMenu::ChangeOrbitAngle);
  OnMessage("CloseSubMenu", &SolarSubOrbitMenu::CloseSubMenu);
  OnMessage("OnClickAddPlanet", &SolarSubOrbitMenu::OnClickAddPlanet);
  OnMessage("ConfirmAddPlanet", &SolarSubOrbitMenu::ConfirmAddPlanet);
  OnMessage("ConfirmGalleryPlanet", &SolarSubOrbitMenu::ConfirmGalleryPlanet);
  OnMessage("BackFromSelectPlanetMenu", &SolarSubOrbitMenu::BackFromSelectPlanetMenu);
  OnMessage("BackFromAddPlanetSubMenu", &SolarSubOrbitMenu::BackFromAddPlanetSubMenu);
  OnMessage("OnClickSelectPlanetButton", &SolarSubOrbitMenu::OnClickSelectPlanetButton);
  OnMessage("OnPlanetSelectChange", &SolarSubOrbitMenu::OnPlanetSelectChange);
  OnMessage("OnSubOrbitSpeedChange", &SolarSubOrbitMenu::OnSubOrbitSpeedChange);
  OnMessage("OnClickChangeSubDirection", &SolarSubOrbitMenu::OnClickChangeSubDirection);
  OnMessage("OnClickEnterPlanetButton", &SolarSubOrbitMenu::OnClickEnterPlanetButton);
  OnMessage("BackFromPlanetEdit", &SolarSubOrbitMenu::BackFromPlanetEdit);
  OnMessage("BackFromPlanetSelect", &SolarSubOrbitMenu::BackFromPlanetSelect);
}

// The two price buttons share this menu's own message label, the one Notice writes to.
void SolarSubOrbitMenu::Start() {
  if (ButtonAP* b = editOrbitButton.get()) b->message = message;
  if (ButtonGP* b = confirmAddPlanetButton.get()) b->message = message;
}

void SolarSubOrbitMenu::Notice(const std::string& key) {
  if (MessageLabel* m = message.get()) m->ShowMessage(GetString(key), 1.0f);
}

// The stored number runs opposite to the flag: planet zoom is saved as 0 and orbit zoom as 1.
void SolarSubOrbitMenu::isPlanetZoom(bool value) {
  isPlanetZoom_ = value;
  engine::Os::Get().preferences().SetInt(kZoomPreference, value ? 0 : 1);
}

void SolarSubOrbitMenu::LoadMenuValue() {
  // Anything but a stored 1 means planet zoom, which is also the default. The field is set
  // directly because the setter would write the preference again.
  isPlanetZoom_ = engine::Os::Get().preferences().GetInt(kZoomPreference, 0) != 1;
}

// --- opening and closing

void SolarSubOrbitMenu::LoadOrbit(engine::Node* orbitNode) {
  OrbitControl* o = orbitNode ? orbitNode->GetComponent<OrbitControl>() : nullptr;
  orbit = o;
  solar = SolarManager::share ? SolarManager::share->currentSolar : nullptr;
  // orbit and parameter are replaced even when loading fails, so the handlers that test them do
  // nothing instead of editing the orbit loaded before.
  parameter = o ? o->parameter : nullptr;
  if (!o || !parameter) {
    engine::LogError("orbit menu: no orbit to edit");
    return;
  }
  if (o->moving) o->moving->ConfigPosition(0);
  // The diagram's ellipse starts fresh, so no shape is carried over from the orbit edited last.
  refOrbit = Ellipse{};
}

// Compares each of the four pages with the wanted one, so at most one stays active; passing null
// hides them all.
void SolarSubOrbitMenu::ShowPage(engine::Node* page) {
  for (const auto* h : {&mainMenu, &subMenu, &addPlanetSubMenu, &selectPlanetSubMenu})
    if (engine::Node* n = h->get()) n->SetActive(n == page);
}

void SolarSubOrbitMenu::Show() {
  CCMenu::Show();
  isInitial = false;
  // Raised before the sequence starts, because the sequence itself lowers it when it ends or finds
  // no orbit.
  opening_ = true;
  opening_seq_ = StartSequence(InitialSequence());
}

engine::Sequence SolarSubOrbitMenu::InitialSequence() {
  OrbitControl* o = orbit.get();
  if (!o) {
    // Without this, BackToParentMenu would go on ignoring the back button after an opening that
    // had no orbit to show.
    opening_ = false;
    co_return;
  }
  LoadMenuValue();
  ShowPage(mainMenu.get());
  SetActive(viewWindow.get(), true);
  // The old layer has to be read before the move below; ReturnFromMainMenu uses this name to put
  // both the orbit and the main orbit back.
  oldviewLayer = engine::Layers::LayerToName(o->node()->layer());
  LayerTools::ChangeToLayer(viewLayer, o->node());
  if (SolarSystem* s = solar.get(); s && s->mainOrbit) LayerTools::ChangeToLayer(viewLayer, s->mainOrbit->node());
  if (CamManager* cam = CamManager::share) cam->ChangeToLayer(viewLayer);
  o->ShowLinkingLine(true);
  engine::Broadcast(o->node(), "ShowOrbitLine", true);
  co_await engine::EndOfFrame();
  UpdateOrbitMainMenu();
  UpdateOrbitSubMenu();
  co_await engine::EndOfFrame();
  DrawOrbit();
  DrawInclination();
  DrawAngle();
  ZoomToCurrent();
  // Raised last: until the bars hold the orbit's values and the diagram is drawn, a bar message
  // must not count as an edit.
  isInitial = true;
  opening_ = false;
}

void SolarSubOrbitMenu::Hidden() {
  isInitial = false;
  opening_ = false;
  CCMenu::Hidden();
}

// Undoes what InitialSequence set up: layers, linking line and camera layer. The camera, the
// marker and the parent's callback are handled outside the orbit test, so the menu can still be
// left when the orbit is gone.
void SolarSubOrbitMenu::ReturnFromMainMenu() {
  if (OrbitControl* o = orbit.get()) {
    LayerTools::ChangeToLayer(oldviewLayer, o->node());
    if (SolarSystem* s = solar.get(); s && s->mainOrbit) LayerTools::ChangeToLayer(oldviewLayer, s->mainOrbit->node());
    o->ShowLinkingLine(false);
    engine::SendUpwards(o->node(), "ShowOrbitLine", false);
  }
  if (CamManager* cam = CamManager::share) cam->ChangeToLayer();
  if (SelectMarker* marker = SelectMarker::share) marker->UnSelected();
  CallFunction("BackFromSubOrbitMenu");
}

// Steps back one level at a time. An open sub-page is closed through its own back method, so its
// clean-up runs, and the menu itself is left just when none is showing. While the opening sequence
// runs or the planet picker is up, the call is ignored.
void SolarSubOrbitMenu::BackToParentMenu() {
  if (opening_) return;
  auto showing = [](const engine::Handle<engine::Node>& n) { return n.get() && n->activeSelf(); };
  if (SelectPlanetMenu* picker = SelectPlanetMenu::share; picker && picker->node()->activeSelf()) return;
  if (showing(subMenu)) return CloseSubMenu();
  if (showing(addPlanetSubMenu)) return BackFromAddPlanetSubMenu();
  if (showing(selectPlanetSubMenu)) return BackFromPlanetSelect();
  ReturnFromMainMenu();
}

// --- camera

float SolarSubOrbitMenu::FindZoomSize() const {
  const OrbitControl* o = orbit.get();
  if (!o || !parameter) return 0.0f;
  const float L = parameter->longDistance();
  const float c = glm::length(o->offset());
  const float R = o->subOrbit ? o->subOrbit->OrbitRadius() : 0.0f;
  // The two zooms differ by twice the centre's offset. With L = 10, c = 3 and R = 1, planet zoom
  // gives 10 - 3 + 1 = 8 and orbit zoom gives 10 + 3 + 1 = 14.
  return isPlanetZoom_ ? L - c + R : L + c + R;
}

// Sets the camera size directly, where PlanetZoom and OrbitZoom use CamZoomTo. The orbit's line
// size is updated after the camera has its new size.
void SolarSubOrbitMenu::ZoomToCurrent() {
  OrbitControl* o = orbit.get();
  if (!o) return;
  if (CamManager* cam = CamManager::share) cam->DirectConfigCamSize(FindZoomSize());
  o->UpdateLineSize();
}

void SolarSubOrbitMenu::PlanetZoom() {
  OrbitControl* o = orbit.get();
  if (!o) return;
  // The flag is set first because FindZoomSize reads it to choose between the two sizes.
  isPlanetZoom(true);
  if (CamManager* cam = CamManager::share) cam->CamZoomTo(FindZoomSize());
}

void SolarSubOrbitMenu::OrbitZoom() {
  OrbitControl* o = orbit.get();
  if (!o) return;
  isPlanetZoom(false);
  if (CamManager* cam = CamManager::share) cam->CamZoomTo(FindZoomSize(), o);
}

void SolarSubOrbitMenu::OrbitView() {
  if (!parameter) return;
  if (CamManager* cam = CamManager::share)
    cam->SelectView({static_cast<float>(parameter->inclination), static_cast<float>(parameter->rotation),
                     -static_cast<float>(parameter->angle)},
                    2);
}

void SolarSubOrbitMenu::FitCameraLimits() {
  CamManager* cam = CamManager::share;
  if (SolarSystem* s = solar.get(); cam && s) cam->ConfigSolarCamView(s);
}

// --- main page

void SolarSubOrbitMenu::UpdateOrbitMainMenu() {
  if (!parameter) return;
  // The scale step is selected before ConfigSpeedBar, which takes the bar's upper end from the
  // step in force.
  if (ButtonSelect* scale = speedScale.get()) scale->SelectValue(parameter->speed);
  ConfigSpeedBar();
  if (ValueLabel* l = orbitLength.get()) l->ConfigValueDigit3(parameter->orbitLength);
  ConfigRevolutionDisplay();
  // The button that switches the speed mode is offered just while the orbit has some distortion;
  // ChangeOrbitSize can alter that, so the page is refreshed when the shape page closes.
  SetActive(speedButton.get(), parameter->distortion != 0);
  UpdateSpeedButton();
  UpdateDirectionButton();
  // An orbit whose ring lost its last body has no body to choose.
  SetActive(selectPlanetButton.get(), orbit.get() && orbit->NumberOfPlanet() > 0);
}

void SolarSubOrbitMenu::ConfigSpeedBar() {
  if (!parameter) return;
  const ButtonSelect* scale = speedScale.get();
  // The bar's upper end is the smaller of the scale step and a thousand times the orbit length. A
  // length of 2.5 caps it at 2500, so a step of 10000 gives 2500 while a step of 1000 stays 1000.
  const double cap = std::nearbyint(static_cast<double>(parameter->orbitLength) * 1000.0);
  double maximum = scale ? scale->GetCurrentValue() : cap;
  // The limit is applied while the number is still a double, since converting one beyond the int32
  // range would be undefined.
  maximum = std::clamp(std::min(maximum, cap), 0.0, static_cast<double>(std::numeric_limits<std::int32_t>::max()));
  // The old value is put back rather than true, because this also runs inside the opening
  // sequence, where isInitial has to stay false.
  const bool was = isInitial;
  isInitial = false;
  Configure(speedControl, parameter->speed, 0, static_cast<std::int32_t>(maximum));
  isInitial = was;
}

void SolarSubOrbitMenu::OnSelectOrbitSpeedScale(int index) {
  ButtonSelect* scale = speedScale.get();
  // A step below the present speed is refused, as the bar could not hold the value: at speed 500,
  // a step of 100 changes nothing.
  if (!scale || !parameter || scale->GetButtonValue(index) < parameter->speed) return;
  // Must come before ConfigSpeedBar, which asks the scale for its current value and would
  // otherwise range the bar by the old step.
  scale->SelectIndex(index);
  ConfigSpeedBar();
}

void SolarSubOrbitMenu::ChangeOrbitSpeed() {
  OrbitControl* o = orbit.get();
  if (!isInitial || !o || !parameter) return;
  parameter->speed = Value(speedControl, parameter->speed);
  // The orbit recalculates from the new speed before the revolution is read for the label.
  o->UpdateOrbitParameter();
  ConfigRevolutionDisplay();
}

void SolarSubOrbitMenu::ConfigRevolutionDisplay() {
  if (!parameter) return;
  // The revolution is settled first, so the number read on the next line belongs to the present
  // settings.
  if (OrbitControl* o = orbit.get()) o->SettleRevolution();
  const float r = parameter->revolution();
  // A revolution of 0 stands for an orbit at rest: the label reads "Stop" and the direction button
  // goes, as there is no motion to reverse.
  if (r == 0.0f) {
    if (ValueLabel* l = orbitRevolution.get()) l->ConfigText(GetString("Stop"));
    SetActive(directionButton.get(), false);
    return;
  }
  if (ValueLabel* l = orbitRevolution.get()) l->ConfigValueDigit2(r);
  SetActive(directionButton.get(), true);
}

void SolarSubOrbitMenu::OnClickSpeedButton() {
  if (!parameter) return;
  parameter->isComplexSpeed(!parameter->isComplexSpeed());
  // The mover works out its parameters again after the flag has flipped; doing it earlier would
  // use the old mode.
  if (OrbitControl* o = orbit.get(); o && o->moving) o->moving->CalculateParameter();
  ConfigRevolutionDisplay();
  UpdateSpeedButton();
}

void SolarSubOrbitMenu::UpdateSpeedButton() {
  if (!parameter) return;
  if (ButtonSimple* b = speedButton.get())
    if (auto* l = b->label.get())
      l->SetText(GetString(parameter->_isComplexSpeed ? "Fix Movement Speed" : "Fix Angular speed"));
}

void SolarSubOrbitMenu::OnClickDirectionButton() {
  if (!parameter) return;
  parameter->direction = parameter->direction == GameDefine::Direction::CLOCK_WISE ? GameDefine::Direction::ANTI_CLOCK_WISE : GameDefine::Direction::CLOCK_WISE;
  UpdateDirectionButton();
}

void SolarSubOrbitMenu::UpdateDirectionButton() {
  if (!parameter) return;
  if (ButtonSimple* b = directionButton.get())
    if (auto* l = b->label.get())
      l->SetText(GetString(parameter->direction == GameDefine::Direction::CLOCK_WISE ? "Clockwise" : "Anti-Clockwise"));
}

// --- shape page

void SolarSubOrbitMenu::LoadSubMenu() {
  OrbitControl* o = orbit.get();
  ButtonAP* button = editOrbitButton.get();
  // Tested before any AP is spent, so a click during the opening costs nothing.
  if (!o || !isInitial) return;
  if (button) {
    if (!button->IsEnoughAP()) return;
    button->ConsumeAP();
  }
  ShowPage(subMenu.get());
  if (o->moving) {
    // The body is held at position 0 while the shape is edited; CloseSubMenu sets it moving again.
    o->moving->StopMove();
    o->moving->ConfigPosition(0);
  }
  o->showLinkingLine = true;
  o->showProjectLine = true;
  o->DrawLinkingLine();
}

void SolarSubOrbitMenu::UpdateOrbitSubMenu() {
  if (!parameter) return;
  const bool was = isInitial;
  isInitial = false;
  // Selected first, because the radius bar below takes its upper end from the scale's current
  // value.
  if (ButtonSelect* scale = radiusScale.get()) scale->SelectValue(parameter->radius);
  const ButtonSelect* scale = radiusScale.get();
  // Without a scale the bar ends at the radius itself, and at 1 for a radius of 0, so the range is
  // never empty.
  Configure(radiusControl, parameter->radius, 0, scale ? scale->GetCurrentValue() : std::max(parameter->radius, 1));
  Configure(distortionControl, parameter->distortion, 0, 100);
  Configure(rotationControl, parameter->rotation, -180, 180);
  Configure(inclinationControl, parameter->inclination, -90, 90);
  Configure(angleControl, parameter->angle, -90, 90);
  isInitial = was;
}

void SolarSubOrbitMenu::OnSelectRadiusScale(int index) {
  ButtonSelect* scale = radiusScale.get();
  if (!scale || !parameter || scale->GetButtonValue(index) < parameter->radius) return;
  const bool was = isInitial;
  isInitial = false;
  // The range comes from the step asked for, not from GetCurrentValue, since the scale itself is
  // moved two lines further down. As with speed, a step smaller than the present radius has
  // already been refused.
  Configure(radiusControl, parameter->radius, 0, scale->GetButtonValue(index));
  isInitial = was;
  scale->SelectIndex(index);
}

void SolarSubOrbitMenu::ChangeOrbitSize() {
  OrbitControl* o = orbit.get();
  if (!isInitial || !o || !parameter) return;
  parameter->radius = Value(radiusControl, parameter->radius);
  // Radius and distortion share this handler, so both bars are read whichever one moved.
  parameter->distortion = Value(distortionControl, parameter->distortion);
  // Has to be the first of the three drawings: DrawAngle and DrawInclination measure the
  // orbitPoint positions that it sets.
  DrawOrbit();
  DrawAngle();
  DrawInclination();
  o->ChangeOrbitSize();
  // The length, the speed cap and the revolution follow at once, and so do the camera's limits
  // for the system's new extent.
  o->UpdateOrbitParameter();
  FitCameraLimits();
  // The radius goes into FindZoomSize, so the camera size is worked out again after each change of
  // size.
  ZoomToCurrent();
}

// Reads all three angle bars together. Unlike ChangeOrbitSize it does not update the orbit
// parameter or the camera, just the diagram and the orbit's own angles.
void SolarSubOrbitMenu::ChangeOrbitAngle() {
  OrbitControl* o = orbit.get();
  if (!isInitial || !o || !parameter) return;
  parameter->rotation = Value(rotationControl, parameter->rotation);
  parameter->inclination = Value(inclinationControl, parameter->inclination);
  parameter->angle = Value(angleControl, parameter->angle);
  DrawOrbit();
  DrawInclination();
  DrawAngle();
  o->ChangeOrbitAngle();
}

void SolarSubOrbitMenu::CloseSubMenu() {
  OrbitControl* o = orbit.get();
  if (!o) return;
  // All pages are hidden while the values are refreshed; the main page appears once
  // UpdateAfterEditOrbit has filled it.
  ShowPage(nullptr);
  UpdateAfterEditOrbit();
  ShowPage(mainMenu.get());
  // Just the projection line is switched off; showLinkingLine keeps the value LoadSubMenu gave it.
  o->showProjectLine = false;
  o->DrawLinkingLine();
  // Pairs with the StopMove in LoadSubMenu and starts again from 0, where the body was held.
  if (o->moving) o->moving->StartMoveOn(0);
}

void SolarSubOrbitMenu::UpdateAfterEditOrbit() {
  // The orbit's length must be current before the main page is filled, because the speed bar's cap
  // is derived from it.
  if (OrbitControl* o = orbit.get()) o->UpdateOrbitParameter();
  UpdateOrbitMainMenu();
}

// --- diagram

void SolarSubOrbitMenu::DrawOrbit() {
  if (!parameter || !virtualCenter) return;
  float a = parameter->longDistance(), b = parameter->shortDistance();
  const float len = std::sqrt(a * a + b * b);
  // Both half-axes are divided by their common diagonal, so the drawing shows proportions and not
  // size: 4 and 3 have a diagonal of 5 and become 0.8 and 0.6 of kDiagramSize. Two zero axes are
  // left at zero, which avoids dividing by 0.
  if (len > 0) {
    a = a / len * kDiagramSize;
    b = b / len * kDiagramSize;
  }
  refOrbit.ConfigEllipse(a, b);
  // virtualCenter is a shared scratch point: each call overwrites its position and then reads back
  // the UI position, so a result must be taken before the next call.
  auto uiPoint = [&](float angle) {
    virtualCenter->ConfigRefPoint(refOrbit.GetVirtualPoint(angle));
    return virtualCenter->GetRefUIPosition();
  };
  OrbitDiagram* d = diagram.get();
  if (d) {
    d->orbitLine.clear();
    // Sixty points 6 degrees apart cover 0 to 354; the starting point is not repeated at the end.
    for (int i = 0; i < 60; ++i) {
      const glm::vec3 p = uiPoint(6.0f * i);
      d->orbitLine.emplace_back(p.x, p.y);
    }
    // The same sense after every change: the orbit's turn as seen from above.
    d->orbitTurn = -static_cast<float>(parameter->rotation);
  }
  // The ellipse lies in the x-z plane, so its z becomes the diagram's y.
  if (orbitPoint[0]) orbitPoint[0]->SetLocalPosition({refOrbit.offset.x, refOrbit.offset.z, 0});
  // The order matters to the other drawings: points 1 and 2, at 0 and 180 degrees, serve
  // DrawAngle, and points 3 and 4, at 90 and -90, serve DrawInclination.
  const float at[] = {0.0f, 180.0f, 90.0f, -90.0f};
  for (int i = 0; i < 4; ++i)
    if (orbitPoint[i + 1]) orbitPoint[i + 1]->SetLocalPosition(uiPoint(at[i]));
}

void SolarSubOrbitMenu::DrawInclination() {
  if (!parameter || !orbitPoint[3] || !orbitPoint[4]) return;
  const float d = glm::distance(orbitPoint[3]->LocalPosition(), orbitPoint[4]->LocalPosition());
  // The line is laid flat and centred on the origin with the width of the ellipse between points 3
  // and 4: a distance of 80 puts its ends at 40 and -40. The slope comes from inclinationTurn, not
  // from these points.
  const glm::vec3 end0{0.5f * d, 0, 0}, end1{-0.5f * d, 0, 0};
  if (inclinationPoint[0]) inclinationPoint[0]->SetLocalPosition(end0);
  if (inclinationPoint[1]) inclinationPoint[1]->SetLocalPosition(end1);
  if (OrbitDiagram* diag = diagram.get()) {
    diag->inclinationLine = {{end0.x, end0.y}, {0, 0}, {end1.x, end1.y}};
    diag->inclinationTurn = -static_cast<float>(parameter->inclination);
  }
}

void SolarSubOrbitMenu::DrawAngle() {
  if (!parameter || !orbitPoint[0] || !orbitPoint[1] || !orbitPoint[2]) return;
  const glm::vec3 p0 = orbitPoint[0]->LocalPosition();
  const glm::vec3 p1 = orbitPoint[1]->LocalPosition();
  const glm::vec3 p2 = orbitPoint[2]->LocalPosition();
  const float d1 = glm::distance(p0, p1), d2 = glm::distance(p0, p2);
  // The parameter holds degrees; the factor is pi / 180.
  const float A = static_cast<float>(parameter->angle) * 0.017453292f;
  // Keeps each arm on the side where its orbit point lies; an x of exactly 0 counts as the
  // negative side.
  auto s = [](float x) { return x > 0 ? 1.0f : -1.0f; };
  // Each arm is 0.55 times its distance, a little over half, whatever the angle. With d1 = 100 and
  // p1 on the right, 0 degrees gives (55, 0) and 30 degrees about (47.6, -27.5). The sine has
  // opposite signs in the two arms, so one drops as the other rises.
  const glm::vec3 a1 = 0.55f * glm::vec3(d1 * std::cos(A) * s(p1.x), -d1 * std::sin(A), 0);
  const glm::vec3 a2 = 0.55f * glm::vec3(d2 * std::cos(A) * s(p2.x), d2 * std::sin(A), 0);
  if (anglePoint[1]) anglePoint[1]->SetLocalPosition(a1);
  if (anglePoint[2]) anglePoint[2]->SetLocalPosition(a2);
  // The indicator is drawn through the system's centre.
  if (OrbitDiagram* diag = diagram.get()) diag->angleLine = {{p0.x + a1.x, p0.y + a1.y}, {p0.x + a2.x, p0.y + a2.y}};
}

// --- adding a body

void SolarSubOrbitMenu::OnClickAddPlanet() {
  OrbitControl* o = orbit.get();
  if (!o || !isInitial) return;
  ShowPage(addPlanetSubMenu.get());
  const bool any = GalleryManager::LoadNumberOfPlanetInGallery() > 0;
  SetActive(GalleryPlanetCountLabel.get(), !any);
  if (ButtonGP* b = confirmAddPlanetButton.get()) {
    SetActive(b, any);
    // The price follows the bodies already on the orbit: 2 of them give 200, and an empty ring
    // gives 0.
    if (any) b->ConfigAmount(100 * o->NumberOfPlanet());
  }
}

void SolarSubOrbitMenu::ConfirmAddPlanet() {
  ButtonGP* button = confirmAddPlanetButton.get();
  SelectPlanetMenu* picker = SelectPlanetMenu::share;
  // Checked ahead of the payment, so no GP is taken when there is no picker to open.
  if (!button || !picker) {
    engine::LogError("orbit menu: no planet picker or price button");
    return;
  }
  if (!button->IsEnoughGP()) return;
  button->ConsumeGP();
  // Remembered so that ConfirmGalleryPlanet can return exactly this amount if no body can be
  // added.
  paidGP_ = button->amount;
  picker->ConfigMenuCallback(node(), "ConfirmGalleryPlanet", "BackFromSelectPlanetMenu");
  picker->ConfigGallery(GalleryManager::LoadGallery());
  picker->Show();
  SetActive(addPlanetSubMenu.get(), false);
  SetActive(viewWindow.get(), false);
}

void SolarSubOrbitMenu::ConfirmGalleryPlanet(int index) {
  OrbitControl* o = orbit.get();
  if (SelectPlanetMenu* picker = SelectPlanetMenu::share) picker->Hidden();
  if (!o) return;
  // Lowered while the body is added and the page refilled, so bar messages are not taken for
  // edits.
  isInitial = false;
  GalleryBodyTake taken = GalleryBodyTake::Take(GalleryManager::LoadGallery(), index);
  if (taken.body) {
    PlanetSystem* body = taken.body;
    // The finishing steps run from the inside out: the body joins the orbit and is configured,
    // then the orbit, then the whole system.
    o->AddPlanet(body);
    body->FinishConfigure();
    o->FinishedAddPlanet();
    if (SolarSystem* s = solar.get()) s->FinishConfig();
    // The camera was switched to viewLayer at the opening, so the new body has to join that layer
    // as well.
    LayerTools::ChangeToLayer(viewLayer, body->node());
    FitCameraLimits();
    ZoomToCurrent();
    o->ShowLinkingLine(true);
    engine::Broadcast(o->node(), "ShowOrbitLine", true);
  } else {
    // Nothing changed: the player gets the GP back and a notice.
    engine::LogError("orbit menu: no body added: " + taken.error);
    if (paidGP_ > 0) CoinManager::share()->GP += paidGP_;
    Notice("Something Error!");
  }
  // Cleared on both outcomes, so a payment cannot be returned twice.
  paidGP_ = 0;
  UpdateOrbitMainMenu();
  DrawOrbit();
  DrawInclination();
  DrawAngle();
  isInitial = true;
  ShowPage(mainMenu.get());
  SetActive(viewWindow.get(), true);
}

void SolarSubOrbitMenu::BackFromSelectPlanetMenu() {
  paidGP_ = 0;
  if (SelectPlanetMenu* picker = SelectPlanetMenu::share) picker->Hidden();
  ShowPage(addPlanetSubMenu.get());
  SetActive(viewWindow.get(), true);
}

void SolarSubOrbitMenu::BackFromAddPlanetSubMenu() { ShowPage(mainMenu.get()); }

// --- body chooser

void SolarSubOrbitMenu::MarkPlanet(int index) {
  OrbitControl* o = orbit.get();
  SelectMarker* marker = SelectMarker::share;
  if (!o || !o->subOrbit) return;
  CircleOrbit* ring = o->subOrbit;
  // An index outside the ring clears the marker and the name instead of leaving the last body
  // marked.
  if (index < 0 || index >= ring->NumberOfPlanet()) {
    if (marker) marker->UnSelected();
    if (auto* l = planetTypeName.get()) l->SetText("");
    return;
  }
  if (auto* l = planetTypeName.get()) l->SetText(Creator::GetPlanetName(static_cast<int>(ring->planets[index]->type())));
  if (marker) marker->Selected(ring->planets[index]);
}

void SolarSubOrbitMenu::OnClickSelectPlanetButton() {
  OrbitControl* o = orbit.get();
  // Leaves before isInitial is lowered, so an empty ring does not leave the handlers switched off.
  if (!o || !o->subOrbit || o->NumberOfPlanet() == 0) return;
  isInitial = false;
  CircleOrbit* ring = o->subOrbit;
  const int n = ring->NumberOfPlanet();
  if (ValueLabel* l = planetAmount.get()) l->ConfigValue(static_cast<std::int32_t>(n));
  // Indices run from 0 to n - 1. BackFromPlanetEdit later compares this upper end with the ring's
  // size to notice a change.
  Configure(selectPlanetBar, 0, 0, n - 1);
  // With one body there is nothing to slide through.
  SetActive(selectPlanetBar.get(), n > 1);
  MarkPlanet(0);
  if (CamManager* cam = CamManager::share) cam->AddViewLayer(kMarkerLayer);
  if (n > 1) {
    // The sign of selfRotateSpeed carries the direction, with positive as clockwise; a ring at
    // rest counts as anti-clockwise.
    subDirection = ring->detail->selfRotateSpeed > 0 ? GameDefine::Direction::CLOCK_WISE : GameDefine::Direction::ANTI_CLOCK_WISE;
    UpdateSubDirectionButton();
    const double thousandths = std::nearbyint(std::fabs(static_cast<double>(ring->detail->selfRotateSpeed)) * 1000.0);
    // The bar works in thousandths of the magnitude: -0.25 shows as 250, and anything above 1 is
    // held at 1000 before the conversion to an integer.
    Configure(subOrbitSpeedbar, static_cast<std::int32_t>(std::min(thousandths, 1000.0)), 0, 1000);
    SetActive(subOrbitSpeedbar.get(), true);
    SetActive(subOrbitRevolutionLabel.get(), true);
    UpdateSubOrbitRevolutionLabel();
  } else {
    SetActive(subOrbitSpeedbar.get(), false);
    SetActive(subOrbitRevolutionLabel.get(), false);
    SetActive(subDirectionButton.get(), false);
  }
  ShowPage(selectPlanetSubMenu.get());
  isInitial = true;
}

void SolarSubOrbitMenu::OnPlanetSelectChange() {
  if (!isInitial) return;
  MarkPlanet(Value(selectPlanetBar, 0));
}

void SolarSubOrbitMenu::OnSubOrbitSpeedChange() {
  OrbitControl* o = orbit.get();
  if (!isInitial || !o || !o->subOrbit || !o->subOrbit->detail) return;
  // The enum's number is a factor here, so its values decide the sign of the stored speed. With a
  // factor of 1 or -1, a bar value of 250 stores a magnitude of 0.25.
  o->subOrbit->detail->selfRotateSpeed =
      static_cast<float>(static_cast<int>(subDirection)) * Value(subOrbitSpeedbar, 0) / 1000.0f;
  UpdateSubOrbitRevolutionLabel();
}

void SolarSubOrbitMenu::UpdateSubOrbitRevolutionLabel() {
  OrbitControl* o = orbit.get();
  const float s = o && o->subOrbit && o->subOrbit->detail ? std::fabs(o->subOrbit->detail->selfRotateSpeed) : 0.0f;
  auto* l = subOrbitRevolutionLabel.get();
  // Catches zero before the division below; the direction button is hidden too, as a ring at rest
  // has no sense to change.
  if (s < std::numeric_limits<float>::min()) {
    if (l) l->SetText(GetString("Sub-Orbit No Revolution"));
    SetActive(subDirectionButton.get(), false);
    return;
  }
  // The time for one turn is the reciprocal of the speed: 0.25 is shown as 4 with two decimals.
  if (l) l->SetText(GetString("Planet Sub-Orbit Revolution") + " : " + NumberFormat::Fixed(1.0 / s, 2) + GetString("s"));
  SetActive(subDirectionButton.get(), true);
}

void SolarSubOrbitMenu::OnClickChangeSubDirection() {
  subDirection = subDirection == GameDefine::Direction::CLOCK_WISE ? GameDefine::Direction::ANTI_CLOCK_WISE : GameDefine::Direction::CLOCK_WISE;
  OrbitControl* o = orbit.get();
  if (o && o->subOrbit && o->subOrbit->detail) {
    const float magnitude = std::fabs(o->subOrbit->detail->selfRotateSpeed);
    // Built from the magnitude, so the result does not depend on the old sign: -0.3 becomes 0.3
    // once the direction is clockwise.
    o->subOrbit->detail->selfRotateSpeed = subDirection == GameDefine::Direction::CLOCK_WISE ? magnitude : -magnitude;
  }
  UpdateSubDirectionButton();
}

void SolarSubOrbitMenu::UpdateSubDirectionButton() {
  if (ButtonSimple* b = subDirectionButton.get())
    if (auto* l = b->label.get())
      l->SetText(GetString(subDirection == GameDefine::Direction::CLOCK_WISE ? "Clockwise" : "Anti-Clockwise"));
}

void SolarSubOrbitMenu::OnClickEnterPlanetButton() {
  OrbitControl* o = orbit.get();
  if (!o || !o->subOrbit) return;
  const int index = Value(selectPlanetBar, 0);
  if (index < 0 || index >= o->NumberOfPlanet()) return;
  SolarEditorMenuControl* frame = SolarEditorMenuControl::share;
  // The target names this node and "BackFromPlanetEdit", the message registered in Awake for the
  // way back.
  PlanetEditTarget target{index, o->subOrbit, o, node(), "BackFromPlanetEdit"};
  if (!frame || !frame->LoadPlanetEditMenu(target)) {
    Notice("The planet editor is not ready yet");
    return;
  }
  if (SelectMarker* marker = SelectMarker::share) marker->UnSelected();
  // Reached once the editor has accepted the target. Just the node is switched off, not the menu
  // through Hidden, so isInitial and the open page are kept for the return.
  node()->SetActive(false);
}

void SolarSubOrbitMenu::BackFromPlanetEdit() {
  node()->SetActive(true);
  OrbitControl* o = orbit.get();
  const int n = o ? o->NumberOfPlanet() : 0;
  const int index = Value(selectPlanetBar, 0);
  const ControlBar* bar = selectPlanetBar.get();
  // The bar's upper end still dates from before the visit. With 3 bodies it is 2; if one was
  // removed, n - 1 is 1, the test fails and the chooser is rebuilt.
  if (index >= 0 && index < n && bar && bar->maxValue == n - 1) {
    MarkPlanet(index);
  } else if (n > 0) {
    // The body is gone (or the ring changed): the chooser starts again from the first body.
    OnClickSelectPlanetButton();
  } else {
    // The ring lost its last body: nothing to choose any more.
    BackFromPlanetSelect();
    // Refreshes the main page so that its button for choosing a body disappears with the last
    // body.
    UpdateOrbitMainMenu();
  }
  ZoomToCurrent();
}

void SolarSubOrbitMenu::BackFromPlanetSelect() {
  // Takes back the marker layer that OnClickSelectPlanetButton added to the camera.
  if (CamManager* cam = CamManager::share) cam->RemoveViewLayer(kMarkerLayer);
  if (SelectMarker* marker = SelectMarker::share) marker->UnSelected();
  ShowPage(mainMenu.get());
}
