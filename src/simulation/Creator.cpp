/*
 * Builds live scene nodes by instantiating a template, finding its components and handing them a
 * data record. CreatePlanet dispatches on the record's type to one of six body makers, then
 * attaches satellites, rings and belts before FinishConfigure closes the job. Templates must be
 * filled beforehand, because Spawn returns nullptr for an empty one and the maker then does too.
 * Asteroid bursts take a second path: ConfigAsteroidZoneDetail stores location, speed and
 * direction in members, and CreateAsteroidZoneItem reads them for the asteroids it scatters, so
 * the two must run in that order.
 */
#include "simulation/Creator.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/Node.h"
#include "engine/gfx/TextureLibrary.h"
#include "engine/os/Log.h"
#include "engine/os/Os.h"
#include "engine/ui/Localization.h"
#include "model/Planet.h"
#include "simulation/AsteroidBelt.h"
#include "simulation/AsteroidTemplates.h"
#include "simulation/BufferControl.h"
#include "simulation/CameraLink.h"
#include "simulation/CircleOrbit.h"
#include "simulation/GasPlanetControl.h"
#include "simulation/OrbitControl.h"
#include "simulation/PlanetBuilder.h"
#include "simulation/PlanetSystem.h"
#include "simulation/RingControl.h"
#include "simulation/RockPlanetControl.h"
#include "simulation/SimulationTemplates.h"
#include "simulation/SolarSystem.h"
#include "simulation/StarTemplates.h"
#include "simulation/SubPlanetControl.h"
#include "simulation/SubPlanetSystem.h"
#include "simulation/SunControl.h"
#include "simulation/NeutronStarControl.h"
#include "simulation/NeutronStarSystem.h"
#include "simulation/BlackHoleControl.h"
#include "simulation/BlackHoleSystem.h"
#include "simulation/InitialPlanetControl.h"
#include "simulation/AsteroidBody.h"

using namespace GameDefine;

namespace {
template <class T>
std::shared_ptr<engine::gfx::Texture> Pick(const std::vector<T>& set, int index) {
  // An empty set has to leave here, since the modulo below would divide by zero.
  if (set.empty()) return nullptr;
  const int n = static_cast<int>(set.size());
  // C++ keeps the sign of the dividend in %, so n is added and the remainder taken again. With 5
  // textures, index 7 gives 2 and index -1 gives -1 + 5 = 4.
  return set[((index % n) + n) % n];  // a damaged record still gets a texture
}

// Clamping t keeps the result between p and q, so ExplosionAmount cannot run past its two end
// values.
float Lerp(float p, float q, float t) { return p + (q - p) * std::clamp(t, 0.0f, 1.0f); }
}  // namespace

// Overwrites all the templates and texture sets, so a layout that replaces some of them must do so
// after this call.
void Creator::UseDefaultTemplates() {
  namespace T = SimulationTemplates;
  solarSystemModel = T::SolarSystemModel();
  orbitModel = T::OrbitModel();
  gasModel = T::GasModel();
  rockModel = T::RockModel();
  subPlanetModel = T::SubPlanetModel();
  ringModel = T::RingModel();
  sunModel = T::SunModel();
  neutronModel = T::NeutronModel();
  blackHoleModel = T::BlackHoleModel();
  initialPlanetModel = T::InitialPlanetModel();
  solarAsteroidBelt = T::SolarAsteroidBeltModel();
  planetAsteroidBelt = T::PlanetAsteroidBeltModel();
  asteroidModel = T::AsteroidModel();
  auto& lib = engine::gfx::TextureLibrary::Get();
  // Clearing first keeps a repeated call from appending the sets twice. Fill order matters too: a
  // record's texture number is an index into these vectors.
  gasPlanetTexture.clear();
  rockPlanetTexture.clear();
  rockAlphaMaskTexture.clear();
  for (int i = 0; i < engine::gfx::TextureLibrary::kGasCount; ++i) gasPlanetTexture.push_back(lib.gas(i));
  for (int i = 0; i < engine::gfx::TextureLibrary::kRockCount; ++i) rockPlanetTexture.push_back(lib.rock(i));
  for (int i = 0; i < engine::gfx::TextureLibrary::kRockMaskCount; ++i) rockAlphaMaskTexture.push_back(lib.rockMask(i));
}

void Creator::Awake() { share = this; }

