/*
 * Builds random solar systems scaled to the player's level and largest body mass. An entry point
 * draws a level into currentEnemyLevel, picks a shape at random and calls the function for it. A
 * shape function starts with Begin, puts its central bodies on the main orbit, closes that orbit,
 * may add outer orbits, and hands back the finished system. The build in progress lives in the
 * members solar, planet and currentOrbit, so one object works on one system at a time.
 * ConfigPlayerState has to run first, because levels and monster masses are derived from the
 * values it stores.
 */
#include "galaxy/GalaxyRandomSolar.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/os/Log.h"
#include "engine/os/Os.h"
#include "simulation/PlanetLevel.h"
#include "model/LargeNumber.h"
#include "model/Planet.h"
#include "simulation/AsteroidBelt.h"
#include "simulation/CircleOrbit.h"
#include "simulation/Creator.h"
#include "simulation/GravityField.h"
#include "simulation/OrbitControl.h"
#include "simulation/PlanetBuilder.h"
#include "simulation/PlanetSystem.h"
#include "simulation/SolarSystem.h"

using GameDefine::Planet;
using GameDefine::PlanetType;

namespace {

// Every draw is taken into a named local before use: the order of evaluation of function
// arguments is unspecified, and the same seed must give the same system on every compiler.
template <class D>
std::shared_ptr<D> WithLevel(std::shared_ptr<D> d, PlanetType type, int level) {
  d->level = level;
  // Takes the mass from the same type and level that the caller used for the radius, so the two
  // stay matched.
  d->mass = PlanetLevel::GetMass(type, level, true);
  return d;
}

// Caps the mass at Planet::maxMass and leaves the level as the builder set it. The template keeps
// the concrete record type, which the matching Creator call needs.
template <class D>
std::shared_ptr<D> WithMass(std::shared_ptr<D> d, std::uint64_t mass) {
  d->mass = std::min(mass, Planet::maxMass);
  return d;
}

}  // namespace

// A negative level is raised to 0. The mass is stored unchanged; GetMonsterMass does the capping
// when it uses it.
void GalaxyRandomSolar::ConfigPlayerState(int level, std::uint64_t mass) {
  playerLevel = std::max(level, 0);
  playerMass = mass;
}

// Range leaves out its upper end for integers, hence b + 1: RandomInt(0, 9) yields ten values. An
// empty or single-value interval returns a without using up a draw, which matters for the sequence
// a seed produces.
int GalaxyRandomSolar::RandomInt(int a, int b) {
  if (b <= a) return a;
  return engine::Os::Get().random().Range(a, b + 1);
}

// The float parameters select the real-valued Range even when the caller writes whole numbers, as
// in RandomReal(1, 2).
float GalaxyRandomSolar::RandomReal(float a, float b) { return engine::Os::Get().random().Range(a, b); }

// ---------------------------------------------------------------- entry points

SolarSystem* GalaxyRandomSolar::GetSolar() {
  // GetNormalSolar reads currentEnemyLevel, so the level has to be drawn before it runs.
  GetLevel(playerLevel);
  return GetNormalSolar();
}

// From level 45 up, three of ten draws give a neutron star, a black hole or a multiple system. The
// other seven fall through to the common table below, which is also what lower levels use.
SolarSystem* GalaxyRandomSolar::GetNormalSolar() {
  const int L = currentEnemyLevel;
  if (L >= 45) {
    const int k = RandomInt(0, 9);
    if (k == 1) return GetSoloNeutronStar(L);
    if (k == 2) return GetSoloBlackHole(L);
    if (k == 3) return MultiSolar(L);
  }
  // A fresh draw, independent of the one above: 0-1 lone planet, 2-4 sun with planets, 5 twin
  // suns, 6-9 lone sun. That is 20, 30, 10 and 40 percent.
  const int k = RandomInt(0, 9);
  if (k <= 1) return GetSoloPlanet(L);
  if (k <= 4) return SimpleSolar(L);
  if (k == 5) return TwinSolar(L);
  return GetSoloSolar(L);
}

