#pragma once
#include <string>
#include <utility>

#include "engine/Node.h"

// A template with the name its instances carry, so that a pooled instance finds its holder again.
struct Prefab {
  std::string name;
  engine::Template build;

  Prefab() = default;
  Prefab(std::string n, engine::Template b) : name(std::move(n)), build(std::move(b)) {}
  explicit operator bool() const { return static_cast<bool>(build); }
};
