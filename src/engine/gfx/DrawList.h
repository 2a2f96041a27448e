#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::gfx {

class Camera;
class Material;
class Mesh;

// What a drawable needs to know about the camera it is drawn for.
struct RenderView {
  const Camera* camera = nullptr;
  glm::mat4 view{1.0f}, proj{1.0f}, viewProj{1.0f};
  glm::vec3 position{0.0f};
  glm::quat rotation{1, 0, 0, 0};
  glm::vec3 forward{0, 0, 1}, right{1, 0, 0}, up{0, 1, 0};
  int pixelWidth = 1, pixelHeight = 1;
  std::uint32_t cullingMask = 0xffffffffu;
  bool orthographic = false;
  float pixelsPerUnitAtDistanceOne = 1;  // perspective: screen pixels of 1 unit seen 1 unit away
  glm::vec4 frustum[6];  // planes (n, d): dot(n, p) + d >= 0 inside

  // A world-space sphere at least partly inside the view volume.
  bool SphereVisible(const glm::vec3& c, float r) const {
    for (const auto& p : frustum)
      if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    return true;
  }
  float Depth(const glm::vec3& p) const { return glm::dot(p - position, forward); }
};

struct DrawItem {
  Mesh* mesh = nullptr;
  Material* material = nullptr;
  glm::mat4 model{1.0f};
  float depth = 0;    // along the camera's forward axis, for back-to-front sorting
  int queue = 2000;
  bool screenSpace = false;  // drawn with a pixel projection after the 3D items
  // A small mesh rebuilt often (lines, particles): neighbours in the sorted list that look the
  // same are copied into one buffer, moved to world space, and drawn at once.
  bool mergeable = false;
};

// The items of one camera for one frame.
class DrawList {
 public:
  void Clear() { items_.clear(); }
  void Add(const DrawItem& item) { items_.push_back(item); }
  std::vector<DrawItem>& items() { return items_; }
  const std::vector<DrawItem>& items() const { return items_; }
  // Opaque items grouped by queue, shader, look and mesh; transparent ones (queue >= 2500)
  // back to front, those at the same depth grouped by look; screen-space items last in queue
  // order.
  void Sort();

 private:
  std::vector<DrawItem> items_;
  // Scratch of Sort, kept between frames.
  struct Key {
    const Mesh* mesh;
    const Material* material;
    const void* shader;
    std::uint64_t look;
    float depth;
    int queue;
    std::uint32_t index;
    bool screenSpace;
  };
  std::vector<Key> keys_;
  std::vector<DrawItem> sorted_;
};

}  // namespace engine::gfx
