#pragma once
// Small records and placements for the collision tests: bodies of a given kind, radius, mass and
// hit points, made by the real factory and put where the test wants them.
#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "model/Records.h"
#include "simulation/Creator.h"
#include "simulation/PlanetSystem.h"

namespace body_helpers {

template <class T>
std::shared_ptr<T> Record(GameDefine::PlanetType type, float radius, std::uint64_t mass, std::uint64_t hp) {
  auto d = std::make_shared<T>();
  d->type = type;
  d->radius = radius;
  d->mass = mass;
  d->HP = hp;
  return d;
}

inline std::shared_ptr<GameDefine::SunDetail> Sun(float radius, std::uint64_t mass, std::uint64_t hp, int color = 3) {
  auto d = Record<GameDefine::SunDetail>(GameDefine::PlanetType::sun, radius, mass, hp);
  d->color = color;
  return d;
}
inline std::shared_ptr<GameDefine::RockPlanetDetail> Rock(float radius, std::uint64_t mass, std::uint64_t hp) {
  return Record<GameDefine::RockPlanetDetail>(GameDefine::PlanetType::rock, radius, mass, hp);
}
inline std::shared_ptr<GameDefine::GasPlanetDetail> Gas(float radius, std::uint64_t mass, std::uint64_t hp) {
  return Record<GameDefine::GasPlanetDetail>(GameDefine::PlanetType::gas, radius, mass, hp);
}
inline std::shared_ptr<GameDefine::NeutronDetail> Neutron(float radius, std::uint64_t mass, std::uint64_t hp,
                                                          float beamLength = 1, float spin = 0) {
  auto d = Record<GameDefine::NeutronDetail>(GameDefine::PlanetType::neutron, radius, mass, hp);
  d->beamLength = beamLength;
  d->selfRotateSpeed = spin;
  d->beamColor = {0.9f, 0.9f, 1, 0.3f};
  return d;
}
inline std::shared_ptr<GameDefine::BlackHoleDetail> BlackHole(float radius, std::uint64_t mass, std::uint64_t hp) {
  auto d = Record<GameDefine::BlackHoleDetail>(GameDefine::PlanetType::blackhole, radius, mass, hp);
  d->imageSize = radius / 0.3f;
  return d;
}

// A body of the record, standing still at `at` with its volumes on.
inline PlanetSystem* Place(const std::shared_ptr<GameDefine::PlanetDetail>& d, const glm::vec3& at) {
  PlanetSystem* p = Creator::share->CreatePlanet(d);
  if (!p) return nullptr;
  p->node()->SetPosition(at);
  p->PlanetSelfRotationPause(true);
  p->PlanetCollisionEnable(true);
  return p;
}

}  // namespace body_helpers
