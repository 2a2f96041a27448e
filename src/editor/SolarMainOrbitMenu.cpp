/*
 * Edits the central ring of a solar system: its turning speed and sense, the choice of a body,
 * adding a body from the gallery for AP, and the way into the body editor. The frame calls
 * ConfigSolar and ConfigUseOrbit, then Show; Hidden undoes the layer changes made for the close
 * view. planetIndex holds the selected body, or -1 for none, and the bars are rebuilt from it and
 * from the ring by UpdateMenuUI. While isInitial is false the bars' callbacks are ignored. Picker
 * and body editor stand in for the controls and report back by message name.
 */
#include "editor/SolarMainOrbitMenu.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "camera/CamManager.h"
#include "camera/SelectMarker.h"
#include "economy/ButtonAP.h"
#include "economy/CoinManager.h"
#include "editor/GalleryBodyTake.h"
#include "editor/PlanetEditTarget.h"
#include "simulation/OrbitControl.h"
#include "editor/SelectPlanetMenu.h"
#include "editor/SolarEditorMenuControl.h"
#include "engine/Layers.h"
#include "engine/World.h"
#include "engine/os/Log.h"
#include "gallery/GalleryManager.h"
#include "menu/NumberFormat.h"
#include "model/LayerTools.h"
#include "simulation/CircleOrbit.h"
#include "simulation/Creator.h"
#include "simulation/PlanetSystem.h"
#include "simulation/SolarSystem.h"

namespace {
// These two overloads accept null, so a control the layout did not provide is simply passed over.
void SetActive(engine::Component* c, bool state) {
  if (c) c->node()->SetActive(state);
}
void SetActive(engine::Node* n, bool state) {
  if (n) n->SetActive(state);
}
}  // namespace

void SolarMainOrbitMenu::Awake() {
  OnMessage("ConfigSolar", &SolarMainOrbitMenu::ConfigSolar);
  // ConfigUseOrbit is overloaded for a node and for a CircleOrbit, so its plain member address
  // would need a cast; the lambda unpacks the node and picks the overload.
  OnMessage("ConfigUseOrbit", [this](const engine::MessageArg& a) {
    engine::Node* n = nullptr;
    engine::detail::ArgAs(a, n);
    ConfigUseOrbit(n);
  });
  OnMessage("BackToParentMenu", &SolarMainOrbitMenu::BackToParentMenu);
  OnMessage("OnClickDirectionButton", &SolarMainOrbitMenu::OnClickDirectionButton);
  OnMessage("OnSpeedChange", &SolarMainOrbitMenu::OnSpeedChange);
  OnMessage("OnClickAddPlanet", &SolarMainOrbitMenu::OnClickAddPlanet);
  OnMessage("OnCurrentPlanetChange", &SolarMainOrbitMenu::OnCurrentPlanetChange);
  OnMessage("OnClickEnterPlanetButton", &SolarMainOrbitMenu::OnClickEnterPlanetButton);
  OnMessage("ConfirmGalleryPlanet", &SolarMainOrbitMenu::ConfirmGalleryPlanet);
  OnMessage("BackFromSelectPlanetMenu", &SolarMainOrbitMenu::BackFromSelectPlanetMenu);
  OnMessage("BackFromPlanetEdit", &SolarMainOrbitMenu::BackFromPlanetEdit);
}

void SolarMainOrbitMenu::Start() {
  // The price button shares this menu's message line for its own notices.
  if (ButtonAP* b = addPlanetButton.get()) b->message = message;
}

void SolarMainOrbitMenu::Notice(const std::string& key) {
  if (MessageLabel* m = message.get()) m->ShowMessage(GetString(key), 1.0f);
}

// A null node clears the system. The menu still works then: ConfirmGalleryPlanet falls back to
// laying out the ring alone.
void SolarMainOrbitMenu::ConfigSolar(engine::Node* solarNode) {
  solar = solarNode ? solarNode->GetComponent<SolarSystem>() : nullptr;
}

void SolarMainOrbitMenu::ConfigUseOrbit(engine::Node* orbitNode) {
  ConfigUseOrbit(orbitNode ? orbitNode->GetComponent<CircleOrbit>() : nullptr);
}

// Same rule as the frame's ConfigCamSize, applied to the ring's radius instead of the system's: a
// radius of 1.2 gives 2 + 1 = 3, a radius of 4 gives 5.
void SolarMainOrbitMenu::FitCamera() {
  CircleOrbit* ring = orbit.get();
  if (CamManager* cam = CamManager::share; cam && ring) cam->DirectConfigCamSize(std::max(ring->OrbitRadius(), 2.0f) + 1.0f);
}

