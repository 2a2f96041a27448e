/*
 * Turns a node's position and rotation plus the lens settings into matrices, a RenderView for
 * drawing, and conversions between world, viewport and screen points. Sizes start from the
 * camera's own target, or the Graphics size when none is set, and rect selects the part used; the
 * aspect ratio follows from that. Screen conversions go through viewport space, where x and y run
 * 0..1 across the view and z is the distance along the forward axis, not a depth-buffer value.
 */
#include "engine/gfx/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Node.h"
#include "engine/World.h"
#include "engine/gfx/Graphics.h"

namespace engine::gfx {

int Camera::targetWidth() const { return targetW_ > 0 ? targetW_ : std::max(1, Graphics::Get().Width()); }
int Camera::targetHeight() const { return targetH_ > 0 ? targetH_ : std::max(1, Graphics::Get().Height()); }
// At least one pixel, so aspect() never divides by zero. A 1920 wide target with rect.z 0.5 gives
// 960.
int Camera::pixelWidth() const { return std::max(1, static_cast<int>(std::lround(targetWidth() * rect.z))); }
int Camera::pixelHeight() const { return std::max(1, static_cast<int>(std::lround(targetHeight() * rect.w))); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

glm::mat4 Camera::ViewMatrix() const {
  const glm::quat q = node()->Rotation();
  const glm::vec3 p = node()->Position();
  // Inverts the node's rotation and translation directly: for a unit quaternion the conjugate is
  // the inverse. The node's scale takes no part.
  glm::mat4 inv = glm::mat4_cast(glm::conjugate(q));
  inv = glm::translate(inv, -p);
  // Local +z is forward; GL looks down -z, so flip z.
  return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * inv;
}

glm::mat4 Camera::ProjectionMatrix() const {
  // Keeps near above zero and far beyond near, so neither projection divides by zero.
  float n = std::max(nearClipPlane, 1e-4f), f = std::max(farClipPlane, n + 1e-3f);
  if (orthographic) {
    // orthographicSize is half the visible height: 5 at aspect 2 shows 20 by 10 units.
    float h = orthographicSize, w = h * aspect();
    return glm::ortho(-w, w, -h, h, n, f);
  }
  return glm::perspective(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)), aspect(), n, f);
}

RenderView Camera::MakeView() const {
  RenderView v;
  v.camera = this;
  v.view = ViewMatrix();
  v.proj = ProjectionMatrix();
  v.viewProj = v.proj * v.view;
  v.position = node()->Position();
  v.rotation = node()->Rotation();
  v.forward = v.rotation * glm::vec3(0, 0, 1);
  v.right = v.rotation * glm::vec3(1, 0, 0);
  v.up = v.rotation * glm::vec3(0, 1, 0);
  v.pixelWidth = pixelWidth();
  v.pixelHeight = pixelHeight();
  v.cullingMask = cullingMask;
  v.orthographic = orthographic;
  // Pixels covered by one unit at distance 1: a 1080 high view at 90 degrees gives 540, so at
  // distance 10 a unit covers 54.
  v.pixelsPerUnitAtDistanceOne =
      0.5f * v.pixelHeight / std::tan(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)) * 0.5f);
  // Gribb-Hartmann planes from the view-projection matrix.
  const glm::mat4 m = glm::transpose(v.viewProj);
  // GLM indexes columns, so after the transpose m[i] is row i of viewProj. The pairs bound x, y
  // and depth, with normals pointing into the view.
  v.frustum[0] = m[3] + m[0];
  v.frustum[1] = m[3] - m[0];
  v.frustum[2] = m[3] + m[1];
  v.frustum[3] = m[3] - m[1];
  v.frustum[4] = m[3] + m[2];
  v.frustum[5] = m[3] - m[2];
  for (auto& p : v.frustum) {
    // With unit normals, a plane's value at a point is a distance in world units.
    float len = glm::length(glm::vec3(p));
    if (len > 0) p /= len;
  }
  return v;
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  glm::vec4 clip = ProjectionMatrix() * ViewMatrix() * glm::vec4(world, 1.0f);
  // In perspective, w is zero for a point level with the camera; a tiny value keeps the division
  // defined. Behind the camera x and y come out mirrored, and only the negative distance tells.
  float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  glm::vec3 ndc = glm::vec3(clip) / w;
  float dist = glm::dot(world - node()->Position(), node()->Rotation() * glm::vec3(0, 0, 1));
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, dist};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  glm::vec3 vp = WorldToViewportPoint(world);
  return {rect.x * targetWidth() + vp.x * pixelWidth(), rect.y * targetHeight() + vp.y * pixelHeight(), vp.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& vp) const {
  float nx = vp.x * 2 - 1, ny = vp.y * 2 - 1, z = vp.z;
  glm::vec3 local;
  if (orthographic) {
    local = {nx * orthographicSize * aspect(), ny * orthographicSize, z};
  } else {
    float t = std::tan(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)) * 0.5f);
    // Half the view's height at distance z is z * t: at 90 degrees and z 10, the top edge lies 10
    // units up.
    local = {nx * z * t * aspect(), ny * z * t, z};
  }
  return node()->Position() + node()->Rotation() * local;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& s) const {
  glm::vec3 vp((s.x - rect.x * targetWidth()) / pixelWidth(), (s.y - rect.y * targetHeight()) / pixelHeight(), s.z);
  return ViewportToWorldPoint(vp);
}

physics::Ray Camera::ScreenPointToRay(const glm::vec2& s) const {
  glm::vec3 a = ScreenToWorldPoint({s.x, s.y, nearClipPlane});
  // Orthographic rays all run parallel to forward; perspective ones aim at the same pixel one unit
  // deeper. Both start at the near plane.
  glm::vec3 b = orthographic ? a + node()->Rotation() * glm::vec3(0, 0, 1) : ScreenToWorldPoint({s.x, s.y, nearClipPlane + 1.0f});
  return {a, glm::normalize(b - a)};
}

Camera* Camera::Main(World& world) {
  Camera* best = nullptr;
  // The lowest depth wins, and on a tie the first one found stays. Null when no camera is active
  // and enabled.
  for (Camera* c : world.FindAll<Camera>())
    if (c->isActiveAndEnabled() && (!best || c->depth < best->depth)) best = c;
  return best;
}

}  // namespace engine::gfx