// Another Creator may have woken and taken over share before this one is destroyed; the check
// keeps that newer pointer intact.
void Creator::OnDestroy() {
  if (share == this) share = nullptr;
}

std::string Creator::GetPlanetName(int type) {
  // NameOfPalent has seven entries, so types 0 to 6 pass and any other number gets the "Unknown"
  // text instead of reading outside the array.
  if (type < 0 || type >= static_cast<int>(NameOfPalent.size())) return engine::ui::GetString("Unknown");
  return engine::ui::GetString(NameOfPalent[type]);
}

std::string Creator::GetString(const std::string& text) { return engine::ui::GetString(text); }

engine::Node* Creator::Spawn(const Prefab& prefab, engine::Node* parent) {
  if (!prefab) return nullptr;
  engine::Node* n = engine::Instantiate(prefab.build, parent);
  // A template without a name leaves the node with the name its build step gave it.
  if (n && !prefab.name.empty()) n->SetName(prefab.name);
  return n;
}

SolarSystem* Creator::CreateEmptySolarSystem() {
  engine::Node* n = Spawn(solarSystemModel, solarZone);
  // The result is also nullptr when the instantiated node carries no SolarSystem component.
  return n ? n->GetComponent<SolarSystem>() : nullptr;
}

PlanetSystem* Creator::CreatePlanet(const std::shared_ptr<PlanetDetail>& detail) {
  if (!detail) return nullptr;
  PlanetSystem* planet = nullptr;
  bool matches = true;
  // The cast is checked here because the makers treat a null record as a request for a default
  // body. Passing a failed cast straight on would put an invented planet in place of a mismatched
  // record.
  switch (detail->type) {
    case PlanetType::initialPlanet:
      if (auto d = std::dynamic_pointer_cast<InitialPlanetDetail>(detail)) planet = CreateInitialPlanet(d);
      else matches = false;
      break;
    case PlanetType::sun:
      if (auto d = std::dynamic_pointer_cast<SunDetail>(detail)) planet = CreateSun(d);
      else matches = false;
      break;
    case PlanetType::gas:
      if (auto d = std::dynamic_pointer_cast<GasPlanetDetail>(detail)) planet = CreateGasPlanet(d);
      else matches = false;
      break;
    case PlanetType::rock:
      if (auto d = std::dynamic_pointer_cast<RockPlanetDetail>(detail)) planet = CreateRockPlanet(d);
      else matches = false;
      break;
    case PlanetType::neutron:
      if (auto d = std::dynamic_pointer_cast<NeutronDetail>(detail)) planet = CreateNeutronPlanet(d);
      else matches = false;
      break;
    case PlanetType::blackhole:
      if (auto d = std::dynamic_pointer_cast<BlackHoleDetail>(detail)) planet = CreateBlackHole(d);
      else matches = false;
      break;
    default:
      engine::LogWarning("A body record of unknown type " + std::to_string(static_cast<int>(detail->type)) +
                         " is skipped");
      return nullptr;
  }
  if (!matches) {
    engine::LogWarning("A body record whose class does not match its type " +
                       std::to_string(static_cast<int>(detail->type)) + " is skipped");
    return nullptr;
  }
  // Reached with nullptr when the template is empty or its node has no PlanetSystem component.
  if (!planet) return nullptr;
  // Null entries are skipped in these lists; CreateSubPlanet and CreateRing would otherwise build
  // a new satellite or ring that the record never had.
  for (const auto& record : detail->subPlanet)
    if (record) planet->AddSubPlanet(CreateSubPlanet(record), false, false);
  for (const auto& record : detail->rings)
    if (record) planet->AddRing(CreateRing(record), false, false);
  for (const auto& record : detail->asteroids)
    if (record) planet->AddAsteroidBet(CreateAsteroidBelt(record), false);
  // Runs once, after the satellites, rings and belts are attached, so it sees the complete body.
  planet->FinishConfigure();
  return planet;
}

// The body makers share this pattern: fill in a missing record, spawn without a parent, configure
// the visual control, then give the record to PlanetSystem. A missing control is tolerated, but a
// missing PlanetSystem makes the result nullptr.
PlanetSystem* Creator::CreateSun(std::shared_ptr<SunDetail> detail) {
  if (!detail) detail = PlanetBuilder::CreateSunDetail(2);
  engine::Node* n = Spawn(sunModel, nullptr);
  if (!n) return nullptr;
  if (auto* c = n->GetComponent<SunControl>()) c->CreateSun(detail);
  auto* p = n->GetComponent<PlanetSystem>();
  if (p) p->ConfigDetail(detail);
  return p;
}

