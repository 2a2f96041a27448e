/*
 * Runs the growing screen, from picking a room to sending the finished body to the gallery. The
 * arrays growingPlanetDetail and isGrowing hold the seeds by room index, and a single
 * initialPlanet shows the selected one. GrowthClock adds mass to the growing rooms whether or not
 * they are selected. Conversion has two steps: ConvertPlanet makes the body and sets isBusy, and
 * FinishConvertPlanet sends it and clears the flag; meanwhile selection, the back key and growth
 * stand still. Pausing, quitting, leaving and a successful send store the exit time together with
 * the rooms.
 */
#include "growing/GrowingPlanetMenu.h"

#include <algorithm>
#include <cstdio>

#include "camera/CamManager.h"
#include "platform/StateManager.h"
#include "engine/World.h"
#include "engine/input/CurrentInput.h"
#include "engine/input/Input.h"
#include "engine/os/Log.h"
#include "engine/ui/Localization.h"
#include "gallery/GalleryManager.h"
#include "growing/GrowingDetailMenu.h"
#include "growing/GrowingManager.h"
#include "growing/GrowingRoomButton.h"
#include "growing/GrowingRoomUnLock.h"
#include "simulation/InitialPlanetControl.h"
#include "simulation/PlanetLevel.h"
#include "model/FileData.h"
#include "model/GrowingPlanet.h"
#include "model/Planet.h"
#include "simulation/Creator.h"
#include "simulation/PlanetBuilder.h"
#include "simulation/PlanetSystem.h"
#include "simulation/SunLight.h"
#include "engine/gfx/MeshRenderer.h"

namespace {

using GameDefine::InitialPlanetDetail;
using GameDefine::PlanetType;

// Drops the high half and reads the rest as signed: 0x100000005 gives 5, but 0x80000000 and above
// come out negative. Callers must keep the waiting mass below that.
std::int32_t Low32(std::uint64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v & 0xffffffffu)); }

// A seed record the screen can show: a known target kind and a positive target.
bool Plausible(const std::shared_ptr<InitialPlanetDetail>& d) {
  // The check on the kind also keeps GrowthTick's index into PlanetName in range for loaded seeds.
  return d && d->targetType >= 0 && d->targetType < static_cast<int>(GrowingPlanetMenu::PlanetName.size()) &&
         d->targetMass > 0 && d->displayMass >= 0;
}

void SetActive(const engine::Handle<engine::Node>& h, bool state) {
  if (engine::Node* n = h.get()) n->SetActive(state);
}

}  // namespace

void GrowingPlanetMenu::Awake() {
  // The screen may be the first of a run (a resumed app): the language comes from the settings.
  StateManager::Setup();
  CreateRoomArrays();
  if (camManager) {
    camManager->maxCamViewAngle = 1.5f;
    camManager->minCamViewAngle = 0.48f;
  }
}

void GrowingPlanetMenu::CreateRoomArrays() {
  growingPlanetDetail.assign(roomButtons.size(), nullptr);
  isGrowing.assign(roomButtons.size(), false);
}

void GrowingPlanetMenu::Start() {
  // Covers a camManager that was assigned only after Awake ran.
  if (camManager) {
    camManager->maxCamViewAngle = 1.5f;
    camManager->minCamViewAngle = 0.48f;
  }
  if (!initialPlanet) initialPlanet = GetInitialPlanet();
  if (manager) {
    manager->LoadCounters();
    manager->LoadExitTime();
  }
  // The seeds must be loaded before the buttons, since LoadRoomButton reads isGrowing to choose
  // each message.
  LoadGrowingPlanet();
  LoadRoomButton();
  ShowNumberOfPlanetInGallery();
  // Keeps a second Start from running a second clock, which would double the growth.
  if (!clockStarted_) {
    clockStarted_ = true;
    StartSequence(GrowthClock());
  }
}

engine::Sequence GrowingPlanetMenu::GrowthClock() {
  while (true) {
    co_await engine::WaitSeconds(kClockStep);
    GrowthTick();
    ++clockTicks;
  }
}

