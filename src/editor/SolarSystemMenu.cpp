/*
 * Runs the top menu of the solar editor. Messages registered in Awake lead to the click handlers
 * and to the confirm and cancel handlers of the panels, which work on the system set by
 * ConfigTargetSolar. Opening a panel hides the button group and cancelling it brings the group
 * back. Adding an orbit takes two steps, payment in ConfirmAddOrbit and the choice of a body in
 * ConfirmFirstOrbitPlanet, with paidAP_ carrying the sum between them for a refund. Adding a belt
 * is one step that takes GP only once the belt exists.
 */
#include "editor/SolarSystemMenu.h"

#include <cmath>
#include <string>

#include "camera/CamManager.h"
#include "economy/ButtonAP.h"
#include "economy/ButtonGP.h"
#include "economy/CoinManager.h"
#include "editor/SelectPlanetMenu.h"
#include "editor/SolarAddAsteroidMenu.h"
#include "editor/SolarAddOrbitMenu.h"
#include "editor/SolarEditorMenuControl.h"
#include "editor/SolarSelectAsteroidBeltMenu.h"
#include "editor/SolarSelectOrbitMenu.h"
#include "engine/World.h"
#include "engine/os/Log.h"
#include "engine/os/Os.h"
#include "gallery/GalleryManager.h"
#include "simulation/AsteroidBelt.h"
#include "simulation/CircleOrbit.h"
#include "simulation/Creator.h"
#include "simulation/OrbitControl.h"
#include "simulation/PlanetSystem.h"
#include "simulation/SolarSystem.h"

// Senders reach these handlers by the exact string, so a spelling may change only together with
// its sender. A message without an argument still runs a handler that takes an index, with index
// 0; an argument of an unfitting type is logged and dropped.
void SolarSystemMenu::Awake() {
  OnMessage("OnClickEnterSolarCenter", &SolarSystemMenu::OnClickEnterSolarCenter);
  OnMessage("OnClickShowOrbitLine", &SolarSystemMenu::OnClickShowOrbitLine);
  OnMessage("OnClickAddOrbitButton", &SolarSystemMenu::OnClickAddOrbitButton);
  OnMessage("OnClickSelectOrbitButton", &SolarSystemMenu::OnClickSelectOrbitButton);
  OnMessage("OnClickAddAsteriodBeltButton", &SolarSystemMenu::OnClickAddAsteriodBeltButton);
  OnMessage("OnClickSelectAsteroidBeltButton", &SolarSystemMenu::OnClickSelectAsteroidBeltButton);
  OnMessage("ConfirmAddOrbit", &SolarSystemMenu::ConfirmAddOrbit);
  OnMessage("CancelAddOrbit", &SolarSystemMenu::CancelAddOrbit);
  OnMessage("ConfirmFirstOrbitPlanet", &SolarSystemMenu::ConfirmFirstOrbitPlanet);
  OnMessage("CancelSelectFirstOrbitPlanet", &SolarSystemMenu::CancelSelectFirstOrbitPlanet);
  OnMessage("ConfirmEnterOrbit", &SolarSystemMenu::ConfirmEnterOrbit);
  OnMessage("CancelSelectOrbit", &SolarSystemMenu::CancelSelectOrbit);
  OnMessage("ConfirmAddAsteroidBelt", &SolarSystemMenu::ConfirmAddAsteroidBelt);
  OnMessage("CancelAddAsteroidBelt", &SolarSystemMenu::CancelAddAsteroidBelt);
  OnMessage("ConfirmEnterAsteroidBelt", &SolarSystemMenu::ConfirmEnterAsteroidBelt);
  OnMessage("CancelEnterAsteroidBelt", &SolarSystemMenu::CancelEnterAsteroidBelt);
}

// An empty handle is skipped, so callers need no check of their own.
void SolarSystemMenu::SetActive(const engine::Handle<engine::Node>& n, bool state) {
  if (engine::Node* x = n.get()) x->SetActive(state);
}

// Sets and stores the choice only; UpdateOrbitLineButton has to follow for the label and the drawn
// lines to change.
void SolarSystemMenu::isShowOrbitLine(bool value) {
  isShowOrbitLine_ = value;
  engine::Os::Get().preferences().SetInt(kOrbitLinePreference, value ? 0 : 1);
}

// The preference is loaded before DisplayInfo, because that ends in UpdateOrbitLineButton, which
// reads the flag.
void SolarSystemMenu::Show() {
  LoadMenuValue();
  DisplayInfo();
  SetActive(buttons, true);
  if (SolarSystem* s = solar.get()) s->SolarCollisionEnable(true);
  // The first showing leaves the camera where it is; later ones glide back to the whole system.
  if (!isFirstStart) ZoomSolar();
  isInitial = true;
  isFirstStart = false;
  CCMenu::Show();
}