PlanetSystem* Creator::CreateGasPlanet(std::shared_ptr<GasPlanetDetail> detail) {
  if (!detail) detail = PlanetBuilder::CreateGasPlanetDetail(1);
  engine::Node* n = Spawn(gasModel, nullptr);
  if (!n) return nullptr;
  // The record stores just a texture number; Pick wraps it into the loaded set, or passes nullptr
  // when that set is empty.
  if (auto* c = n->GetComponent<GasPlanetControl>()) c->CreatePlanet(detail, Pick(gasPlanetTexture, detail->textureNumber));
  auto* p = n->GetComponent<PlanetSystem>();
  if (p) p->ConfigDetail(detail);
  return p;
}

PlanetSystem* Creator::CreateRockPlanet(std::shared_ptr<RockPlanetDetail> detail) {
  if (!detail) detail = PlanetBuilder::CreateRockPlanetDetail(1);
  engine::Node* n = Spawn(rockModel, nullptr);
  if (!n) return nullptr;
  // The two numbers index different sets: the alpha mask comes first in the argument list, the
  // surface texture second.
  if (auto* c = n->GetComponent<RockPlanetControl>())
    c->CreatePlanet(detail, Pick(rockAlphaMaskTexture, detail->aplhaMaskNumber), Pick(rockPlanetTexture, detail->textureNumber));
  auto* p = n->GetComponent<PlanetSystem>();
  if (p) p->ConfigDetail(detail);
  return p;
}

PlanetSystem* Creator::CreateNeutronPlanet(std::shared_ptr<NeutronDetail> detail) {
  if (!detail) detail = PlanetBuilder::CreateNeutronDetail(-1);
  engine::Node* n = Spawn(neutronModel, nullptr);
  if (!n) return nullptr;
  if (auto* c = n->GetComponent<NeutronStarControl>()) c->Config(detail);
  // NeutronStarSystem holds the record in its own typed field, which is filled before ConfigDetail
  // runs on the PlanetSystem.
  if (auto* s = n->GetComponent<NeutronStarSystem>()) s->detail = detail;
  auto* p = n->GetComponent<PlanetSystem>();
  if (p) p->ConfigDetail(detail);
  return p;
}

PlanetSystem* Creator::CreateBlackHole(std::shared_ptr<BlackHoleDetail> detail) {
  if (!detail) detail = PlanetBuilder::CreateBlackHoleDetail(-1);
  engine::Node* n = Spawn(blackHoleModel, nullptr);
  if (!n) return nullptr;
  // The disc faces the screen's camera; a layout may name another node.
  engine::Node* facing = camRotationCenter ? camRotationCenter : CameraLink::SunPosition();
  if (auto* c = n->GetComponent<BlackHoleControl>()) c->Config(detail, facing);
  if (auto* s = n->GetComponent<BlackHoleSystem>()) s->detail = detail;
  auto* p = n->GetComponent<PlanetSystem>();
  if (p) p->ConfigDetail(detail);
  return p;
}

PlanetSystem* Creator::CreateInitialPlanet(std::shared_ptr<InitialPlanetDetail> detail) {
  if (!detail) detail = PlanetBuilder::CreateInitialPlanetDetail();
  engine::Node* n = Spawn(initialPlanetModel, nullptr);
  if (!n) return nullptr;
  if (auto* c = n->GetComponent<InitialPlanetControl>()) c->Config(detail);
  auto* p = n->GetComponent<PlanetSystem>();
  if (p) p->ConfigDetail(detail);
  return p;
}

// Leaves the satellite unattached: the caller must pass it to a planet, as CreatePlanet does
// through AddSubPlanet.
SubPlanetSystem* Creator::CreateSubPlanet(std::shared_ptr<SubPlanetDetail> detail) {
  if (!detail) detail = PlanetBuilder::CreateSubPlanetDetail(-1);
  engine::Node* n = Spawn(subPlanetModel, nullptr);
  if (!n) return nullptr;
  if (auto* c = n->GetComponent<SubPlanetControl>()) c->CreatePlanet(detail);
  auto* s = n->GetComponent<SubPlanetSystem>();
  if (s) s->detail = detail;
  return s;
}

