#include "simulation/RockMerge.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

std::shared_ptr<engine::gfx::Mesh> MergeRocks(std::shared_ptr<engine::gfx::Mesh> existing, const engine::gfx::Mesh& rock,
                                              std::span<const glm::mat4> placements) {
  using engine::gfx::Vertex;
  // The far stand-in grows with the merge, from the rock's own stand-in.
  std::shared_ptr<engine::gfx::Mesh> coarse;
  float coarseBefore = 0;
  if (rock.lod()) {
    std::shared_ptr<engine::gfx::Mesh> old = existing ? existing->lod() : nullptr;
    if (old) coarseBefore = existing->lodPixels();
    // Nobody else sees the old mesh: its stand-in's memory may be reused too.
    if (existing && existing.use_count() == 1) existing->SetLod(nullptr, 0);
    coarse = MergeRocks(std::move(old), *rock.lod(), placements);
  }
  auto out = std::make_shared<engine::gfx::Mesh>("CombinedMess");
  // Drawn like its pieces: a merge of two-sided faces is two-sided, and so on.
  out->SetTwoSided(rock.twoSided() && (!existing || existing->twoSided()));
  out->SetSkipTinyFaces(rock.skipTinyFaces() && (!existing || existing->skipTinyFaces()));
  const std::size_t keepV = existing ? existing->vertexCount() : 0;
  const std::size_t keepI = existing ? existing->indices().size() : 0;
  const std::size_t rv = rock.vertexCount(), ri = rock.indices().size();
  auto& verts = out->vertices();
  auto& idx = out->indices();
  if (existing && existing.use_count() == 1) {
    // Nobody else sees the old mesh: reuse its memory (a rebuild then touches no fresh pages).
    verts = std::move(existing->vertices());
    idx = std::move(existing->indices());
  } else if (existing) {
    verts = existing->vertices();
    idx = existing->indices();
  }
  existing.reset();
  // Reserved and appended, so each vertex is written once.
  verts.reserve(keepV + rv * placements.size());
  idx.reserve(keepI + ri * placements.size());
  const Vertex* src = rock.vertices().data();
  const std::uint32_t* srcIdx = rock.indices().data();
  auto base = static_cast<std::uint32_t>(keepV);
  for (const glm::mat4& m : placements) {
    const glm::mat3 m3(m);
    // Uniform scale: the normal matrix is the rotation, m3 divided by the scale.
    const float s = glm::length(m3[0]);
    const bool uniform = s > 1e-12f && std::fabs(glm::length(m3[1]) - s) < 1e-4f * s &&
                         std::fabs(glm::length(m3[2]) - s) < 1e-4f * s;
    const glm::mat3 normalMat = uniform ? m3 * (1.0f / s)
                                        : (std::fabs(glm::determinant(m3)) > 1e-12f ? glm::transpose(glm::inverse(m3)) : m3);
    const glm::vec3 t(m[3]);
    for (std::size_t k = 0; k < rv; ++k) {
      const Vertex& in = src[k];
      glm::vec3 n = normalMat * in.normal;
      if (!uniform) {
        const float len = glm::length(n);
        n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
      }
      verts.push_back({m3 * in.position + t, n, in.uv, in.color});
    }
    for (std::size_t k = 0; k < ri; ++k) idx.push_back(base + srcIdx[k]);
    base += static_cast<std::uint32_t>(rv);
  }
  out->MarkChanged();
  if (coarse) {
    float scale = 0;
    for (const glm::mat4& m : placements) {
      const glm::mat3 m3(m);
      scale = std::max({scale, glm::length(m3[0]), glm::length(m3[1]), glm::length(m3[2])});
    }
    const float threshold = engine::gfx::MergedLodPixels(rock.lodPixels(), rock.boundsRadius() * scale, out->boundsRadius());
    // Pieces merged before may have been larger: keep the larger threshold.
    out->SetLod(std::move(coarse), std::max(threshold, coarseBefore));
  }
  return out;
}
