#pragma once
#include <cstdint>
#include <functional>
#include <string>

class SolarSystem;
class PlanetSystem;

namespace GameDefine {

// Class-wide mass and level limits, the player's earned mass and the short text of a mass.
class Planet {
 public:
  static constexpr std::uint64_t maxMass = 1000000000000000000ULL;
  static constexpr std::int32_t maxLevel = 1000;
  static inline std::uint64_t earnedMass = 0;
  // The player's own system on the galaxy and photo screens (not owned).
  static inline SolarSystem* masterSolar = nullptr;
  // Whether a body belongs to masterSolar; set by the simulation, which owns that test.
  static inline std::function<bool(const PlanetSystem*)> belongsToMasterSolar;

  // currentMass += addMass, saturating at maxMass (never wraps around).
  static void AddMass(std::uint64_t& currentMass, std::uint64_t addMass);
  static void AddEarnedMass(const PlanetSystem* planet, std::uint64_t delta);
  static std::uint64_t GetRandomMass(std::uint64_t mass);
  static std::string GetMassLabel(std::uint64_t number);
  // The .NET "G" numeric format of a value with the given number of significant digits.
  static std::string FormatGeneral(double value, int significantDigits);
};

}  // namespace GameDefine