RingControl* Creator::CreateRing(std::shared_ptr<RingDetail> detail) {
  if (!detail) detail = PlanetBuilder::CreateRingDetail();
  engine::Node* n = Spawn(ringModel, nullptr);
  if (!n) return nullptr;
  auto* r = n->GetComponent<RingControl>();
  if (r) r->CreateRing(detail);
  return r;
}

// Unlike the body makers, this one has no default for a null record and returns nullptr. The
// record's isSolarAsteroid flag chooses between the two belt templates.
AsteroidBelt* Creator::CreateAsteroidBelt(std::shared_ptr<AsteroidBeltDetail> detail) {
  if (!detail) return nullptr;
  engine::Node* n = Spawn(detail->isSolarAsteroid ? solarAsteroidBelt : planetAsteroidBelt, nullptr);
  if (!n) return nullptr;
  auto* b = n->GetComponent<AsteroidBelt>();
  if (b) b->ConfigBelt(detail);
  return b;
}

AsteroidBelt* Creator::CreateAsteroidBelt(int amount) {
  return CreateAsteroidBelt(PlanetBuilder::CreateAsteroidBeltDetail(amount));
}

AsteroidBelt* Creator::CreateSolarAsteroidBelt(int amount, float radius) {
  return CreateAsteroidBelt(PlanetBuilder::CreateSolarAsteroidBeltDetail(amount, radius));
}

// Returns an orbit without a parent; placing it in the scene is left to the caller.
OrbitControl* Creator::CreateOrbit(std::shared_ptr<OrbitParamenter> detail) {
  engine::Node* n = Spawn(orbitModel, nullptr);
  if (!n) return nullptr;
  auto* o = n->GetComponent<OrbitControl>();
  if (!o) return nullptr;
  if (detail) o->parameter = std::move(detail);
  // Without a record the orbit keeps the template's own default record.
  if (!o->parameter->subOrbit) o->parameter->subOrbit = std::make_shared<CircleOrbitDetail>();
  // The ring is given the same record object that the orbit's parameter holds, so a change made
  // through one is visible through the other.
  o->subOrbit->detail = o->parameter->subOrbit;
  return o;
}

// Takes the node from BufferControl when there is one and otherwise spawns a fresh one; both
// routes put it under asteroidZone. The caller still has to set its position, activate it and call
// Config.
AsteroidBody* Creator::CreateAsteroid() {
  engine::Node* n = nullptr;
  if (BufferControl::share) {
    n = BufferControl::share->GetBufferObject(asteroidModel, asteroidZone);
  } else {
    n = Spawn(asteroidModel, nullptr);
    if (n) n->SetParent(asteroidZone);
  }
  if (!n) return nullptr;
  return n->GetComponent<AsteroidBody>();
}

void Creator::ConfigAsteroidZoneDetail(const glm::vec3& loc, float spd, const glm::vec3& dir) {
  location = loc;
  speed = spd;
  direction = dir;
  // Compares the squared length, so a direction shorter than about 0.00001 counts as none. The
  // flag then decides both where asteroids start and how their headings are drawn.
  isNoDirection = glm::dot(dir, dir) < 1e-10f;
}

void Creator::ConfigAsteroidZoneDetail(const glm::vec3& loc, float spd) {
  // RandomDirection returns a unit vector, so this overload leaves isNoDirection false and the
  // asteroids share one rough heading.
  ConfigAsteroidZoneDetail(loc, spd, RandomDirection());
}

