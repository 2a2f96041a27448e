#pragma once
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Layers.h"
#include "engine/Message.h"
#include "engine/gfx/DrawList.h"
#include "engine/physics/Ray.h"

namespace engine::gfx {

enum class ClearFlags { SolidColor, Depth, Nothing };

// A camera on a node: it looks along the node's local +z with x right and y up.
// Screen coordinates are drawable pixels with the origin at the bottom-left corner, y up
// (the same as engine::Input). Screen "z" is the distance in world units in front of the camera.
class Camera : public Component {
 public:
  bool orthographic = false;
  float fieldOfView = 60.0f;  // vertical, degrees
  float orthographicSize = 5.0f;  // half the view height in world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0;  // cameras draw in increasing depth order
  std::uint32_t cullingMask = Layers::kEverything;
  ClearFlags clearFlags = ClearFlags::SolidColor;
  Color backgroundColor{0.02f, 0.02f, 0.05f, 1.0f};
  glm::vec4 rect{0, 0, 1, 1};  // normalised viewport: x, y, width, height

  // Drawable size the camera maps to; the current window unless overridden (tests, captures).
  void SetTargetSize(int width, int height) { targetW_ = width; targetH_ = height; }
  void ClearTargetSize() { targetW_ = targetH_ = 0; }
  glm::ivec2 targetSizeOverride() const { return {targetW_, targetH_}; }
  int targetWidth() const;
  int targetHeight() const;
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix() const;
  RenderView MakeView() const;

  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
  physics::Ray ScreenPointToRay(const glm::vec2& screen) const;
  bool IncludesLayer(int layer) const { return (cullingMask & Layers::Bit(layer)) != 0; }

  // The enabled camera with the lowest depth among those on active nodes of the world.
  static Camera* Main(World& world);

 private:
  int targetW_ = 0, targetH_ = 0;
};

}  // namespace engine::gfx
