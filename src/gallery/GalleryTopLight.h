#pragma once
#include "engine/Component.h"

// The light of the gallery previews: it circles the world origin about the vertical axis.
class GalleryTopLight : public engine::Component {
 public:
  static constexpr float kDegreesPerSecond = 30.0f;
  void Update() override;
};
