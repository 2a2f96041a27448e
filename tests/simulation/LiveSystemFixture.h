/*
 * Gives each test a current world with physics and factories, plus helpers to run frames and to
 * read or write record bytes. The world is made current before the factories are built. The clock
 * is global, so it is reset both before and after a test; a time scale or frame time left behind
 * would otherwise leak into the next one.
 */
#pragma once
// A headless scene with the simulation's factories, for tests of live systems.
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Time.h"
#include "engine/World.h"
#include "engine/os/TestOs.h"
#include "engine/physics/PhysicsWorld.h"
#include "model/RecordReader.h"
#include "model/RecordWriter.h"
#include "model/Records.h"
#include "simulation/Creator.h"
#include "simulation/SimulationTemplates.h"

class LiveSystemTest : public ::testing::Test {
 protected:
  LiveSystemTest() {
    world.MakeCurrent();
    engine::Time::Reset();
    factories = SimulationTemplates::BuildFactories();
  }
  ~LiveSystemTest() override { engine::Time::Reset(); }

  Creator& creator() { return *Creator::share; }

  static std::vector<std::uint8_t> ReadBytes(const std::string& name) {
    std::ifstream in(std::string(KORVALE_TEST_DATA_DIR) + "/nrbf/" + name, std::ios::binary);
    // A file that cannot be opened yields an empty vector here, with no error.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static std::shared_ptr<GameDefine::SolarParameter> LoadFixture(const std::string& name) {
    const auto bytes = ReadBytes(name);
    return RecordReader::Read(bytes).As<GameDefine::SolarParameter>();
  }
  template <class T>
  static std::vector<std::uint8_t> Bytes(const std::shared_ptr<T>& record) {
    return RecordWriter::Write(record);
  }

  // Runs n frames of dt seconds (scaled by the time scale).
  void Frames(int n, float dt = 1.0f / 60.0f) { world.RunFrames(n, dt); }

  engine::TestOs os{20261223};
  engine::World world;
  // Must stay below world, which it is built from; members are destroyed in reverse order, so
  // physics goes first.
  engine::physics::PhysicsWorld physics{world};
  engine::Node* factories = nullptr;
};
