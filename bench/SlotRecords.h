#pragma once
// Slots with many orbits, shared by the benchmarks that build or draw them.
#include <memory>

#include "model/Records.h"
#include "simulation/PlanetBuilder.h"

namespace bench_slots {

// A slot as the editor grows it: every new orbit just beyond the last one, one body each, every
// other one with complex speed.
inline std::shared_ptr<GameDefine::SolarParameter> SlotRecord(int orbits) {
  using namespace GameDefine;
  auto s = std::make_shared<SolarParameter>();
  auto sun = PlanetBuilder::CreateSunDetail(2.0f);
  sun->mass = sun->HP = 500000;
  s->mainOrbit->planets.push_back(sun);
  for (int k = 0; k < orbits; ++k) {
    auto o = std::make_shared<OrbitParamenter>();
    o->subOrbit = std::make_shared<CircleOrbitDetail>();
    o->radius = 4 + 3 * k;
    o->distortion = 10 + 5 * (k % 5);
    o->speed = 1200 + 40 * (k % 10);
    o->isComplexSpeed(k % 2 == 0);
    o->direction = k % 3 == 0 ? Direction::CLOCK_WISE : Direction::ANTI_CLOCK_WISE;
    o->inclination = 3 * (k % 7);
    auto body = PlanetBuilder::CreateRockPlanetDetail(0.6f);
    body->mass = body->HP = 8000;
    o->subOrbit->planets.push_back(body);
    s->otherOrbits.push_back(o);
  }
  return s;
}

}  // namespace bench_slots