void SolarMainOrbitMenu::ConfigUseOrbit(CircleOrbit* ring) {
  orbit = ring;
  if (!ring) {
    engine::LogError("central-ring menu: no ring to edit");
    return;
  }
  // Must be read before the move, since afterwards it would name the view layer. Hidden uses it to
  // put the ring back.
  oldviewLayer = engine::Layers::LayerToName(ring->node()->layer());
  LayerTools::ChangeToLayer(viewLayer, ring->node());
  // The camera follows the ring to its layer, which sets the ring apart from the rest of the
  // system while it is edited.
  if (CamManager* cam = CamManager::share) cam->ChangeToLayer(viewLayer);
  FitCamera();
  ring->ShowOrbitLine(true);
  engine::Broadcast(ring->node(), "ShowOrbitLine", true);
  // An empty ring selects nothing (-1), otherwise the first body is selected. Its type name
  // appears only from two bodies on, when there is a choice to make.
  const int n = ring->NumberOfPlanet();
  if (n == 0) {
    planetIndex = -1;
    if (auto* l = planetTypeName.get()) l->SetText("");
  } else {
    planetIndex = 0;
    if (auto* l = planetTypeName.get())
      l->SetText(n >= 2 ? Creator::GetPlanetName(static_cast<int>(ring->planets[0]->type())) : std::string());
    if (SelectMarker* marker = SelectMarker::share) marker->Selected(ring->planets[0]);
  }
  UpdateMenuUI();
}

// Loads the gallery for the picker and switches the controls on again, in case they were off when
// the menu was last left.
void SolarMainOrbitMenu::Show() {
  gallery = GalleryManager::LoadGallery();
  SetActive(menu.get(), true);
  CCMenu::Show();
}

// Undoes ConfigUseOrbit: the ring returns to its old layer, the camera to its default one, and the
// marker goes. Clearing isInitial keeps late bar callbacks from writing to the ring after the menu
// has closed.
void SolarMainOrbitMenu::Hidden() {
  if (CircleOrbit* ring = orbit.get()) LayerTools::ChangeToLayer(oldviewLayer, ring->node());
  if (CamManager* cam = CamManager::share) cam->ChangeToLayer();
  if (SelectMarker* marker = SelectMarker::share) marker->UnSelected();
  solar = nullptr;
  isInitial = false;
  CCMenu::Hidden();
}

void SolarMainOrbitMenu::BackToParentMenu() {
  // Not while the picker or the body editor stands in for the controls.
  if (engine::Node* m = menu.get(); m && !m->activeSelf()) return;
  engine::Node* target = targetControl.get();
  // Without a parent to return to, the menu stays open, so the player is not left with nothing on
  // screen.
  if (!target) return;
  Hidden();
  engine::Send(target, backFunc);
}

void SolarMainOrbitMenu::UpdateMenuUI() {
  // Configuring a bar may report a change. With the flag down OnSpeedChange ignores it, so a speed
  // of 1.5, which the bar can only show as 1000, is not written back as 1.0.
  isInitial = false;
  CircleOrbit* ring = orbit.get();
  const int n = ring ? ring->NumberOfPlanet() : 0;
  if (n > 1) {
    const float speed = ring->detail->selfRotateSpeed;
    // The sense is read from the sign of the speed; zero counts as clockwise.
    direction = speed >= 0 ? GameDefine::Direction::CLOCK_WISE : GameDefine::Direction::ANTI_CLOCK_WISE;
    UpdateDirectionButton();
    if (ControlDigitBar* bar = rotationBar.get()) {
      // The bar counts thousandths of the speed's size: -0.25 shows as 250, and anything above 1
      // stops at 1000.
      const double thousandths = std::nearbyint(std::fabs(static_cast<double>(speed)) * 1000.0);
      bar->ConfigInitialValue(static_cast<std::int32_t>(std::min(thousandths, 1000.0)), 0, 1000);
      SetActive(bar, true);
    }
    UpdateRevolutionLabel();
    if (ControlBar* bar = planetSelectBar.get()) {
      // With nothing selected planetIndex is -1, which is outside the bar's range, so the bar
      // starts at 0.
      bar->ConfigInitialValue(std::max(planetIndex, 0), 0, n - 1);
      SetActive(bar, true);
    }
  } else {
    // With one body or none there is no turn to set and nothing to choose. Switching the bars off
    // also tells OnClickEnterPlanetButton to go by planetIndex instead.
    if (auto* l = revolutionLabel.get()) l->SetText("");
    SetActive(rotationBar.get(), false);
    SetActive(planetSelectBar.get(), false);
    SetActive(directionButton.get(), false);
  }
  isInitial = true;
}