void SolarSystemMenu::Hidden() {
  isInitial = false;
  if (SolarSystem* s = solar.get()) s->SolarCollisionEnable(false);
  CCMenu::Hidden();
}

// Call this before Show, which takes its counts, collision switch and zoom target from the system
// set here.
void SolarSystemMenu::ConfigTargetSolar(SolarSystem* target) {
  solar = target;
  camManager = CamManager::share;
  if (camManager) camManager->UseHomeView();
}

void SolarSystemMenu::LoadMenuValue() {
  // Any value other than 1 (hidden) reads as shown, as an absent one does.
  isShowOrbitLine_ = engine::Os::Get().preferences().GetInt(kOrbitLinePreference, 0) != 1;
}

// Without a system the counts read 0. Call it again after an orbit, belt or body is added, since
// nothing here follows the system by itself.
void SolarSystemMenu::DisplayInfo() {
  const SolarSystem* s = solar.get();
  const int orbits = s ? static_cast<int>(s->orbits.size()) : 0;
  const int belts = s ? static_cast<int>(s->asteroidBelts.size()) : 0;
  if (ValueLabel* l = totalNumberOfPlanet.get()) l->ConfigValue(static_cast<std::int32_t>(s ? s->TotalPlanet() : 0));
  if (ValueLabel* l = totalNumberOfCenterPlanet.get())
    l->ConfigValue(static_cast<std::int32_t>(s && s->mainOrbit ? s->mainOrbit->NumberOfPlanet() : 0));
  if (ValueLabel* l = totalNumberOfOrbit.get()) l->ConfigValue(static_cast<std::int32_t>(orbits));
  if (ValueLabel* l = totalNumberOfAsteroidBelt.get()) l->ConfigValue(static_cast<std::int32_t>(belts));
  // Each select button is hidden while its list is empty, so there is always something to choose
  // behind it.
  if (ButtonSimple* b = selectOrbitButton.get()) b->node()->SetActive(orbits > 0);
  if (ButtonSimple* b = selectAsteroidBeltButton.get()) b->node()->SetActive(belts > 0);
  UpdateOrbitLineButton();
}

void SolarSystemMenu::ZoomSolar() {
  CamManager* cam = camManager ? camManager : CamManager::share;
  if (cam) cam->CamZoomToSolar(solar.get());
}

void SolarSystemMenu::FrameGrownSystem() {
  // The system grew: new zoom limits, and a glide out so the new orbit or belt is in view.
  CamManager* cam = camManager ? camManager : CamManager::share;
  if (!cam || !solar.get()) return;
  // The new limits are set before the glide, so that it runs under them and not under those of the
  // smaller system.
  cam->ConfigSolarCamView(solar.get());
  ZoomSolar();
}

void SolarSystemMenu::UpdateOrbitLineButton() {
  SolarSystem* s = solar.get();
  if (ButtonSimple* b = showOrbitLine.get()) {
    // One body and no orbit leaves no line worth switching, so the button goes away; a second body
    // or a first orbit brings it back.
    const bool lone = s && s->TotalPlanet() == 1 && s->orbits.empty();
    b->node()->SetActive(!lone);
    // The label names the current state, not what the next click will do.
    if (auto* l = b->label.get()) l->SetText(GetString(isShowOrbitLine_ ? "Show Orbit" : "Hidden Orbit"));
  }
  // Sent on each refresh and not just after a click, even while the button itself is hidden.
  if (s) engine::Broadcast(s->node(), "ShowOrbitLine", isShowOrbitLine_);
}

// This menu closes only if the frame did load the central ring; otherwise it stays open and
// usable.
void SolarSystemMenu::OnClickEnterSolarCenter() {
  SolarEditorMenuControl* frame = SolarEditorMenuControl::share;
  if (!frame || !frame->LoadMainOrbit()) return;
  Hidden();
}

void SolarSystemMenu::OnClickShowOrbitLine() {
  isShowOrbitLine(!isShowOrbitLine_);
  UpdateOrbitLineButton();
}

// The panel gets the system and the notice label before it is switched on, so both are in place
// when it works out its price.
void SolarSystemMenu::OnClickAddOrbitButton() {
  SolarAddOrbitMenu* panel = addOrbitMenu.get();
  if (!panel) return;
  panel->solar = solar;
  if (ButtonAP* b = panel->addButton.get()) b->message = message;
  // Off first, so the price is worked out again even if the panel was left showing.
  panel->node()->SetActive(false);
  panel->node()->SetActive(true);
  SetActive(buttons, false);
}

void SolarSystemMenu::OnClickSelectOrbitButton() {
  SolarSelectOrbitMenu* panel = selectOrbit.get();
  if (!panel) return;
  SetActive(buttons, false);
  panel->Show(isShowOrbitLine_);
}

