#pragma once
#include "engine/Component.h"

namespace engine::input {
class Input;
}

class CamManager;

// Common part of the touch controllers: reads the gesture report of the input layer while
// enabled (that is its subscription) and turns the mouse wheel into zoom steps.
class TouchControllerBase : public engine::Component {
 public:
  // Empty members fall back to the screen's camera (CamManager::share) and the input the frame
  // loop feeds (engine::input::CurrentInput()).
  CamManager* cam = nullptr;
  engine::input::Input* input = nullptr;

  engine::input::Input* source() const;
  bool subscribed() const { return subscribed_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 protected:
  // Called in frames where fingers touch the screen.
  virtual void OnGesture(const engine::input::Input& in) = 0;
  // Called in frames where no finger touches.
  virtual void OnNoFingers() {}
  CamManager* camera() const;

 private:
  bool subscribed_ = false;
};
