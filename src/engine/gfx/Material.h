#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Message.h"

namespace engine::gfx {

class Shader;
class Texture;

enum class BlendMode { Opaque, Alpha, Additive };
enum class CullMode { Back, None };

// Render queues: opaque items first, then transparent ones back to front.
struct RenderQueue {
  static constexpr int kBackground = 1000;
  static constexpr int kGeometry = 2000;
  static constexpr int kTransparent = 3000;
  static constexpr int kOverlay = 4000;
};

// A shader (by name, from the ShaderLibrary) plus named properties: floats, colours / vectors and
// textures with a scale and offset. Reading a property that was never set gives the default
// (0, black, no texture, scale 1 offset 0).
class Material {
 public:
  explicit Material(std::string shaderName);
  static std::shared_ptr<Material> Create(std::string shaderName) {
    return std::make_shared<Material>(std::move(shaderName));
  }
  std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

  const std::string& shaderName() const { return shaderName_; }
  void SetShader(std::string name);
  Shader* shader() const;  // resolved through the library (nullptr if unknown)

  void SetFloat(std::string_view name, float v);
  float GetFloat(std::string_view name) const;
  void SetColor(std::string_view name, const Color& c);
  Color GetColor(std::string_view name) const;
  void SetVector(std::string_view name, const glm::vec4& v);
  glm::vec4 GetVector(std::string_view name) const;
  void SetTexture(std::string_view name, std::shared_ptr<Texture> t);
  std::shared_ptr<Texture> GetTexture(std::string_view name) const;
  void SetTextureScale(std::string_view name, const glm::vec2& s);
  glm::vec2 GetTextureScale(std::string_view name) const;
  void SetTextureOffset(std::string_view name, const glm::vec2& o);
  // Texture, scale and offset of one property at once, by id (PropertyToId): what the three
  // setters above leave, for callers that set a whole sprite each time.
  void SetTexture(int id, std::shared_ptr<Texture> t, const glm::vec2& scale, const glm::vec2& offset);
  glm::vec2 GetTextureOffset(std::string_view name) const;
  bool HasProperty(std::string_view name) const;

  // Colour "_Color" (the usual tint); set without a name lookup, tints change every frame.
  Color color() const { return GetColor("_Color"); }
  void SetColor(const Color& c);

  BlendMode blend = BlendMode::Opaque;
  CullMode cull = CullMode::Back;
  bool depthWrite = true;
  bool depthTest = true;
  int renderQueue = RenderQueue::kGeometry;
  // Transparent and overlay presets (blend, no depth write, queue).
  void MakeTransparent(BlendMode mode, int queue = RenderQueue::kTransparent);

  enum class Kind { Float, Vector, Texture };
  struct Property {
    int id;
    Kind kind;
    glm::vec4 value{0.0f};
    std::shared_ptr<Texture> texture;
    glm::vec4 st{1, 1, 0, 0};
  };
  const std::vector<Property>& properties() const { return props_; }
  // Bumped on every change, so the renderer can skip re-sending unchanged materials.
  unsigned version() const { return version_; }

  // Draws with materials that look the same (shader, states, every property but "_Sun", which
  // travels with each draw) may be drawn together. LookKey is equal for such materials.
  bool SameLook(const Material& o) const;
  std::uint64_t LookKey() const;
  // "_Sun" if set, else `fallback`.
  glm::vec4 Sun(const glm::vec4& fallback) const;

 private:
  Property* Find(int id);
  const Property* Find(int id) const;
  Property& Upsert(int id, Kind kind);

  std::string shaderName_;
  mutable Shader* shader_ = nullptr;
  mutable bool resolved_ = false;
  std::vector<Property> props_;
  unsigned version_ = 0;
  mutable std::uint64_t lookHash_ = 0;
  mutable unsigned lookVersion_ = ~0u;
};

}  // namespace engine::gfx