// Draws strength and shape separately. The level is drawn as well, since several monster shapes
// use currentEnemyLevel for companions or, in BigGravitySolar, for the sun itself.
SolarSystem* GalaxyRandomSolar::GetMonsterSolar() {
  GetLevel(playerLevel);
  const int r = RandomInt(0, 99);
  // Of the 100 values, 0 gives strength 3, 1 to 89 give strength 2 and 90 to 99 give strength 1,
  // so 1, 89 and 10 percent.
  const int m = r == 0 ? 3 : (r <= 89 ? 2 : 1);
  switch (RandomInt(0, 9)) {
    case 1: return RedGiant(m);
    case 2: return BigBlackHole(m);
    case 3: return BigNeutronStar(m);
    case 4: return SolarRing(m);
    case 5: return BlackHoleSolar(m);
    case 6: return BigGravitySolar(m);
    default:
      // Reached for 0, 7, 8 and 9, so four times in ten no monster appears. A normal system one
      // level above the player is built instead, replacing the level drawn at the top.
      currentEnemyLevel = std::min(playerLevel + 1, Planet::maxLevel);
      return GetNormalSolar();
  }
}

// ---------------------------------------------------------------- levels and masses

void GalaxyRandomSolar::GetLevel(int level) {
  // The draw spans six levels ending at the player's own. For level 3 it is -2 to 3, and the clamp
  // below turns three of those six values into 0.
  int L = RandomInt(level - 5, level);
  if (L < 0) L = 0;
  // A player at the top level gets no spread: the system is at maxLevel too.
  if (level >= Planet::maxLevel) L = Planet::maxLevel;
  currentEnemyLevel = L;
}

// Counts down from the current system's level and stops at 0, so level 1 with a step of 2 gives 0.
int GalaxyRandomSolar::GetLowerLevel(int lowerStep) const { return std::max(0, currentEnemyLevel - lowerStep); }

// Uniform from 0 up to the level, so a planet can be far below its system. A negative level gives
// 0.
int GalaxyRandomSolar::GetRandomLevel(int level) { return RandomInt(0, std::max(level, 0)); }

// Keeps the leading digit of the player's mass and moves it monsterLevel powers of ten up. With a
// mass of 3,400,000, D is 7 and c is 3; monsterLevel 2 makes n 9, so the base is 3 * 10^8, which
// GetRandomMass then varies. Zero or negative levels are valid and give bodies of similar or lower
// weight than the player's.
std::uint64_t GalaxyRandomSolar::GetMonsterMass(int monsterLevel) const {
  const std::uint64_t M = playerMass;
  if (M >= Planet::maxMass) return Planet::maxMass;
  const int D = LargeNumber::GetDigit(M);
  const std::uint64_t c = static_cast<std::uint64_t>(LargeNumber::GetFirstDigit(M));
  // The floor of 5 keeps the base at c * 10^4 or more, however small the player's mass is.
  const int n = std::max(5, monsterLevel + D);
  // Stops before the table is read at index 19 or beyond. The largest product that remains is 9 *
  // 10^17, well within 64 bits.
  if (n >= 19) return Planet::maxMass;
  return Planet::GetRandomMass(c * LargeNumber::digits[n]);  // digits[n] = 10^(n-1)
}

// ---------------------------------------------------------------- records