void Creator::CreateAsteroidZoneItem(int numberOfAsteroid, std::uint64_t totalMass, float areaSize, bool isGrowingZone) {
  // A count of zero or less still yields one asteroid and keeps the divisor in the spread below
  // from being zero.
  const int n = std::max(numberOfAsteroid, 1);
  // Each asteroid gets an equal base plus a random extra, so the sum comes near totalMass without
  // matching it exactly. For 1000 over 4 asteroids, base is 1000 / 5 = 200 and spread is 1000 / 20
  // = 50.
  const std::uint64_t base = totalMass / static_cast<std::uint64_t>(n + 1);
  // The cap is the largest 32-bit int, because spread is cast to int for the random draw below.
  const std::uint64_t spread = std::min<std::uint64_t>(totalMass / (5ULL * static_cast<std::uint64_t>(n)), 2147483647ULL);
  for (int i = 0; i < n; ++i) {
    AsteroidBody* asteroid = CreateAsteroid();
    // A failure ends the whole batch; asteroids made so far stay in the scene.
    if (!asteroid) return;
    // The position is set before activation, so a node that was inactive comes alive already in
    // place.
    asteroid->node()->SetPosition(isGrowingZone ? RamdomGrowingAreaPosition(areaSize) : RamdomAreaPosition(areaSize));
    asteroid->node()->SetActive(true);
    const std::uint64_t extra = static_cast<std::uint64_t>(PlanetBuilder::N(0, static_cast<int>(spread)));
    const std::uint64_t mass = std::min(base + extra, Planet::maxMass);
    float spd;
    glm::vec3 dir;
    // Without a shared direction each asteroid flies its own way at a widely varying speed. With
    // one, they move as a group: speed varies by 5 percent and the heading only slightly.
    if (isNoDirection) {
      spd = PlanetBuilder::R(1, speed);
      dir = RandomDirection();
    } else {
      spd = PlanetBuilder::R(0.95f * speed, 1.05f * speed);
      dir = RandomizedDirection();
    }
    asteroid->Config(spd, mass, dir);
  }
}

// Heavier bodies give more pieces but scatter a smaller share of their mass. At 40000, a is 8, t
// is 1, and 20 pieces share half the mass, 20000. At 50 million, a is 10000, t is 1/4, giving 267
// pieces and a divisor of 6.5, about 7.7 million in total.
std::pair<int, std::uint64_t> Creator::ExplosionAmount(std::uint64_t planetMass) {
  const float m = static_cast<float>(planetMass);
  const float a = m / 5000.0f;
  // The branch keeps log10 away from values that would make t negative or infinite; at a = 10 both
  // sides give 1, so there is no jump.
  const float t = a < 10 ? 1.0f : 1.0f / std::log10(a);
  const int count = static_cast<int>(Lerp(350, 20, t));
  // Converted to nearest (halves to even), as the game converts floats unless told to truncate.
  const std::uint64_t total = static_cast<std::uint64_t>(std::nearbyint(m / Lerp(8, 2, t)));
  return {count, total};
}

void Creator::CreateAsteroidExplosion(const glm::vec3& loc, float spd, std::uint64_t planetMass) {
  const auto [count, total] = ExplosionAmount(planetMass);
  // The zero vector sets isNoDirection, so the pieces all start at loc and fly apart in separate
  // random directions.
  ConfigAsteroidZoneDetail(loc, spd, glm::vec3(0.0f));
  CreateAsteroidZoneItem(count, total, 2, false);
}

// Draws a unit vector in the horizontal plane, y being 0. A draw too close to zero to normalise
// becomes the x axis.
glm::vec3 Creator::RandomDirection() {
  glm::vec3 v(PlanetBuilder::R(-1, 1), 0, PlanetBuilder::R(-1, 1));
  const float len = glm::length(v);
  return len > 1e-6f ? v / len : glm::vec3(1, 0, 0);
}

// Scales each component separately, which turns the heading a little, then normalises. A zero
// component stays zero, so a flat direction stays flat; (1, 0, 1) scaled by 1.25 and 0.75 turns by
// about 14 degrees.
glm::vec3 Creator::RandomizedDirection() const {
  glm::vec3 v(direction.x * PlanetBuilder::R(0.75f, 1.25f), direction.y * PlanetBuilder::R(0.75f, 1.25f),
              direction.z * PlanetBuilder::R(0.75f, 1.25f));
  const float len = glm::length(v);
  return len > 1e-6f ? v / len : v;
}

// Spreads positions through a cube around location, height included, whereas RamdomAreaPosition
// stays in a plane.
glm::vec3 Creator::RamdomGrowingAreaPosition(float areaSize) const {
  if (isNoDirection) return location;
  return location + glm::vec3(PlanetBuilder::R(-areaSize, areaSize), PlanetBuilder::R(-areaSize, areaSize),
                              PlanetBuilder::R(-areaSize, areaSize));
}

glm::vec3 Creator::RamdomAreaPosition(float areaSize) const {
  if (isNoDirection) return location;
  // Height is set to 0 here, not taken from location.y; the early return above keeps location
  // whole.
  return {location.x + PlanetBuilder::R(-areaSize, areaSize), 0, location.z + PlanetBuilder::R(-areaSize, areaSize)};
}