// Credits each growing room with 1 mass per tick plus 10 for each second away. Waiting mass goes
// into earningMass, and a seed's total is displayMass plus that. With display 500, waiting 200,
// target 10000 and 60 seconds away, the credit is 601 and the total 1301. With only 50 lacking,
// the credit would be 50.
void GrowingPlanetMenu::GrowthTick() {
  if (isBusy) return;  // a pending credit waits for the next tick
  // Held in 64 bits because away * 10 can exceed 32 bits after a long absence.
  const std::int64_t away = manager ? manager->timeDifferent : 0;
  for (std::size_t i = 0; i < isGrowing.size() && i < growingPlanetDetail.size(); ++i) {
    const auto& d = growingPlanetDetail[i];
    if (!isGrowing[i] || !d) continue;
    std::int64_t shown = static_cast<std::int64_t>(d->displayMass) + Low32(d->earningMass);
    if (shown < d->targetMass) {
      // Never more than the seed still lacks: the waiting mass is read through its low 32 bits,
      // so a long absence must not push it past them.
      const std::int64_t credit = std::min<std::int64_t>(away * 10 + 1, d->targetMass - shown);
      GameDefine::Planet::AddMass(d->earningMass, static_cast<std::uint64_t>(credit));
      shown = static_cast<std::int64_t>(d->displayMass) + Low32(d->earningMass);
    }
    // Tested after the credit, so a seed grows even when its room has no button.
    if (i >= roomButtons.size() || !roomButtons[i]) continue;
    const std::string name = GetString(PlanetName[static_cast<std::size_t>(d->targetType)]);
    if (shown < d->targetMass)
      roomButtons[i]->SetMessage(GetString("Growing") + "\n\n" + name + "\n\n" + GetRequireTime(d->targetMass, shown));
    else
      roomButtons[i]->SetMessage(name + "\n\n" + GetString("Completed"));
  }
  // Cleared after the loop, so that every growing room gets the same time away, and gets it once.
  // The early return for isBusy leaves it waiting.
  if (manager) manager->timeDifferent = 0;
}

// Turns the missing mass into seconds at 10 mass a second, the rate GrowthTick uses for time away;
// the two must change together. Target 1000 with mass 955 gives "4.5", and a mass past the target
// counts as 0.
std::string GrowingPlanetMenu::GetRequireTime(std::int32_t target, std::int64_t mass) {
  const float seconds = std::max(0.0f, static_cast<float>(static_cast<std::int64_t>(target) - mass) / 10.0f);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(seconds));
  std::string text = buf;
  // "#.0" shows no digit before the point for values below one.
  if (text.rfind("0.", 0) == 0) text.erase(0, 1);
  return text + " " + GetString("s");
}

// The record holds one flag per room but seeds only for the growing ones, packed in room order.
// Flags {1, 0, 1, 0} with seeds {A, B} put A in room 0 and B in room 2.
void GrowingPlanetMenu::LoadGrowingPlanet() {
  CreateRoomArrays();
  auto record = FileData::Load<GameDefine::GrowingPlanet>(savingFile);
  if (!record) return;
  const std::vector<bool> flags = record->roomState.value_or(std::vector<bool>{});
  const auto details = record->detail.value_or(std::vector<std::shared_ptr<InitialPlanetDetail>>{});
  // One bad entry empties all rooms, including those already filled by the loop. The stored record
  // itself is not touched here.
  auto fail = [this](const std::string& why) {
    engine::LogWarning("Load Data Error! Reset saved data (" + savingFile + ": " + why + ")");
    CreateRoomArrays();
  };
  // Fewer flags than rooms are fine: the remaining rooms stay empty.
  if (flags.size() > roomButtons.size()) return fail("more rooms than the screen has");
  std::size_t k = 0;
  for (std::size_t j = 0; j < flags.size(); ++j) {
    if (!flags[j]) continue;
    if (k >= details.size()) return fail("fewer seeds than growing rooms");
    if (!Plausible(details[k])) return fail("a seed record that cannot grow");
    isGrowing[j] = true;
    growingPlanetDetail[j] = details[k];
    ++k;
  }
}

// Writes the packed form that LoadGrowingPlanet reads. A flag is set only along with a seed, so
// the two counts agree on loading.
bool GrowingPlanetMenu::SaveGrowingPlanet() {
  auto record = std::make_shared<GameDefine::GrowingPlanet>();
  std::vector<bool> flags(roomButtons.size(), false);
  std::vector<std::shared_ptr<InitialPlanetDetail>> details;
  for (std::size_t i = 0; i < flags.size() && i < isGrowing.size(); ++i) {
    if (!isGrowing[i] || !growingPlanetDetail[i]) continue;
    flags[i] = true;
    details.push_back(growingPlanetDetail[i]);
  }
  record->roomState = std::move(flags);
  record->detail = std::move(details);
  const bool ok = FileData::Save(savingFile, record);
  if (!ok) engine::LogError("GrowingPlanet: the rooms could not be saved");
  return ok;
}