void SolarMainOrbitMenu::UpdateDirectionButton() {
  if (ButtonSimple* b = directionButton.get())
    if (auto* l = b->label.get()) l->SetText(GetString(direction == GameDefine::Direction::CLOCK_WISE ? "Clockwise" : "Anti-Clockwise"));
}

void SolarMainOrbitMenu::UpdateRevolutionLabel() {
  CircleOrbit* ring = orbit.get();
  const float s = ring && ring->detail ? std::fabs(ring->detail->selfRotateSpeed) : 0.0f;
  // Keeps a standing ring out of the division below and hides the direction button, as there is no
  // sense to change. A speed of 0.25 goes on and reads 1 / 0.25 = 4 seconds.
  if (s < std::numeric_limits<float>::min()) {
    if (auto* l = revolutionLabel.get()) l->SetText(GetString("No Revolution"));
    SetActive(directionButton.get(), false);
    return;
  }
  if (auto* l = revolutionLabel.get())
    l->SetText(GetString("Revolution") + " : " + NumberFormat::Fixed(1.0 / s, 2) + GetString("s"));
  SetActive(directionButton.get(), true);
}

void SolarMainOrbitMenu::OnSpeedChange() {
  CircleOrbit* ring = orbit.get();
  ControlDigitBar* bar = rotationBar.get();
  if (!isInitial || !ring || !ring->detail || !bar) return;
  // The enum's number serves as the sign, so UpdateMenuUI's reading of positive as clockwise
  // depends on the values in Direction. Clockwise at 250 on the bar is 0.25.
  ring->detail->selfRotateSpeed = static_cast<float>(static_cast<int>(direction)) * bar->currentValue / 1000.0f;
  UpdateRevolutionLabel();
}

void SolarMainOrbitMenu::OnClickDirectionButton() {
  direction = direction == GameDefine::Direction::CLOCK_WISE ? GameDefine::Direction::ANTI_CLOCK_WISE : GameDefine::Direction::CLOCK_WISE;
  if (CircleOrbit* ring = orbit.get(); ring && ring->detail) {
    // The sign is set from the new direction and not just flipped, so speed and label agree even
    // if they were out of step before.
    const float magnitude = std::fabs(ring->detail->selfRotateSpeed);
    ring->detail->selfRotateSpeed = direction == GameDefine::Direction::CLOCK_WISE ? magnitude : -magnitude;
  }
  UpdateDirectionButton();
}

void SolarMainOrbitMenu::OnClickAddPlanet() {
  ButtonAP* button = addPlanetButton.get();
  SelectPlanetMenu* picker = SelectPlanetMenu::share;
  if (!button || !picker) {
    engine::LogError("central-ring menu: no planet picker or price button");
    return;
  }
  // The AP are checked before the picker opens and taken only once it is showing, so a player who
  // is short pays nothing.
  if (!button->IsEnoughAP()) return;
  // The answers come back as messages to this node, so only the controls below it are switched
  // off, not the node itself: an inactive node would not hear them.
  picker->ConfigMenuCallback(node(), "ConfirmGalleryPlanet", "BackFromSelectPlanetMenu");
  picker->ConfigGallery(gallery ? gallery : GalleryManager::LoadGallery());
  picker->Show();
  button->ConsumeAP();
  // Remembered so that ConfirmGalleryPlanet can give back exactly what was paid if no body can be
  // taken.
  paidAP_ = button->amount;
  SetActive(menu.get(), false);
}

