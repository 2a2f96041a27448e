#pragma once
#include <gtest/gtest.h>

#include "camera/CamManager.h"
#include "engine/World.h"
#include "engine/gfx/Camera.h"

// A world with a camera rig 30 units from its pivot on a screen of the given size.
class CamFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override {
    engine::Time::Reset();
    world_ = std::make_unique<engine::World>();
    CamManager::RigSettings rig;
    rig.distance = 30.0f;
    rig.fieldOfView = 40.0f;
    rig.direction = {25.0f, 0.0f, 0.0f};
    rig.cullingMask = engine::Layers::Mask({"Default", "PlanetOrbit"});
    cam_ = CamManager::CreateRig(nullptr, rig);
    cam_->cam->SetTargetSize(1000, 500);
    cam_->ConfigSolarCamView(10.0f);
  }
  void TearDown() override {
    world_.reset();
    engine::Time::Reset();
  }

  void Frames(int n) { world_->RunFrames(n, kDt); }
  // Runs frames until `done` holds; returns how many it took (or -1 after `limit`).
  template <class F>
  int FramesUntil(F done, int limit = 600) {
    for (int i = 1; i <= limit; ++i) {
      world_->Step(kDt);
      if (done()) return i;
    }
    return -1;
  }
  float fov() const { return cam_->cam->fieldOfView; }
  glm::vec3 pivot() const { return cam_->camCenter->LocalEulerAngles(); }

  std::unique_ptr<engine::World> world_;
  CamManager* cam_ = nullptr;
};