void GrowingPlanetMenu::LoadRoomButton() {
  for (int i = 0; i < roomCount(); ++i) {
    GrowingRoomButton* b = roomButtons[static_cast<std::size_t>(i)];
    if (!b) continue;
    b->menu = this;
    // Without a manager only the first room counts as open, the same room that needs no stored
    // flag.
    const bool open = manager ? manager->IsPlanetRoomOpen(i) : i == 0;
    b->Config(i, open);
    b->ShowSelected(false);
    // A growing room starts with an empty text, which the next GrowthTick fills in. A locked
    // room's text is not set here.
    if (open) b->SetMessage(isGrowing[static_cast<std::size_t>(i)] ? std::string() : GetString("Empty"));
  }
}

void GrowingPlanetMenu::OnApplicationPause(bool paused) {
  if (paused) {
    if (manager) manager->SaveExitTime();
    SaveGrowingPlanet();
  } else if (manager) {
    // Only works out the time away; the next GrowthTick that is not held up by isBusy credits it.
    manager->LoadExitTime();
  }
}

void GrowingPlanetMenu::OnApplicationQuit() {
  // Closing the window on a desktop is a leaving too: the seeds must not be lost.
  if (manager) manager->SaveExitTime();
  SaveGrowingPlanet();
}

void GrowingPlanetMenu::ExitGrowingScene() {
  if (manager) manager->SaveExitTime();
  SaveGrowingPlanet();
  if (engine::World* w = world()) w->LoadScreen("MainScene");
}

void GrowingPlanetMenu::Update() {
  const engine::input::Input* in = engine::input::CurrentInput();
  // The back key steps out one level at a time: the first press drops the selection, the next
  // leaves the screen. While busy it does nothing.
  if (!in || !in->WasBackPressed() || isBusy) return;
  if (currentindex)
    OnClickCancelSelect();
  else
    ExitGrowingScene();
}

void GrowingPlanetMenu::UnlockButton(GrowingRoomButton* button) {
  if (!button) return;
  // Comes before the new selection below, because OnClickRoomButton chooses its panel by isLocked.
  button->Config(button->index, true);
  if (manager) manager->UnlockPlanetRoom(button->index);
  if (currentindex) currentindex->ShowSelected(false);
  // Must be cleared, since OnClickRoomButton ignores the button that is already current and the
  // unlock panel would stay open.
  currentindex = nullptr;
  OnClickRoomButton(button);
  const auto i = static_cast<std::size_t>(button->index);
  if (i >= isGrowing.size() || !isGrowing[i]) button->SetMessage(GetString("Empty"));
}

// Gives -1 both for no selection and for an index outside the arrays. Callers must test for that
// before casting to size_t; a result of 0 or more also means currentindex is set.
int GrowingPlanetMenu::selectedRoom() const {
  if (!currentindex) return -1;
  const int i = currentindex->index;
  return i >= 0 && i < static_cast<int>(isGrowing.size()) ? i : -1;
}

// --- selection flow

InitialPlanetControl* GrowingPlanetMenu::GetInitialPlanet() {
  Creator* creator = Creator::share;
  if (!creator) {
    engine::LogError("PlanetGrowing: no body factory");
    return nullptr;
  }
  PlanetSystem* seed = creator->CreateInitialPlanet();
  if (!seed) return nullptr;
  seed->node()->SetParent(creator->planetZone);
  seed->node()->SetPosition({0, 0, 0});
  auto* control = seed->node()->GetComponent<InitialPlanetControl>();
  // The core and the debris stages are lit by the screen's light like any body.
  if (control) {
    // The check for an existing SunLight keeps a body from getting two.
    if (control->core && !control->core->GetComponent<SunLight>()) control->core->AddComponent<SunLight>();
    for (auto* stage : control->sub)
      if (stage && !stage->node()->GetComponent<SunLight>()) stage->node()->AddComponent<SunLight>();
  }
  // Sent after the lights are added, so that the new ones are there to receive it.
  if (camManager) engine::Broadcast(seed->node(), "ConfigSunPosition", camManager->sunPosition());
  return control;
}

