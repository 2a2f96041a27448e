#pragma once
#include <memory>
#include <span>

#include <glm/mat4x4.hpp>

#include "engine/gfx/Mesh.h"

// Merges many copies of one small rock mesh, each placed by a rigid transform with uniform scale,
// after an existing mesh, into a new mesh named "CombinedMess". The same result as the general
// merge, without its per-vertex inverse and normalisation: the belts and the growing seed merge
// up to 400 rocks at a time.
// When nothing else holds `existing`, its storage is taken over instead of copied.
std::shared_ptr<engine::gfx::Mesh> MergeRocks(std::shared_ptr<engine::gfx::Mesh> existing, const engine::gfx::Mesh& rock,
                                              std::span<const glm::mat4> placements);
