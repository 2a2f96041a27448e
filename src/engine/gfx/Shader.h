#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine::gfx {

// Shader property names are interned once; programs and materials compare small integers.
int PropertyToId(std::string_view name);
const std::string& PropertyName(int id);

// A linked GLSL ES 3.00 program. Attribute locations: 0 position, 1 normal, 2 uv, 3 colour.
// Every active uniform is found by its property id; samplers get fixed texture units.
class Shader {
 public:
  Shader(std::string name, std::string vertexSource, std::string fragmentSource);
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  const std::string& name() const { return name_; }
  // Compiles and links on first use in the current context; false (logged) on a compile error.
  bool Use();
  bool valid() const { return program_ != 0; }

  // Uniform location of a property (-1 when the program does not use it).
  int Location(int propertyId) const {
    return propertyId >= 0 && propertyId < static_cast<int>(locations_.size()) ? locations_[propertyId] : -1;
  }
  // Texture unit of a sampler property (-1 when not a sampler of this program).
  int TextureUnit(int propertyId) const;
  struct Sampler {
    int property;
    int unit;
    int stLocation;  // "<name>_ST": scale (xy) and offset (zw)
  };
  const std::vector<Sampler>& samplers() const { return samplers_; }

 private:
  bool Build();

  std::string name_;
  std::string vs_, fs_;
  unsigned program_ = 0;
  int generation_ = -1;
  bool failed_ = false;
  std::vector<int> locations_;
  std::vector<Sampler> samplers_;
};

}  // namespace engine::gfx
