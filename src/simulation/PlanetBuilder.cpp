/*
 * Fills new detail records with random values, each within a range that suits its kind of body.
 * Every maker allocates a fresh record, sets the fields it cares about and returns it shared; the
 * rest keep the record's defaults. All draws go through R and N to the one random source of the OS
 * services, so adding, removing or moving a draw shifts the values that later draws get from it.
 */
#include "simulation/PlanetBuilder.h"

#include <glm/geometric.hpp>

#include "engine/os/Os.h"

using namespace GameDefine;

float PlanetBuilder::R(float a, float b) { return engine::Os::Get().random().Range(a, b); }
int PlanetBuilder::N(int a, int b) { return engine::Os::Get().random().Range(a, b); }
// N(0, 2) gives 0 or 1, so both signs are equally likely.
float PlanetBuilder::Sign() { return N(0, 2) == 0 ? 1.0f : -1.0f; }

// Tilts about x and z by whole degrees from -90 to 89; y stays 0.
Axis PlanetBuilder::RandomAxis() {
  Axis a;
  const float x = static_cast<float>(N(-90, 90));
  const float z = static_cast<float>(N(-90, 90));
  a.SetAngle(x, 0, z);
  return a;
}

// The floor of 0.3 in each channel keeps colours from coming out near black.
PlanetColor PlanetBuilder::RandomColor() {
  PlanetColor c;
  c.r = R(0.3f, 1);
  c.g = R(0.3f, 1);
  c.b = R(0.3f, 1);
  c.a = 1;
  return c;
}

// Four equally likely hues: yellow, magenta, cyan and near white. The first three pair two strong
// channels with one weak one, and the low alpha keeps the beam see-through.
PlanetColor PlanetBuilder::RandomBeamColor() {
  PlanetColor c;
  const int hue = N(0, 4);
  auto hi = [] { return R(0.8f, 1); };
  auto lo = [] { return R(0.2f, 0.5f); };
  switch (hue) {
    case 0: c.r = hi(); c.g = hi(); c.b = lo(); break;
    case 1: c.r = hi(); c.g = lo(); c.b = hi(); break;
    case 2: c.r = lo(); c.g = hi(); c.b = hi(); break;
    default: c.r = hi(); c.g = hi(); c.b = hi(); break;
  }
  c.a = 0.3f;
  return c;
}

// Picks a preset colour from 0 to kSunColorCount - 1.
std::shared_ptr<SunDetail> PlanetBuilder::CreateSunDetail(float radius) {
  return CreateSunDetail(radius, N(0, kSunColorCount));
}

// The colour index is stored as given, so callers keep it within the palette.
std::shared_ptr<SunDetail> PlanetBuilder::CreateSunDetail(float radius, int sunColor) {
  auto d = std::make_shared<SunDetail>();
  d->color = sunColor;
  d->type = PlanetType::sun;
  d->radius = radius;
  d->selfRotateSpeed = R(0.05f, 0.2f);
  return d;
}

std::shared_ptr<GasPlanetDetail> PlanetBuilder::CreateGasPlanetDetail(float radius) {
  auto d = std::make_shared<GasPlanetDetail>();
  d->radius = radius;
  d->type = PlanetType::gas;
  d->selfRotateSpeed = R(0.3f, 0.7f);
  d->axis = RandomAxis();
  d->textureNumber = N(0, 4);
  d->mainColor = RandomColor();
  d->groundColor = RandomColor();
  d->mainColorScale = R(0.5f, 2);
  d->brightness = R(0.9f, 1.2f);
  d->emissionColor = RandomColor();
  d->emissionLevel = R(0.2f, 0.5f);
  return d;
}

std::shared_ptr<RockPlanetDetail> PlanetBuilder::CreateRockPlanetDetail(float radius) {
  auto d = std::make_shared<RockPlanetDetail>();
  d->radius = radius;
  d->type = PlanetType::rock;
  d->selfRotateSpeed = R(0.2f, 0.6f);
  d->axis = RandomAxis();
  d->aplhaMaskNumber = N(0, 3);
  // The mask has to be drawn first, since it decides the range: mask 0 allows a main body down to
  // 0.6, the others no less than 0.8.
  d->mainBodysize = d->aplhaMaskNumber == 0 ? R(0.6f, 1) : R(0.8f, 1);
  d->mainColor = RandomColor();
  d->groundColor = RandomColor();
  d->mainColorShift = R(0.35f, 0.65f);
  d->textureNumber = N(0, 4);
  d->emissionColor = RandomColor();
  d->emissionDeepColor = RandomColor();
  d->emissionLevel = R(0.2f, 0.4f);
  return d;
}