std::shared_ptr<GameDefine::SunDetail> GalaxyRandomSolar::GetSunDetail(int level) {
  // The by-level records look up the radius for the type and level, then WithLevel fills in the
  // level and mass. Type and builder must name the same kind of body in both places.
  return WithLevel(PlanetBuilder::CreateSunDetail(PlanetLevel::GetRadius(PlanetType::sun, level)), PlanetType::sun,
                   level);
}
std::shared_ptr<GameDefine::GasPlanetDetail> GalaxyRandomSolar::GetGasPlanetDetail(int level) {
  return WithLevel(PlanetBuilder::CreateGasPlanetDetail(PlanetLevel::GetRadius(PlanetType::gas, level)),
                   PlanetType::gas, level);
}
std::shared_ptr<GameDefine::RockPlanetDetail> GalaxyRandomSolar::GetRockPlanetDetail(int level) {
  return WithLevel(PlanetBuilder::CreateRockPlanetDetail(PlanetLevel::GetRadius(PlanetType::rock, level)),
                   PlanetType::rock, level);
}
std::shared_ptr<GameDefine::NeutronDetail> GalaxyRandomSolar::GetNeutronDetail(int level) {
  return WithLevel(PlanetBuilder::CreateNeutronDetail(PlanetLevel::GetRadius(PlanetType::neutron, level)),
                   PlanetType::neutron, level);
}
std::shared_ptr<GameDefine::BlackHoleDetail> GalaxyRandomSolar::GetBlackHoleDetail(int level) {
  return WithLevel(PlanetBuilder::CreateBlackHoleDetail(PlanetLevel::GetRadius(PlanetType::blackhole, level)),
                   PlanetType::blackhole, level);
}

// The by-size records take the radius as given, so a body's size and weight can be chosen
// independently of each other.
std::shared_ptr<GameDefine::SunDetail> GalaxyRandomSolar::GetSunDetail(float radius, std::uint64_t mass) {
  return WithMass(PlanetBuilder::CreateSunDetail(radius), mass);
}
std::shared_ptr<GameDefine::GasPlanetDetail> GalaxyRandomSolar::GetGasPlanetDetail(float radius, std::uint64_t mass) {
  return WithMass(PlanetBuilder::CreateGasPlanetDetail(radius), mass);
}
std::shared_ptr<GameDefine::RockPlanetDetail> GalaxyRandomSolar::GetRockPlanetDetail(float radius,
                                                                                    std::uint64_t mass) {
  return WithMass(PlanetBuilder::CreateRockPlanetDetail(radius), mass);
}
std::shared_ptr<GameDefine::NeutronDetail> GalaxyRandomSolar::GetNeutronDetail(float radius, std::uint64_t mass) {
  return WithMass(PlanetBuilder::CreateNeutronDetail(radius), mass);
}
std::shared_ptr<GameDefine::BlackHoleDetail> GalaxyRandomSolar::GetBlackHoleDetail(float radius,
                                                                                  std::uint64_t mass) {
  return WithMass(PlanetBuilder::CreateBlackHoleDetail(radius), mass);
}

// ---------------------------------------------------------------- construction

bool GalaxyRandomSolar::Begin() {
  // Clears what the previous build left behind, so that AddToOrbit cannot attach a body to an
  // orbit of an earlier system.
  planet = nullptr;
  currentOrbit = nullptr;
  // The other helpers use Creator::share and solar without checking them, so a shape function must
  // return as soon as Begin reports false.
  solar = Creator::share ? Creator::share->CreateEmptySolarSystem() : nullptr;
  if (!solar) {
    engine::LogError("GalaxyRandomSolar: no body factory, no system generated");
    return false;
  }
  return true;
}

// Closing steps in a fixed order: configure, optionally take the light from the master system, and
// enable collisions last, once the system is set up. The member solar keeps pointing at the result
// until the next Begin.
SolarSystem* GalaxyRandomSolar::Finish(bool litByMasterSolar) {
  solar->FinishConfig();
  if (litByMasterSolar) solar->ReConfigMasterSolarAsSun();
  solar->SolarCollisionEnable(true);
  return solar;
}

// Attaches the body and finishes it at once, so changes to its record belong before this call. A
// null body is passed through as null and adds nothing.
PlanetSystem* GalaxyRandomSolar::AddToMain(PlanetSystem* body) {
  planet = body;
  if (!body) return nullptr;
  solar->MainOrbitAddPlanet(body);
  body->FinishConfigure();
  return body;
}

// Unlike AddToMain, this does not call FinishConfigure. The caller does so itself, which leaves
// room to attach moons, belts and rings first.
PlanetSystem* GalaxyRandomSolar::AddToOrbit(PlanetSystem* body) {
  planet = body;
  if (!body || !currentOrbit) return body;
  currentOrbit->AddPlanet(body);
  return body;
}

