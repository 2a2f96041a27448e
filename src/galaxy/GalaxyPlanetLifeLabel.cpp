/*
 * Runs one HP label as a sequence that re-reads its body on a timer, while LateUpdate keeps the
 * node over the body between readings. ShowLife starts the loop, or clears isShowing to ask it to
 * end. OnDisable and ReturnToBuffer reset isShowing and loop_ together, so the next show starts
 * afresh.
 */
#include "galaxy/GalaxyPlanetLifeLabel.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "galaxy/GalaxyScreenPoint.h"
#include "model/Planet.h"
#include "simulation/BufferControl.h"
#include "simulation/PlanetSystem.h"

bool GalaxyPlanetLifeLabel::isNullPlanet() const {
  const PlanetSystem* p = planet.get();
  return !p || p->isDestroy() || !p->hasDetail();
}

void GalaxyPlanetLifeLabel::ShowLife(bool isShow) {
  if (isNullPlanet()) return;
  if (!isShow) {
    // A running loop switches the node off on its next tick, so the last read-out stays put.
    if (!isShowing) node()->SetActive(false);
    isShowing = false;
    return;
  }
  if (isShowing) return;
  node()->SetActive(true);
  // A loop told to hide may still be waiting for its tick; stopping it here keeps a quick hide and
  // show from leaving two loops running.
  if (loop_) StopSequence(loop_);
  loop_ = StartSequence(DisplayLoop());
}

engine::Sequence GalaxyPlanetLifeLabel::DisplayLoop() {
  if (isNullPlanet()) co_return;
  isShowing = true;
  ConfigPosition();
  {
    const auto& d = planet->detail();
    ShowValue(d->HP, d->mass);
  }
  while (true) {
    co_await engine::WaitSeconds(kRefresh);
    if (isNullPlanet()) isShowing = false;
    if (!isShowing) {
      loop_ = {};
      node()->SetActive(false);
      co_return;
    }
    // Fetched again on each tick, after the null check, so no reference is held across the wait.
    const auto& d = planet->detail();
    ShowValue(d->HP, d->mass);
  }
}

void GalaxyPlanetLifeLabel::LateUpdate() {
  if (isShowing) ConfigPosition();
}

void GalaxyPlanetLifeLabel::OnDisable() {
  // The loop stops with the node; a later show starts a new one.
  loop_ = {};
  isShowing = false;
}

void GalaxyPlanetLifeLabel::ConfigPosition() {
  const PlanetSystem* p = planet.get();
  if (!p || !GalaxyScreenPoint::share) return;
  node()->SetPosition(GalaxyScreenPoint::share->WorldToUI(p->node()->Position()));
}

void GalaxyPlanetLifeLabel::ShowValue(std::uint64_t number, std::uint64_t fullNumber) {
  float ratio = 0;
  if (fullNumber == 0) {
    number = 0;
  } else {
    // HP 30 of 100 gives 0.3 and the middle colour. HP above the full value caps the bar at 1,
    // while the text still shows the real number.
    ratio = std::min(1.0f, static_cast<float>(static_cast<double>(number) / static_cast<double>(fullNumber)));
  }
  if (bar) bar->SetValue(ratio);
  if (image) image->color = ratio >= 0.5f ? colorLevel[0] : ratio >= 0.25f ? colorLevel[1] : colorLevel[2];
  if (label) label->SetText(GameDefine::Planet::GetMassLabel(number));
}

void GalaxyPlanetLifeLabel::ReturnToBuffer() {
  isShowing = false;
  if (loop_) StopSequence(loop_);
  loop_ = {};
  planet.reset();
  BufferControl::Release(node());
}