void SolarMainOrbitMenu::ConfirmGalleryPlanet(int index) {
  CircleOrbit* ring = orbit.get();
  // The picker goes and the controls return first, so each early return below leaves a usable
  // menu.
  if (SelectPlanetMenu* picker = SelectPlanetMenu::share) picker->Hidden();
  SetActive(menu.get(), true);
  if (!ring) return;
  // The file is the truth: the picker showed it as it was when this menu opened.
  gallery = GalleryManager::LoadGallery();
  GalleryBodyTake taken = GalleryBodyTake::Take(gallery, index);
  if (!taken.body) {
    // Nothing changed: the player gets the AP back and a notice.
    engine::LogError("central-ring menu: no body added: " + taken.error);
    // Refunds the amount kept by OnClickAddPlanet and then sets it to zero, so it can't be paid
    // out twice.
    if (paidAP_ > 0) CoinManager::share()->AP += paidAP_;
    paidAP_ = 0;
    Notice("Something Error!");
    return;
  }
  paidAP_ = 0;
  PlanetSystem* body = taken.body;
  ring->AddPlanet(body);
  body->FinishConfigure();
  // The camera is looking at the view layer, so the new body has to join the ring there.
  LayerTools::ChangeToLayer(viewLayer, body->node());
  if (SolarSystem* s = solar.get()) {
    // The whole system is told of the ring's new size; without a system only the ring itself is
    // measured and its bodies placed again. FitCamera comes after either branch because it reads
    // the resulting radius.
    s->MainOrbitChangeRadius();
    if (CamManager* cam = CamManager::share) cam->ConfigSolarCamView(s);
  } else {
    ring->CalculateRadius();
    ring->RepositionPlanet();
  }
  FitCamera();
  // A second body gives the ring its bars; the new body is the one selected.
  planetIndex = ring->NumberOfPlanet() - 1;
  // Reads planetIndex, so the new index is set first: going from one body to two gives index 1 on
  // a bar from 0 to 1. The bar's callback is ignored meanwhile, so SelectPlanet follows to set
  // name and marker.
  UpdateMenuUI();
  SelectPlanet(ring->NumberOfPlanet() - 1);
}

void SolarMainOrbitMenu::BackFromSelectPlanetMenu() {
  paidAP_ = 0;
  if (SelectPlanetMenu* picker = SelectPlanetMenu::share) picker->Hidden();
  SetActive(menu.get(), true);
}

// An index outside the ring is accepted and means no selection: planetIndex becomes -1, the name
// is emptied and the marker removed.
void SolarMainOrbitMenu::SelectPlanet(int index) {
  planetIndex = index;
  CircleOrbit* ring = orbit.get();
  SelectMarker* marker = SelectMarker::share;
  if (ring && index >= 0 && index < ring->NumberOfPlanet()) {
    PlanetSystem* body = ring->planets[index];
    if (auto* l = planetTypeName.get())
      l->SetText(ring->NumberOfPlanet() >= 2 ? Creator::GetPlanetName(static_cast<int>(body->type())) : std::string());
    if (marker) marker->Selected(body);
    return;
  }
  planetIndex = -1;
  if (auto* l = planetTypeName.get()) l->SetText("");
  if (marker) marker->UnSelected();
}

void SolarMainOrbitMenu::OnCurrentPlanetChange() {
  if (!isInitial) return;
  if (ControlBar* bar = planetSelectBar.get()) SelectPlanet(bar->currentValue);
}

void SolarMainOrbitMenu::OnClickEnterPlanetButton() {
  CircleOrbit* ring = orbit.get();
  if (planetIndex == -1 || !ring) return;
  // A ring of one body has no bar: the one body is meant.
  ControlBar* bar = planetSelectBar.get();
  // A hidden bar may still hold a value from an earlier ring, so it counts only while it is
  // active.
  const int index = bar && bar->node()->activeSelf() ? bar->currentValue : planetIndex;
  if (index < 0 || index >= ring->NumberOfPlanet()) return;
  SolarEditorMenuControl* frame = SolarEditorMenuControl::share;
  PlanetEditTarget target{index, ring, nullptr, node(), "BackFromPlanetEdit"};
  // This menu steps aside only after the editor has accepted the target; otherwise it stays open
  // with a notice.
  if (!frame || !frame->LoadPlanetEditMenu(target)) {
    Notice("The planet editor is not ready yet");
    return;
  }
  if (SelectMarker* marker = SelectMarker::share) marker->UnSelected();
  // Switched off without calling Hidden, so ring, layer and system stay configured for the return,
  // and the frame's back key passes over this menu.
  node()->SetActive(false);
}

void SolarMainOrbitMenu::BackFromPlanetEdit() {
  node()->SetActive(true);
  SetActive(menu.get(), true);
  // The ring's radius may have changed in the body editor, so the camera is fitted again.
  FitCamera();
  CircleOrbit* ring = orbit.get();
  ControlBar* bar = planetSelectBar.get();
  int index = bar && bar->node()->activeSelf() ? bar->currentValue : planetIndex;
  // With a single body left, that body is meant, whatever the bar still says.
  if (ring && ring->NumberOfPlanet() == 1) index = 0;
  // If the last of three bodies was removed, index 2 no longer exists in a ring of two and the
  // selection is cleared. This comes before the bars are rebuilt, because they start from
  // planetIndex.
  SelectPlanet(index);
  // The body editor may have removed or added bodies: the bars follow the ring.
  UpdateMenuUI();
}