PlanetSystem* GalaxyRandomSolar::CreateTypedBody(bool isGas, float radius, std::uint64_t mass) {
  if (isGas) return Creator::share->CreateGasPlanet(GetGasPlanetDetail(radius, mass));
  return Creator::share->CreateRockPlanet(GetRockPlanetDetail(radius, mass));
}

// Returns null when the factory gives no orbit, so callers that touch the result directly must
// check it.
OrbitControl* GalaxyRandomSolar::AddOrbit(int radius, int speed) {
  OrbitControl* orbit = Creator::share->CreateOrbit();
  if (!orbit) return nullptr;
  solar->AddOrbit(orbit);
  orbit->parameter->radius = radius;
  // Callers pass small whole steps; 3 is stored as 3000.
  orbit->parameter->speed = speed * 1000;
  return orbit;
}

void GalaxyRandomSolar::OrbitFinishedAddPlanet(OrbitControl* orbit, float subOrbitSelfRotateSpeed,
                                               float suborbitTwinSpace) {
  if (!orbit) return;
  // The spacing between bodies sharing the orbit is in place before the finishing step runs.
  orbit->subOrbit->twinPlanetSpace = suborbitTwinSpace;
  orbit->FinishedAddPlanet();
  // After the finishing step, so the given spin replaces the one it chose.
  orbit->subOrbit->detail->selfRotateSpeed = subOrbitSelfRotateSpeed;
}

// The main-orbit counterpart: spacing first, then the finishing step, then the spin. Shapes that
// call solar->MainOrbitFinishedAddPlanet directly set neither value.
void GalaxyRandomSolar::MainOrbitFinishedAddPlanet(float selfRotateSpeed, float twinSpace) {
  solar->mainOrbit->twinPlanetSpace = twinSpace;
  solar->MainOrbitFinishedAddPlanet();
  solar->mainOrbit->detail->selfRotateSpeed = selfRotateSpeed;
}

void GalaxyRandomSolar::AddPlanetOrbits(int level, int firstRadius, int radiusStep, int beltAmount, float spin) {
  Creator& c = *Creator::share;
  const int count = RandomInt(1, 3);
  for (int i = 0; i < count; ++i) {
    // Radius and speed both grow with i. SimpleSolar passes 2 and 3, so its orbits lie at 2, 5 and
    // 8 with speeds 1, 2 and 3.
    currentOrbit = AddOrbit(firstRadius + radiusStep * i, i + 1);
    const bool isGas = RandomInt(0, 1) == 1;
    const int lv = GetRandomLevel(level);
    if (isGas) {
      PlanetSystem* gas = AddToOrbit(c.CreateGasPlanet(GetGasPlanetDetail(lv)));
      if (gas) {
        // Three independent coin flips, so one gas planet in eight gets a moon, a belt and a ring,
        // and one in eight gets none of them.
        if (RandomInt(0, 1) == 0) gas->AddSubPlanet(c.CreateSubPlanet(), true, false);
        if (RandomInt(0, 1) == 0) gas->AddAsteroidBet(c.CreateAsteroidBelt(beltAmount), true);
        if (RandomInt(0, 1) == 0) gas->AddRing(c.CreateRing(), true, false);
      }
    } else {
      PlanetSystem* rock = AddToOrbit(c.CreateRockPlanet(GetRockPlanetDetail(lv)));
      if (rock && RandomInt(0, 1) == 0) rock->AddSubPlanet(c.CreateSubPlanet(), true, false);
    }
    // The member planet is the body AddToOrbit just recorded. Finishing it here, after both
    // branches, means its extras are already attached.
    if (planet) planet->FinishConfigure();
    OrbitFinishedAddPlanet(currentOrbit, spin, 0);
  }
}

// ---------------------------------------------------------------- normal shapes

