/*
 * Runs the photo screen by switching between the normal view, the capture menu and the album.
 * Start puts the current system in place and then fits the camera to it, and the handlers bound in
 * Awake react to button messages. Opening the capture menu stops the engine clock a moment later,
 * so return, quit and destruction each set the time scale back to 1. The static counter and file
 * name helpers are shared with the capture menu and the album.
 */
#include "photo/TakePhotoControl.h"

#include <cstdio>

#include "platform/StateManager.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/input/CurrentInput.h"
#include "engine/input/Input.h"
#include "engine/os/Log.h"
#include "engine/os/Os.h"
#include "engine/ui/Localization.h"
#include "model/Planet.h"
#include "model/SolarManager.h"
#include "photo/TakePhotoCam.h"
#include "photo/TakePhotoGallery.h"
#include "photo/TakePhotoMenu.h"
#include "simulation/SolarSlots.h"
#include "simulation/SolarSystem.h"

int TakePhotoControl::FileIndexCount() {
  const int stored = engine::Os::Get().preferences().GetInt(kCountKey, 0);
  return stored < 0 ? 0 : stored;
}

// The result is that of the flush, so false means the new count was set but not confirmed as
// stored.
bool TakePhotoControl::FileIndexCount(int value) {
  auto& prefs = engine::Os::Get().preferences();
  prefs.SetInt(kCountKey, value);
  return prefs.Flush();
}

std::string TakePhotoControl::GetFilename(int index) {
  char name[48];
  // Six digits is a minimum width: 1234567 keeps all seven. The album's scan recognises files by
  // formatting their index through here, so its prefix and suffix must change together with this
  // pattern.
  std::snprintf(name, sizeof name, "CapturedImage-%06d.jpg", index);
  return name;
}

std::string TakePhotoControl::GetString(std::string_view text) { return engine::ui::GetString(text); }

void TakePhotoControl::Awake() {
  share = this;
  // The preferences (and with them the language) live for the whole run; made here when the
  // screen is the first one opened.
  StateManager::Setup();
  OnMessage("OnClickQuitButton", &TakePhotoControl::OnClickQuitButton);
  OnMessage("OnClickHomeButton", &TakePhotoControl::OnClickHomeButton);
  OnMessage("OnClickStopButton", &TakePhotoControl::OnClickStopButton);
  OnMessage("ReturnFromCaptureMenu", &TakePhotoControl::ReturnFromCaptureMenu);
  OnMessage("OnClickGalleryButton", &TakePhotoControl::OnClickGalleryButton);
  OnMessage("ReturnFromGalleryMenu", &TakePhotoControl::ReturnFromGalleryMenu);
}

void TakePhotoControl::Start() {
  SolarManager* slots = SolarManager::share;
  if (!slots) {
    engine::LogError("TakePhoto: no slot store");
    return;
  }
  SolarManager::LoadSolarOrderIndex();
  // A parameter already in the store is used as it is.
  if (!slots->currentSolarParameter) slots->LoadCurrentSolarParameter();
  mySolar_ = SolarSlots::LoadSolarSystem(slots->currentSolarParameter);
  slots->currentSolar = mySolar_;
  GameDefine::Planet::masterSolar = mySolar_;
  if (mySolar_) {
    if (mySolar_->IsStandalonePlanet()) mySolar_->ReConfigCamAsSun();
    mySolar_->SolarCollisionEnable(true);
  }
  if (cam) cam->ZoomToSolar(mySolar_);
  if (engine::Node* b = homeButton.get()) b->SetActive(false);
}

void TakePhotoControl::OnDestroy() {
  // An instance that is no longer the shared one leaves the pointer alone, so a late destruction
  // cannot unset its successor.
  if (share == this) share = nullptr;
  if (GameDefine::Planet::masterSolar == mySolar_) GameDefine::Planet::masterSolar = nullptr;
  // The clock must not stay stopped for the next screen.
  engine::Time::timeScale = 1.0f;
}

void TakePhotoControl::Update() {
  const engine::input::Input* in = engine::input::CurrentInput();
  if (in && in->WasBackPressed()) OnBackKey();
}

void TakePhotoControl::OnBackKey() {
  if (galleryMenu && galleryMenu->node()->activeSelf()) {
    galleryMenu->OnBackKey();
  } else if (takePhotoMenu && takePhotoMenu->node()->activeSelf()) {
    // The key is swallowed during a capture: returning then would switch the normal menus back on
    // in the frame about to be read.
    if (!takePhotoMenu->isCapturing()) ReturnFromCaptureMenu();
  } else {
    OnClickQuitButton();
  }
}

void TakePhotoControl::OnClickQuitButton() {
  engine::Time::timeScale = 1.0f;
  if (engine::World* w = world()) w->LoadScreen("MainScene");
}

void TakePhotoControl::OnClickHomeButton() {
  if (cam) cam->HomeZoom();
}

engine::Sequence TakePhotoControl::StopLater() {
  co_await engine::WaitSeconds(kStopDelay);
  DeleyAction();
}

void TakePhotoControl::OnClickStopButton() {
  // Repeated clicks leave one pending stop, the one whose handle ReturnFromCaptureMenu can cancel.
  StopSequence(stop_);
  stop_ = StartSequence(StopLater());
  if (engine::Node* m = wholeMenu.get()) m->SetActive(false);
  if (takePhotoMenu) takePhotoMenu->Show();
}

void TakePhotoControl::DeleyAction() { engine::Time::timeScale = 0.0f; }

void TakePhotoControl::ReturnFromCaptureMenu() {
  // A stop still pending would freeze the normal view after the return.
  StopSequence(stop_);
  if (engine::Node* m = wholeMenu.get()) m->SetActive(true);
  if (takePhotoMenu) takePhotoMenu->Hidden();
  engine::Time::timeScale = 1.0f;
}

void TakePhotoControl::OnClickGalleryButton() {
  // ReturnFromGalleryMenu clears this flag, which is why the album's back button goes through the
  // control instead of just hiding the album.
  if (cam) cam->stopTouchMove = true;
  if (engine::Node* m = wholeMenu.get()) m->SetActive(false);
  if (galleryMenu) galleryMenu->Show();
}

void TakePhotoControl::ReturnFromGalleryMenu() {
  if (cam) cam->stopTouchMove = false;
  if (engine::Node* m = wholeMenu.get()) m->SetActive(true);
  if (galleryMenu) galleryMenu->Hidden();
}
