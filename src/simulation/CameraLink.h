#pragma once
#include <functional>

namespace engine {
class Node;
}

// What the simulation reads of the screen's main camera: the zoom ratio that keeps line widths
// steady on screen, and the nodes that stand for the light on the galaxy and photo screens.
// The camera sets these hooks when it is created and clears them when it goes; empty hooks read
// as ratio 1 and no node.
class CameraLink {
 public:
  static inline std::function<float()> camRatio;
  static inline std::function<engine::Node*()> sunPosition;
  static inline std::function<engine::Node*()> masterSolarPosition;

  static float CamRatio() {
    float r = camRatio ? camRatio() : 1.0f;
    return r > 0 ? r : 1.0f;
  }
  static engine::Node* SunPosition() { return sunPosition ? sunPosition() : nullptr; }
  static engine::Node* MasterSolarPosition() { return masterSolarPosition ? masterSolarPosition() : nullptr; }
};