SolarSystem* GalaxyRandomSolar::GetSoloPlanet(int level) {
  if (!Begin()) return nullptr;
  const bool isGas = RandomInt(0, 1) == 1;
  if (isGas) AddToMain(Creator::share->CreateGasPlanet(GetGasPlanetDetail(level)));
  else AddToMain(Creator::share->CreateRockPlanet(GetRockPlanetDetail(level)));
  solar->MainOrbitFinishedAddPlanet();
  return Finish(true);  // a lone planet is lit from the player's system
}

SolarSystem* GalaxyRandomSolar::GetSoloSolar(int level) {
  if (!Begin()) return nullptr;
  AddToMain(Creator::share->CreateSun(GetSunDetail(level)));
  solar->MainOrbitFinishedAddPlanet();
  return Finish();
}

SolarSystem* GalaxyRandomSolar::GetSoloNeutronStar(int level) {
  if (!Begin()) return nullptr;
  AddToMain(Creator::share->CreateNeutronPlanet(GetNeutronDetail(level)));
  solar->MainOrbitFinishedAddPlanet();
  return Finish();
}

SolarSystem* GalaxyRandomSolar::GetSoloBlackHole(int level) {
  if (!Begin()) return nullptr;
  AddToMain(Creator::share->CreateBlackHole(GetBlackHoleDetail(level)));
  solar->MainOrbitFinishedAddPlanet();
  return Finish();
}

SolarSystem* GalaxyRandomSolar::SimpleSolar(int level) {
  if (!Begin()) return nullptr;
  AddToMain(Creator::share->CreateSun(GetSunDetail(level)));
  solar->MainOrbitFinishedAddPlanet();
  // The main orbit is closed before the outer orbits are added.
  AddPlanetOrbits(level, 2, 3, 50, 2);
  return Finish();
}

SolarSystem* GalaxyRandomSolar::TwinSolar(int level) {
  if (!Begin()) return nullptr;
  Creator& c = *Creator::share;
  AddToMain(c.CreateSun(GetSunDetail(level)));
  // The second sun has the mass of a sun two levels lower but a fixed radius of 1. GetLowerLevel
  // counts from currentEnemyLevel rather than from the level argument; GetNormalSolar passes the
  // same value for both.
  const std::uint64_t mass = PlanetLevel::GetMass(PlanetType::sun, GetLowerLevel(2), true);
  AddToMain(c.CreateSun(GetSunDetail(1.0f, mass)));
  const float spin = RandomReal(0.01f, 0.05f);
  MainOrbitFinishedAddPlanet(spin, 3);
  AddPlanetOrbits(level, 2, 3, 50, 2);
  return Finish();
}

SolarSystem* GalaxyRandomSolar::MultiSolar(int level) {
  if (!Begin()) return nullptr;
  Creator& c = *Creator::share;
  // The central body is a neutron star or a black hole one time in ten each, otherwise a sun.
  const int k = RandomInt(0, 9);
  if (k == 1) AddToMain(c.CreateNeutronPlanet(GetNeutronDetail(level)));
  else if (k == 2) AddToMain(c.CreateBlackHole(GetBlackHoleDetail(level)));
  else AddToMain(c.CreateSun(GetSunDetail(level)));

  {
    const float radius = RandomReal(1, 2);
    const int j = RandomInt(1, 2);
    // The companion is one or two levels lighter than the system, so at level 50 it has the mass
    // of a level 49 or 48 sun.
    const std::uint64_t mass = PlanetLevel::GetMass(PlanetType::sun, GetLowerLevel(j), true);
    AddToMain(c.CreateSun(GetSunDetail(radius, mass)));
  }
  const float spin = RandomReal(0.01f, 0.05f);
  MainOrbitFinishedAddPlanet(spin, 3);

  // A third, smaller sun circles the central pair at radius 5.
  currentOrbit = AddOrbit(5, 4);
  {
    const float radius = RandomReal(0.5f, 1);
    const int j = RandomInt(2, 3);
    const std::uint64_t mass = PlanetLevel::GetMass(PlanetType::sun, GetLowerLevel(j), true);
    if (PlanetSystem* third = AddToOrbit(c.CreateSun(GetSunDetail(radius, mass)))) third->FinishConfigure();
  }
  OrbitFinishedAddPlanet(currentOrbit, 0, 0);

  // Starts at radius 6, just outside the third sun's orbit, and gives 6, 10 and 14.
  AddPlanetOrbits(level, 6, 4, 100, 0);
  return Finish();
}

