#pragma once
#include "camera/TouchControllerBase.h"

namespace engine::input {
class Input;
}

// The growing screen's touch controller: two fingers turn and zoom, a right-button drag turns.
class GrowingTouchManager : public TouchControllerBase {
 public:
  // The turn-and-zoom rule shared with the editor's controller.
  static void Drive(CamManager& cam, const engine::input::Input& in);

 protected:
  void OnGesture(const engine::input::Input& in) override;
};
