#pragma once
#include <string>

#include "engine/Node.h"

class CircleOrbit;
class OrbitControl;

// What the body editor opens on: the ring that holds the body and the body's index in it, the
// elliptical orbit that carries the ring (empty for the central ring), and the menu that gets
// `backFunc` when the body editor closes.
struct PlanetEditTarget {
  int index = 0;
  engine::Handle<CircleOrbit> circleOrbit;
  engine::Handle<OrbitControl> orbit;
  engine::Handle<engine::Node> backTarget;
  std::string backFunc = "BackFromPlanetEdit";
};