void GrowingPlanetMenu::ShowRoomButtons(bool state) { SetActive(roomButtonMenu, state); }

// Shows one of three panels for the picked room: unlock for a locked one, detail for a growing
// one, create for an empty one. The other panels are hidden in each case.
void GrowingPlanetMenu::OnClickRoomButton(GrowingRoomButton* button) {
  if (isBusy || !button || button == currentindex) return;
  SetActive(exitButton, false);
  if (currentindex) currentindex->ShowSelected(false);
  currentindex = button;
  button->ShowSelected(true);

  if (camManager) camManager->HomeView(1);
  // The seed object is shared by all rooms, so the last room's asteroids and shape have to go
  // before another seed is loaded into it.
  ClearAllAsteroid();
  if (initialPlanet) initialPlanet->ResetPlanet();

  const auto i = static_cast<std::size_t>(button->index);
  if (button->isLocked) {
    if (unlockMenu) unlockMenu->LoadMenu(button);
    if (detailMenu) detailMenu->Hidden();
    SetActive(createMenu, false);
  } else if (i < isGrowing.size() && isGrowing[i] && growingPlanetDetail[i] && initialPlanet) {
    if (unlockMenu) unlockMenu->Hidden();
    SetActive(createMenu, false);
    // The seed object gets the room's own record, not a fresh one, and needs it before
    // CreatePlanet builds the shape.
    initialPlanet->detail = growingPlanetDetail[i];
    initialPlanet->CreatePlanet();
    if (detailMenu) detailMenu->LoadPlanet(initialPlanet, button->index);
  } else {
    if (unlockMenu) unlockMenu->Hidden();
    if (detailMenu) detailMenu->Hidden();
    SetActive(createMenu, true);
  }
}

void GrowingPlanetMenu::CreatePlanet(std::int32_t targetType, std::int32_t targetMass) {
  const int room = selectedRoom();
  // Refuses a room that already holds a seed, so a repeated tap cannot replace it.
  if (isBusy || room < 0 || !initialPlanet || currentindex->isLocked || isGrowing[static_cast<std::size_t>(room)]) return;
  auto d = PlanetBuilder::CreateInitialPlanetDetail();
  initialPlanet->detail = d;
  initialPlanet->CreatePlanet();
  // The record d is also stored for the room below. Kind and target must be set before LoadPlanet
  // shows the panel.
  d->targetType = targetType;
  d->targetMass = targetMass;
  growingPlanetDetail[static_cast<std::size_t>(room)] = d;
  isGrowing[static_cast<std::size_t>(room)] = true;
  if (detailMenu) detailMenu->LoadPlanet(initialPlanet, room);
  SetActive(createMenu, false);
}

// Has to be paired with EndOfInstantGrowing; until then growth ticks, room taps, cancelling and
// the back key are all ignored.
void GrowingPlanetMenu::InstantGrowing() {
  isBusy = true;
  ShowRoomButtons(false);
}

void GrowingPlanetMenu::EndOfInstantGrowing() {
  isBusy = false;
  ShowRoomButtons(true);
}

void GrowingPlanetMenu::ClearAllAsteroid() {
  if (engine::Node* zone = asteroidZone.get()) engine::Broadcast(zone, "ForceDisable");
}

