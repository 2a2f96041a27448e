#pragma once
#include <memory>

#include "engine/Message.h"
#include "model/Records.h"

// Makers of random records for new bodies, satellites, rings and belts. Draws from the random
// source of the OS services.
class PlanetBuilder {
 public:
  // Number of preset star colours (the star palette's rows).
  static constexpr int kSunColorCount = 35;

  static std::shared_ptr<GameDefine::SunDetail> CreateSunDetail(float radius);
  static std::shared_ptr<GameDefine::SunDetail> CreateSunDetail(float radius, int sunColor);
  static std::shared_ptr<GameDefine::GasPlanetDetail> CreateGasPlanetDetail(float radius);
  static std::shared_ptr<GameDefine::RockPlanetDetail> CreateRockPlanetDetail(float radius);
  static std::shared_ptr<GameDefine::RingDetail> CreateRingDetail();
  static std::shared_ptr<GameDefine::SubPlanetDetail> CreateSubPlanetDetail(float radius = -1);
  static std::shared_ptr<GameDefine::InitialPlanetDetail> CreateInitialPlanetDetail();
  static std::shared_ptr<GameDefine::NeutronDetail> CreateNeutronDetail(float radius = -1);
  static std::shared_ptr<GameDefine::BlackHoleDetail> CreateBlackHoleDetail(float radius = -1);
  static std::shared_ptr<GameDefine::AsteroidBeltDetail> CreateAsteroidBeltDetail(int amount);
  static std::shared_ptr<GameDefine::AsteroidBeltDetail> CreateSolarAsteroidBeltDetail(int amount, float radius);
  static GameDefine::PlanetColor RandomColor();
  static GameDefine::PlanetColor RandomBeamColor();

  // The small draws the makers use: R(a, b), N(a, b) (b excluded), a sign, a random axis.
  static float R(float a, float b);
  static int N(int a, int b);
  static float Sign();
  static GameDefine::Axis RandomAxis();
};