// ---------------------------------------------------------------- monster shapes

SolarSystem* GalaxyRandomSolar::RedGiant(int monsterLevel) {
  if (!Begin()) return nullptr;
  const float radius = static_cast<float>(RandomInt(20, 34));
  const std::uint64_t mass = GetMonsterMass(monsterLevel);
  auto d = GetSunDetail(radius, mass);
  d->color = 22;
  PlanetSystem* sun = AddToMain(Creator::share->CreateSun(d));
  // The steps of Finish are written out here because the field has to be set between FinishConfig
  // and enabling the collisions.
  solar->MainOrbitFinishedAddPlanet();
  solar->FinishConfig();
  // The field's second value follows the drawn radius: a sun of radius 20 gets 21.5.
  if (sun && sun->field) sun->field->ManualConfigField(1, d->radius + 1.5f);
  solar->SolarCollisionEnable(true);
  return solar;
}

SolarSystem* GalaxyRandomSolar::BigBlackHole(int monsterLevel) {
  if (!Begin()) return nullptr;
  float radius;
  // The radius ranges meet end to end, so a stronger monster is never smaller than a weaker one.
  if (monsterLevel == 2) radius = RandomReal(0.75f, 1.25f);
  else if (monsterLevel == 3) radius = RandomReal(1.25f, 2);
  else radius = RandomReal(0.5f, 0.75f);
  const std::uint64_t mass = GetMonsterMass(monsterLevel);
  AddToMain(Creator::share->CreateBlackHole(GetBlackHoleDetail(radius, mass)));
  solar->MainOrbitFinishedAddPlanet();
  return Finish();
}

SolarSystem* GalaxyRandomSolar::BigNeutronStar(int monsterLevel) {
  if (!Begin()) return nullptr;
  Creator& c = *Creator::share;
  const float radius = RandomReal(0.5f, 0.7f);
  const std::uint64_t mass = GetMonsterMass(monsterLevel);
  auto d = GetNeutronDetail(radius, mass);
  // Replaces whatever axis the builder chose with the default one.
  d->axis = GameDefine::Axis{};
  AddToMain(c.CreateNeutronPlanet(d));
  // One time in five a sun joins the neutron star on the main orbit. Its level and mass come from
  // the system's level, while the radius is overridden with 2.
  if (RandomInt(0, 4) == 0) {
    auto sun = GetSunDetail(currentEnemyLevel);
    sun->radius = 2;
    AddToMain(c.CreateSun(sun));
  }
  const float spin = RandomReal(0.1f, 0.3f);
  MainOrbitFinishedAddPlanet(spin, 1);
  return Finish();
}

SolarSystem* GalaxyRandomSolar::SolarRing(int monsterLevel) {
  if (!Begin()) return nullptr;
  const int count = RandomInt(5, 9);
  for (int i = 0; i < count; ++i) {
    const float radius = RandomReal(1, 1.5f);
    // Five to nine suns share the main orbit, so each is built one power of ten lighter than a
    // single monster of the same strength.
    const std::uint64_t mass = GetMonsterMass(monsterLevel - 1);
    AddToMain(Creator::share->CreateSun(GetSunDetail(radius, mass)));
  }
  const float spin = RandomReal(0.01f, 0.05f);
  MainOrbitFinishedAddPlanet(spin, 0);
  return Finish();
}