void SolarSystemMenu::OnClickAddAsteriodBeltButton() {
  SolarAddAsteroidMenu* panel = addAsteroidMenu.get();
  if (!panel) return;
  panel->solar = solar;
  if (ButtonGP* b = panel->addButton.get()) b->message = message;
  // Off and on again for the same reason as in OnClickAddOrbitButton: a fresh price.
  panel->node()->SetActive(false);
  panel->node()->SetActive(true);
  SetActive(buttons, false);
}

void SolarSystemMenu::OnClickSelectAsteroidBeltButton() {
  SolarSelectAsteroidBeltMenu* panel = selectAsteroidBelt.get();
  if (!panel) return;
  SetActive(buttons, false);
  panel->Show();
}

// The picker is looked up before any AP is taken, so the player never pays for a choice that
// cannot be offered. With too little AP the panel simply stays open.
void SolarSystemMenu::ConfirmAddOrbit() {
  SolarAddOrbitMenu* panel = addOrbitMenu.get();
  ButtonAP* button = panel ? panel->addButton.get() : nullptr;
  SelectPlanetMenu* picker = SelectPlanetMenu::share;
  if (!button || !picker) {
    engine::LogError("solar menu: no planet picker or price button; no orbit added");
    return;
  }
  if (!button->IsEnoughAP()) return;
  button->ConsumeAP();
  // Remembered for the refund, should building the orbit fail after the choice.
  paidAP_ = button->amount;
  panel->node()->SetActive(false);
  SetActive(infoGroup, false);
  // These two names must match the ones registered in Awake, as the picker answers through them.
  picker->ConfigMenuCallback(node(), "ConfirmFirstOrbitPlanet", "CancelSelectFirstOrbitPlanet");
  picker->ConfigGallery(GalleryManager::LoadGallery());
  picker->Show();
}

void SolarSystemMenu::CancelAddOrbit() {
  if (SolarAddOrbitMenu* panel = addOrbitMenu.get()) panel->node()->SetActive(false);
  SetActive(buttons, true);
}

// Goes one step back, to the price panel, where confirming again charges again. Clearing paidAP_
// keeps a later failure from refunding this abandoned payment.
void SolarSystemMenu::CancelSelectFirstOrbitPlanet() {
  // The AP already paid stays paid: the player chose to look and go back.
  paidAP_ = 0;
  if (SelectPlanetMenu* picker = SelectPlanetMenu::share; picker && picker->node()->activeSelf()) picker->Hidden();
  OnClickAddOrbitButton();
  SetActive(infoGroup, true);
}

// Builds the orbit and body first, then saves the gallery without the body, and only then touches
// the system. Every failure exit therefore comes before AddOrbit and can just destroy the new
// nodes. The new radius is the system's reach plus the body's radius rounded up: a reach of 120
// and a body of 2.3 give 123.
void SolarSystemMenu::ConfirmFirstOrbitPlanet(int index) {
  SolarSystem* s = solar.get();
  Creator* creator = Creator::share;
  auto gallery = GalleryManager::LoadGallery();
  std::shared_ptr<GameDefine::PlanetDetail> record;
  // An index outside the gallery leaves the record null, which is turned into a failure further
  // down.
  if (index >= 0 && index < static_cast<int>(gallery->planets.size())) record = gallery->planets[index];

  auto backToMenu = [&] {
    if (SelectPlanetMenu* picker = SelectPlanetMenu::share) picker->Hidden();
    SetActive(infoGroup, true);
    SetActive(buttons, true);
    DisplayInfo();
  };
  // Nothing was changed: the player gets the AP back and a notice.
  auto fail = [&](const std::string& why, OrbitControl* orbit, PlanetSystem* body) {
    engine::LogError("solar menu: no orbit added: " + why);
    if (body) body->node()->Destroy();
    if (orbit) orbit->node()->Destroy();
    // Cleared right after the refund, so the same payment cannot be given back twice.
    if (paidAP_ > 0) CoinManager::share()->AP += paidAP_;
    paidAP_ = 0;
    if (MessageLabel* m = message.get()) m->ShowMessage(GetString("Something Error!"), 1.0f);
    backToMenu();
  };
  if (!s || !creator) return fail("no system or no factory", nullptr, nullptr);
  if (!record) return fail("gallery index " + std::to_string(index) + " is not in the gallery", nullptr, nullptr);

  OrbitControl* orbit = creator->CreateOrbit(nullptr);
  // The body is tried only if the orbit was made, so a null body covers both failures, and fail
  // destroys an orbit left without one.
  PlanetSystem* body = orbit ? creator->CreatePlanet(record) : nullptr;
  if (!body) return fail("the orbit or the body cannot be built", orbit, body);

  // The body leaves the gallery file before it joins the system, so it is never in both.
  gallery->planets.erase(gallery->planets.begin() + index);
  if (!GalleryManager::SaveChange(gallery)) return fail("the gallery could not be written", orbit, body);

  // The far end of the new orbit lies beyond the far ends of all the others.
  orbit->parameter->radius =
      static_cast<std::int32_t>(s->OrbitParameterRadius() + std::ceil(record->radius));
  orbit->parameter->rotation = engine::Os::Get().random().Range(-180, 180);
  // The orbit joins the system and the body joins the orbit before the finishing calls, which then
  // run outward from body to orbit to system.
  s->AddOrbit(orbit);
  orbit->AddPlanet(body);
  body->FinishConfigure();
  orbit->FinishedAddPlanet();
  s->FinishConfig();
  s->SolarCollisionEnable(true);
  // The orbit stands, so the payment is spent and no longer open to a refund.
  paidAP_ = 0;
  backToMenu();
  FrameGrownSystem();
}

