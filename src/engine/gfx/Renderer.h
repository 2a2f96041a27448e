#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Message.h"
#include "engine/gfx/DrawList.h"
#include "engine/gfx/Mesh.h"

namespace engine {
class World;
}

namespace engine::gfx {

class Camera;
class Drawable;
class Material;
class PointLight;
class Shader;

// Draws every enabled camera of a world in depth order into the bound framebuffer: clear as the
// camera says, opaque items, transparent items back to front, then screen-space sprites.
class Renderer {
 public:
  struct Stats {
    int cameras = 0;
    int drawCalls = 0;
    long triangles = 0;
  };

  // Finds cameras, drawables and lights, and (with submit) issues the GL calls for a target of
  // the given drawable size. Without submit nothing touches GL (timing and logic tests).
  void Render(World& world, int targetWidth, int targetHeight, bool submit = true);
  // One camera only, ignoring its enabled state (captures, previews).
  void RenderCamera(World& world, Camera& camera, int targetWidth, int targetHeight, bool submit = true);

  // Light position for lit materials that have no "_Sun" of their own.
  glm::vec3 defaultSunPosition{0.0f, 0.0f, 0.0f};
  Color ambient{0.06f, 0.06f, 0.08f, 1.0f};
  // Neighbours in the sorted list that look the same draw together: copies of one mesh as
  // instances, small meshes (lines, particles) merged. Off: one draw per item.
  bool batchDraws = true;

  const Stats& stats() const { return stats_; }
  // The draw list of the last camera drawn (tests).
  const DrawList& lastDrawList() const { return list_; }

 private:
  struct Scene {
    std::vector<Camera*> cameras;
    std::vector<Drawable*> drawables;
    std::vector<PointLight*> lights;
  };
  void Gather(World& world, Scene& scene);
  void DrawCamera(const Camera& cam, const Scene& scene, int targetWidth, int targetHeight, bool submit);
  void Submit(const RenderView& view, int vx, int vy, int vw, int vh);
  void ApplyMaterial(Shader& shader, const Material& m);
  void SetFrameUniforms(Shader& shader, const RenderView& view, const glm::mat4& viewProj);
  static void SetDrawAttributes(const glm::mat4& model, const glm::vec4& sun);
  static void SetCull(bool on);
  static Shader* ShaderFor(const DrawItem& item);
  // The faces of the mesh that can colour a pixel of a vw x vh view, into subset_.
  void FacesOnPixels(const Mesh& mesh, const glm::mat4& mvp, int vw, int vh);
  void UploadInstances();
  struct Merged;
  Merged& MergedSlot(std::size_t index);
  static void MergeInto(Merged& out, const DrawItem* items, std::size_t count);

  Scene scene_;
  DrawList list_;
  std::vector<glm::vec4> lightPos_, lightColor_;
  Stats stats_;
  // Per-frame scratch: instance data of drawn runs, and meshes that hold merged runs.
  std::vector<float> instanceData_;
  std::size_t uploadedFloats_ = 0;
  unsigned instanceBuffer_ = 0;
  std::size_t instanceCapacity_ = 0;
  int instanceGeneration_ = -1;
  // A merged run keeps its buffers while the same pieces, unchanged and in the same place, come
  // again: a still line or particle cloud is copied and uploaded once, not every frame.
  struct Piece {
    const Mesh* mesh;
    std::uint64_t version;
    glm::mat4 model;
    bool operator==(const Piece&) const = default;
  };
  struct Merged {
    std::unique_ptr<Mesh> mesh;
    std::vector<Piece> pieces;
  };
  std::vector<Merged> merged_;
  std::vector<glm::vec3> screen_;
  std::vector<std::uint32_t> subset_;
  std::size_t mergedUsed_ = 0;
};

}  // namespace engine::gfx
