#pragma once
#include "camera/TouchControllerBase.h"

// The hub's touch controller: a two-finger pinch zooms; nothing turns the view.
class MainTouchManager : public TouchControllerBase {
 protected:
  void OnGesture(const engine::input::Input& in) override;
};
