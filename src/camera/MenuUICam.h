#pragma once
#include <functional>

#include <glm/vec2.hpp>

#include "engine/Component.h"

namespace engine::gfx {
class Camera;
}

// Adapts the reference size of the 2D menu layer to very tall screens: at a height / width of
// 16/9 or more the layer keeps a 16:9 reference height and fits to height, its width following
// the screen. Wider screens keep the layer's own settings.
class MenuUICam : public engine::Component {
 public:
  // The reference size and fit flags of the menu layer's root.
  struct Root {
    float referenceWidth = 720.0f;
    float referenceHeight = 1280.0f;
    bool fitWidth = true;
    bool fitHeight = false;
  };

  Root root;
  engine::gfx::Camera* uiCam = nullptr;  // gives the screen size when set
  // Receives the adapted root (the widget toolkit's canvas).
  std::function<void(const Root&)> apply;

  // The root for a screen of this size (pixels).
  static Root Adapt(Root root, glm::vec2 screen);

  // Adapts `root` to the screen (uiCam's, or the given size) and hands it to `apply`.
  void Configure(glm::vec2 screen);
  void Start() override;
};