std::shared_ptr<RingDetail> PlanetBuilder::CreateRingDetail() {
  auto d = std::make_shared<RingDetail>();
  int x = N(-90, 90);
  // A ring tilted only a little is seen edge-on from the default view; draw again.
  while (x >= -14 && x <= 29) x = N(-90, 90);
  d->axis.SetAngle(static_cast<float>(x), 0, static_cast<float>(N(-45, 45)));
  d->mainColor = RandomColor();
  d->groundColor = RandomColor();
  d->mainColorScale = R(0.5f, 1.5f);
  d->brightness = R(0.5f, 0.8f);
  return d;
}

std::shared_ptr<SubPlanetDetail> PlanetBuilder::CreateSubPlanetDetail(float radius) {
  auto d = std::make_shared<SubPlanetDetail>();
  d->type = PlanetType::subPlanet;
  // A negative radius, the default, asks for a random one; 0 is taken as a real radius.
  d->radius = radius < 0 ? R(0.1f, 0.3f) : radius;
  // The sign picks the direction and the range starts above 0, so a satellite always spins. Its
  // orbit speed below works the same way.
  d->selfRotateSpeed = Sign() * R(0.1f, 0.5f);
  d->axis = RandomAxis();
  d->orbitRadius = R(0.15f, 0.35f);
  d->orbitRotateSpeed = Sign() * R(0.05f, 0.2f);
  d->orbitAxis = RandomAxis();
  d->mainColor = RandomColor();
  return d;
}

// The starting body has a fixed radius, and its axis is the one thing drawn.
std::shared_ptr<InitialPlanetDetail> PlanetBuilder::CreateInitialPlanetDetail() {
  auto d = std::make_shared<InitialPlanetDetail>();
  d->type = PlanetType::initialPlanet;
  d->radius = 0.3f;
  d->axis = RandomAxis();
  return d;
}

std::shared_ptr<NeutronDetail> PlanetBuilder::CreateNeutronDetail(float radius) {
  auto d = std::make_shared<NeutronDetail>();
  d->radius = radius < 0 ? R(0.1f, 0.3f) : radius;
  d->type = PlanetType::neutron;
  d->beamLength = R(1, 2);
  // Also affects the beam's strength, which NeutronStarSystem fixes from mass and spin.
  d->selfRotateSpeed = R(0.25f, 1);
  d->beamColor = RandomBeamColor();
  d->axis = RandomAxis();
  return d;
}

std::shared_ptr<BlackHoleDetail> PlanetBuilder::CreateBlackHoleDetail(float radius) {
  auto d = std::make_shared<BlackHoleDetail>();
  d->radius = radius < 0 ? R(0.2f, 0.5f) : radius;
  d->type = PlanetType::blackhole;
  // The image grows with the hole: radius 0.3 gives size 1 and 0.45 gives 1.5.
  d->imageSize = d->radius / 0.3f;
  return d;
}

// Leaves the belt's radius at the record's default, unlike the solar belt below.
std::shared_ptr<AsteroidBeltDetail> PlanetBuilder::CreateAsteroidBeltDetail(int amount) {
  auto d = std::make_shared<AsteroidBeltDetail>();
  d->axis = RandomAxis();
  d->selfRotateSpeed = Sign() * R(0.1f, 0.2f);
  d->amount = amount;
  return d;
}

// A belt around the whole system turns far more slowly, at most 0.02 against 0.2, and keeps the
// default axis.
std::shared_ptr<AsteroidBeltDetail> PlanetBuilder::CreateSolarAsteroidBeltDetail(int amount, float radius) {
  auto d = std::make_shared<AsteroidBeltDetail>();
  d->selfRotateSpeed = Sign() * R(0.001f, 0.02f);
  d->amount = amount;
  d->radius = radius;
  d->isSolarAsteroid = true;
  return d;
}