SolarSystem* GalaxyRandomSolar::BlackHoleSolar(int monsterLevel) {
  if (!Begin()) return nullptr;
  {
    const float radius = RandomReal(0.5f, 0.75f);
    const std::uint64_t mass = GetMonsterMass(monsterLevel);
    AddToMain(Creator::share->CreateBlackHole(GetBlackHoleDetail(radius, mass)));
  }
  solar->MainOrbitFinishedAddPlanet();

  currentOrbit = AddOrbit(30, 3);
  const int count = RandomInt(1, 2);
  for (int i = 0; i < count; ++i) {
    const bool isGas = RandomInt(0, 1) == 1;
    const int k = RandomInt(0, 9);
    // Nine times in ten the mass is the usual one for the type and level. Otherwise it follows the
    // player's mass, two steps below the black hole: strength 1 gives -1, about a tenth of the
    // player's scale.
    const std::uint64_t mass = k != 0 ? PlanetLevel::GetMass(isGas ? PlanetType::gas : PlanetType::rock,
                                                             currentEnemyLevel, true)
                                      : GetMonsterMass(monsterLevel - 2);
    const float radius = RandomReal(3, 5);
    if (PlanetSystem* p = AddToOrbit(CreateTypedBody(isGas, radius, mass))) p->FinishConfigure();
  }
  const float spin = RandomReal(0.1f, 0.25f);
  OrbitFinishedAddPlanet(currentOrbit, spin, 1);
  return Finish();
}

SolarSystem* GalaxyRandomSolar::BigGravitySolar(int monsterLevel) {
  if (!Begin()) return nullptr;
  Creator& c = *Creator::share;
  // Strength is added to the level here instead of to the power of ten: strength 2 in a level 10
  // system gives the mass of a level 12 sun.
  const std::uint64_t sunMass = PlanetLevel::GetMass(PlanetType::sun, monsterLevel + currentEnemyLevel, true);
  PlanetSystem* sun = AddToMain(c.CreateSun(GetSunDetail(1.0f, sunMass)));
  solar->MainOrbitFinishedAddPlanet();
  // FinishConfig runs here so the field can be set, and again inside Finish after the belts and
  // the outer orbit are in place.
  solar->FinishConfig();
  if (sun && sun->field) sun->field->ManualConfigField(1, 31);

  // One sign shared by the belts, the outer orbit's direction and its spin, so they all turn the
  // same way.
  const float d = RandomInt(0, 1) == 1 ? -1.0f : 1.0f;
  struct BeltShape {
    int amount;
    float radius;
    float speed;
  };
  // Outer belts hold more asteroids and turn more slowly. The three radii stay below the 31 used
  // for the field and the main orbit, so these numbers belong together.
  for (const BeltShape& b : {BeltShape{20, 7, 0.05f}, BeltShape{80, 15, 0.03f}, BeltShape{100, 28, 0.02f}}) {
    AsteroidBelt* belt = c.CreateSolarAsteroidBelt(b.amount, b.radius);
    if (!belt) continue;
    belt->detail->selfRotateSpeed = d * b.speed;
    solar->AddAsteroidBelt(belt);
  }
  solar->mainOrbit->maxPlanetAllocatedRadius = 31;

  currentOrbit = AddOrbit(0, 6);
  if (currentOrbit)
    currentOrbit->parameter->direction =
        d < 0 ? GameDefine::Direction::ANTI_CLOCK_WISE : GameDefine::Direction::CLOCK_WISE;
  // Both bodies are always requested, a large gas planet and a small rock one, and they share a
  // single orbit.
  const struct {
    bool isGas;
    float low, high;
  } bodies[] = {{true, 5, 6}, {false, 1, 2}};
  for (const auto& b : bodies) {
    const int k = RandomInt(0, 9);
    const std::uint64_t mass = k != 0 ? PlanetLevel::GetMass(b.isGas ? PlanetType::gas : PlanetType::rock,
                                                             currentEnemyLevel, true)
                                      : GetMonsterMass(monsterLevel - 1);
    const float radius = RandomReal(b.low, b.high);
    if (PlanetSystem* p = AddToOrbit(CreateTypedBody(b.isGas, radius, mass))) p->FinishConfigure();
  }
  OrbitFinishedAddPlanet(currentOrbit, d * 0.1f, 3);
  return Finish();
}
