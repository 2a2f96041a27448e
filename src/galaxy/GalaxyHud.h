#pragma once
#include <string>

class SolarSystem;
class PlanetSystem;

// What the galaxy controller and camera ask of the screen's menu: HP labels, the radar, the two
// message lines, the refund of the own-system button and the home-zoom control. The galaxy menu
// implements it; the controller works (silently) without one.
class GalaxyHud {
 public:
  virtual ~GalaxyHud() = default;

  virtual void ConfigUI() {}
  virtual void AddPlanetHP(PlanetSystem* /*planet*/) {}
  virtual void RemovePlanetHP(PlanetSystem* /*planet*/) {}
  virtual void RefundMySolarButton() {}
  // The radar: the player's system at its centre, and the other systems as markers.
  virtual void RadarSetMySolar(SolarSystem* /*solar*/) {}
  virtual void RadarAddEnemy(SolarSystem* /*enemy*/) {}
  virtual void RadarRemoveEnemy(SolarSystem* /*enemy*/) {}
  // The big line in the middle (mainMessage) and the small notice line (message); texts are
  // already localised.
  virtual void ShowMainMessage(const std::string& /*text*/, float /*seconds*/) {}
  virtual void ShowMessage(const std::string& /*text*/, float /*seconds*/) {}
  virtual void ShowHomeZoomButton(bool /*visible*/) {}
};