// A bad index returns to the button group. A good one leaves the buttons hidden, and the next Show
// turns them on again.
void SolarSystemMenu::ConfirmEnterOrbit(int index) {
  if (SolarSelectOrbitMenu* panel = selectOrbit.get()) panel->Hidden();
  SolarSystem* s = solar.get();
  if (!s || index < 0 || index >= static_cast<int>(s->orbits.size())) {
    SetActive(buttons, true);
    return;
  }
  CallFunction("LoadSubOrbitMenu", s->orbits[index]->node());
}

void SolarSystemMenu::CancelSelectOrbit() {
  if (SolarSelectOrbitMenu* panel = selectOrbit.get()) panel->Hidden();
  SetActive(buttons, true);
}

void SolarSystemMenu::ConfirmAddAsteroidBelt() {
  SolarAddAsteroidMenu* panel = addAsteroidMenu.get();
  ButtonGP* button = panel ? panel->addButton.get() : nullptr;
  SolarSystem* s = solar.get();
  Creator* creator = Creator::share;
  if (!button || !s || !creator) {
    engine::LogError("solar menu: no price button, system or factory; no belt added");
    return;
  }
  if (!button->IsEnoughGP()) return;
  const int reach = static_cast<int>(s->OrbitParameterRadius());
  // The reach is cut to a whole number, so 57.8 draws from 0 to 57. With no reach the belt is
  // placed at 0 without a draw.
  const int distance = reach > 0 ? engine::Os::Get().random().Range(0, reach) : 0;
  AsteroidBelt* belt = creator->CreateSolarAsteroidBelt(10, static_cast<float>(distance));
  if (!belt) {
    // Nothing made, nothing taken.
    engine::LogError("solar menu: the belt cannot be built");
    if (MessageLabel* m = message.get()) m->ShowMessage(GetString("Something Error!"), 1.0f);
    return;
  }
  // Charged only after the belt was made, which is why this path needs no refund.
  button->ConsumeGP();
  panel->node()->SetActive(false);
  SetActive(buttons, true);
  s->AddAsteroidBelt(belt);
  // Refreshed after the belt has joined, so the first belt also makes its select button appear.
  DisplayInfo();
  FrameGrownSystem();
}

void SolarSystemMenu::CancelAddAsteroidBelt() {
  if (SolarAddAsteroidMenu* panel = addAsteroidMenu.get()) panel->node()->SetActive(false);
  SetActive(buttons, true);
}

// Passes on the belt's index, where ConfirmEnterOrbit passes the orbit's node, and turns the
// buttons back on at once.
void SolarSystemMenu::ConfirmEnterAsteroidBelt(int index) {
  if (SolarSelectAsteroidBeltMenu* panel = selectAsteroidBelt.get()) panel->Hidden();
  CallFunction("LoadSolarAsteroidBeltMenu", index);
  SetActive(buttons, true);
}

void SolarSystemMenu::CancelEnterAsteroidBelt() {
  if (SolarSelectAsteroidBeltMenu* panel = selectAsteroidBelt.get()) panel->Hidden();
  SetActive(buttons, true);
}

// Closes at most one panel per key press, the first open one in this order. The orbit chooser is
// closed through its own cancel handler, the others through this menu's.
bool SolarSystemMenu::BackFromPanel() {
  auto open = [](engine::Component* c) { return c && c->node()->activeSelf(); };
  if (open(addOrbitMenu.get())) CancelAddOrbit();
  else if (open(addAsteroidMenu.get())) CancelAddAsteroidBelt();
  else if (open(selectOrbit.get())) selectOrbit->OnClickCancel();
  else if (open(selectAsteroidBelt.get())) CancelEnterAsteroidBelt();
  else return false;
  return true;
}
