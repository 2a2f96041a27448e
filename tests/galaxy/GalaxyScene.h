#pragma once
// A headless scene with the simulation's factories and a system generator, seeded.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/os/TestOs.h"
#include "engine/physics/PhysicsWorld.h"
#include "galaxy/GalaxyRandomSolar.h"
#include "model/RecordWriter.h"
#include "simulation/SimulationTemplates.h"
#include "simulation/SolarSlots.h"
#include "simulation/SolarSystem.h"

struct GalaxyScene {
  explicit GalaxyScene(std::uint64_t seed) : os(seed) {
    world.MakeCurrent();
    engine::Time::Reset();
    SimulationTemplates::BuildFactories();
    generatorNode = world.CreateNode("Galaxy");
    generator = generatorNode->AddComponent<GalaxyRandomSolar>();
  }
  ~GalaxyScene() { engine::Time::Reset(); }

  // Removes a built system (deferred to the end of the next frame).
  void Discard(SolarSystem* solar) {
    if (solar) solar->node()->Destroy();
    world.RunFrames(1, 1.0f / 60.0f);
  }

  // The saved form of a live system: what a slot file would hold.
  static std::vector<std::uint8_t> Bytes(const SolarSystem& solar) {
    return RecordWriter::Write(SolarSlots::CollectParameter(solar));
  }

  engine::TestOs os;
  engine::World world;
  engine::physics::PhysicsWorld physics{world};
  engine::Node* generatorNode = nullptr;
  GalaxyRandomSolar* generator = nullptr;
};
