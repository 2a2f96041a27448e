#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/gfx/Mesh.h"

namespace engine::gfx {

// The basic shapes. Triangles wind counter-clockwise seen from outside (right-handed world).
class MeshFactory {
 public:
  // UV sphere with coarser stand-ins for small on-screen sizes; u runs once around (seam duplicated), v from the south pole (0) to the north (1).
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int longitude = 48, int latitude = 24);
  // Flat annulus in the local x-z plane, facing +y; u is radial (0 inner, 1 outer), v around.
  // With coarser stand-ins for small on-screen sizes.
  static std::shared_ptr<Mesh> Ring(float innerRadius, float outerRadius, int segments = 96);
  // Unit square in the local x-y plane centred on the origin, facing -z (towards a camera with the
  // same rotation); u right, v up.
  static std::shared_ptr<Mesh> Quad(float size = 1.0f);
  // Open cylinder along +y from 0 to length; u around, v along.
  static std::shared_ptr<Mesh> Rod(float radius = 0.5f, float length = 1.0f, int segments = 16);
  // Low-poly rock: an icosahedron (subdivided `detail` times) with seeded bumps, flat shaded.
  static std::shared_ptr<Mesh> Rock(uint32_t seed, float radius = 0.5f, int detail = 0);

  // A four-sided stand-in for a small rock seen from far, itself with a single two-sided face
  // for half its size: set it as the rock's lod below kSmallRockPixels of radius. Merges of
  // rocks then get coarse versions too.
  static constexpr float kSmallRockPixels = 0.5f;
  static std::shared_ptr<Mesh> CoarseRock(const Mesh& rock);

  // Shared instances for templates: "Sphere", "Quad", "Ring", "Rod", "Rock0".."Rock3".
  // Unknown names give nullptr.
  static std::shared_ptr<Mesh> Shared(std::string_view name);

 private:
  static std::shared_ptr<Mesh> MakeSphere(float radius, int longitude, int latitude);
  // cornerScale: how far out the corners sit (1: on the circles).
  static std::shared_ptr<Mesh> MakeRing(float innerRadius, float outerRadius, int segments, float cornerScale = 1.0f);
};

}  // namespace engine::gfx