// First half of the conversion: hides the seed and puts a new body in its place. The targetPlanet
// test stops a second call from making another body. The selection is kept, because
// FinishConvertPlanet needs it to find the room.
void GrowingPlanetMenu::ConvertPlanet() {
  const int room = selectedRoom();
  if (room < 0 || !initialPlanet || !initialPlanet->detail || !initialPlanet->isCompleted() || targetPlanet.get())
    return;
  Creator* creator = Creator::share;
  if (!creator) return;
  isBusy = true;
  const std::int32_t type = initialPlanet->detail->targetType;
  initialPlanet->node()->SetActive(false);
  ClearAllAsteroid();
  if (unlockMenu) unlockMenu->Hidden();
  if (detailMenu) detailMenu->Hidden();
  SetActive(createMenu, false);
  ShowRoomButtons(false);
  if (camManager) camManager->HomeView(1);

  PlanetSystem* body = nullptr;
  // Kind 1 gives a gas planet, 0 a sun and any other value a rock planet, each with the radius for
  // level 0.
  if (type == 1)
    body = creator->CreateGasPlanet(PlanetBuilder::CreateGasPlanetDetail(PlanetLevel::GetRadius(PlanetType::gas, 0)));
  else if (type == 0)
    body = creator->CreateSun(PlanetBuilder::CreateSunDetail(PlanetLevel::GetRadius(PlanetType::sun, 0)));
  else
    body = creator->CreateRockPlanet(PlanetBuilder::CreateRockPlanetDetail(PlanetLevel::GetRadius(PlanetType::rock, 0)));
  if (!body || !body->hasDetail()) {
    engine::LogError("PlanetGrowing: the body could not be made");
    // Must be cleared before the next call, since OnClickCancelSelect returns at once while busy.
    isBusy = false;
    OnClickCancelSelect();
    ShowRoomButtons(true);
    if (initialPlanet) initialPlanet->node()->SetActive(true);
    return;
  }
  body->node()->SetParent(creator->planetZone);
  body->node()->SetPosition({0, 0, 0});
  // Replaces the mass from the builder with the one for level 0, matching the radius chosen above.
  body->detail()->mass = PlanetLevel::GetMass(body->type(), 0, false);
  if (camManager) engine::Broadcast(body->node(), "ConfigSunPosition", camManager->sunPosition());
  body->ConfigPlanetSelfRotation();
  targetPlanet = body;
  SetActive(planetMenu, true);
}

// Second half of the conversion. The body is sent before it is destroyed, because its detail is
// read from it, and the room is emptied only if the gallery took it.
void GrowingPlanetMenu::FinishConvertPlanet() {
  PlanetSystem* body = targetPlanet.get();
  // A second tap finds no body and changes nothing.
  if (!body) return;
  SetActive(planetMenu, false);
  // Read now, because OnClickCancelSelect below clears the selection.
  const int room = selectedRoom();
  const bool sent = SendPlanetToGallery(body->detail());
  body->node()->Destroy();
  targetPlanet.reset();
  if (sent && room >= 0) {
    growingPlanetDetail[static_cast<std::size_t>(room)] = nullptr;
    isGrowing[static_cast<std::size_t>(room)] = false;
    currentindex->SetMessage(GetString("Empty"));
    // The rooms and the exit time go together, so that a restart credits only the time after.
    if (manager) manager->SaveExitTime();
    SaveGrowingPlanet();
  } else if (!sent) {
    // The full seed stays in its room and can be converted again.
    if (MessageLabel* m = message.get()) m->ShowMessage(GetString("Something Error!"), 1.0f);
  }
  // Comes before the cancel, which would otherwise do nothing and leave the room selected.
  isBusy = false;
  OnClickCancelSelect();
  ShowRoomButtons(true);
  if (initialPlanet) initialPlanet->node()->SetActive(true);
}

// Returns the screen to its state with no room picked, undoing what OnClickRoomButton set up,
// including the hidden exit button. The seed's record stays in the arrays, so it goes on growing.
void GrowingPlanetMenu::OnClickCancelSelect() {
  if (isBusy) return;
  if (currentindex) currentindex->ShowSelected(false);
  currentindex = nullptr;
  ClearAllAsteroid();
  if (initialPlanet) initialPlanet->ResetPlanet();
  if (camManager) camManager->HomeView(0.7f);
  if (unlockMenu) unlockMenu->Hidden();
  if (detailMenu) detailMenu->Hidden();
  SetActive(createMenu, false);
  SetActive(exitButton, true);
}

// The count on screen goes up only after the gallery has accepted the body.
bool GrowingPlanetMenu::SendPlanetToGallery(const std::shared_ptr<GameDefine::PlanetDetail>& detail) {
  if (!GalleryManager::SendPlanetToGallery(detail)) return false;
  numberOfPlanetInGallery += 1;
  ShowNumberOfPlanetInGallery();
  return true;
}

void GrowingPlanetMenu::ShowNumberOfPlanetInGallery() {
  // Zero also stands for "not read yet", so an empty gallery is read again on each call, while a
  // known count is kept in memory.
  if (numberOfPlanetInGallery == 0) numberOfPlanetInGallery = GalleryManager::LoadNumberOfPlanetInGallery();
  if (auto* l = galleryLabel.get())
    l->SetText(GetString("Planets in Gallery") + " : " + std::to_string(numberOfPlanetInGallery));
}

std::string GrowingPlanetMenu::GetString(std::string_view text) { return engine::ui::GetString(text); }
