/*
 * Keeps properties in a flat list searched by integer id: the property setters write through
 * Upsert, which raises version_, and the getters read through Find and fall back to a default. The
 * shader pointer is looked up on first use and kept until SetShader. For grouping draws, LookKey
 * gives a quick hash and SameLook an exact comparison; both leave out "_Sun", which Sun reads on
 * its own.
 */
#include "engine/gfx/Material.h"

#include <functional>
#include <string>

#include "engine/gfx/Shader.h"
#include "engine/gfx/ShaderLibrary.h"

namespace engine::gfx {

Material::Material(std::string shaderName) : shaderName_(std::move(shaderName)) {
  ShaderLibrary::ApplyDefaults(*this);
}

// Only the cached pointer is dropped: properties stay as they are and defaults are not applied
// again. The version bump also makes LookKey rehash, since the name is part of its cached hash.
void Material::SetShader(std::string name) {
  shaderName_ = std::move(name);
  resolved_ = false;
  ++version_;
}

Shader* Material::shader() const {
  // A separate flag, not a null test, so that a name that resolves to nullptr is looked up once
  // and not on every call.
  if (!resolved_) {
    shader_ = ShaderLibrary::Get(shaderName_);
    resolved_ = true;
  }
  return shader_;
}

namespace {
int SunId() {
  static const int id = PropertyToId("_Sun");
  return id;
}
// Textures compare by pointer and numbers exactly, so equal pictures in two Texture objects count
// as different.
bool SameProperty(const Material::Property& a, const Material::Property& b) {
  return a.id == b.id && a.kind == b.kind && a.value == b.value && a.texture == b.texture && a.st == b.st;
}
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}
}  // namespace

bool Material::SameLook(const Material& o) const {
  if (this == &o) return true;
  if (shader() != o.shader() || blend != o.blend || cull != o.cull || depthWrite != o.depthWrite ||
      depthTest != o.depthTest || renderQueue != o.renderQueue)
    return false;
  // Same properties in the same order, "_Sun" aside.
  std::size_t i = 0, j = 0;
  // With [_Sun, A] against [A], the first pass skips to A on both sides and the second finds both
  // lists used up: equal. With [A] against [A, B] only one list is used up: different.
  for (;;) {
    while (i < props_.size() && props_[i].id == SunId()) ++i;
    while (j < o.props_.size() && o.props_[j].id == SunId()) ++j;
    if (i == props_.size() || j == o.props_.size()) return i == props_.size() && j == o.props_.size();
    if (!SameProperty(props_[i], o.props_[j])) return false;
    ++i;
    ++j;
  }
}

std::uint64_t Material::LookKey() const {
  // lookVersion_ starts at ~0u and version_ at 0, so the first call computes the hash.
  if (lookVersion_ != version_) {
    std::uint64_t h = std::hash<std::string>()(shaderName_);
    for (const Property& p : props_) {
      if (p.id == SunId()) continue;
      h = Mix(h, static_cast<std::uint64_t>(p.id) << 8 | static_cast<std::uint64_t>(p.kind));
      // The shift keeps a value and an st component that are equal, such as 1 and 1, from
      // cancelling to zero.
      for (int k = 0; k < 4; ++k) h = Mix(h, std::hash<float>()(p.value[k]) ^ std::hash<float>()(p.st[k]) << 1);
      h = Mix(h, std::hash<const void*>()(p.texture.get()));
    }
    lookHash_ = h;
    lookVersion_ = version_;
  }
  std::uint64_t h = lookHash_;
  // These public fields can be assigned without a version bump, so they are mixed in on every
  // call, outside the cache. Additive, no culling, no depth write, depth test on packs to 2 + 16 +
  // 0 + 512 = 530.
  h = Mix(h, static_cast<std::uint64_t>(blend) | static_cast<std::uint64_t>(cull) << 4 |
                 static_cast<std::uint64_t>(depthWrite) << 8 | static_cast<std::uint64_t>(depthTest) << 9);
  return Mix(h, static_cast<std::uint64_t>(renderQueue));
}

glm::vec4 Material::Sun(const glm::vec4& fallback) const {
  const Property* p = Find(SunId());
  return p && p->kind != Kind::Texture ? p->value : fallback;
}

void Material::MakeTransparent(BlendMode mode, int queue) {
  blend = mode;
  depthWrite = false;
  renderQueue = queue;
  ++version_;
}

Material::Property* Material::Find(int id) {
  for (auto& p : props_)
    if (p.id == id) return &p;
  return nullptr;
}

const Material::Property* Material::Find(int id) const {
  for (const auto& p : props_)
    if (p.id == id) return &p;
  return nullptr;
}

// The reference, like a pointer from Find, holds only until the next new property, because
// push_back may move the list. The version rises even when the caller then writes the same value.
Material::Property& Material::Upsert(int id, Kind kind) {
  ++version_;
  if (Property* p = Find(id)) {
    // A texture property stays one when a number is written to it; Float and Vector replace each
    // other freely.
    if (kind == Kind::Texture || p->kind != Kind::Texture) p->kind = kind;
    return *p;
  }
  props_.push_back(Property{id, kind, glm::vec4(0.0f), nullptr, glm::vec4(1, 1, 0, 0)});
  return props_.back();
}

void Material::SetFloat(std::string_view name, float v) { Upsert(PropertyToId(name), Kind::Float).value = glm::vec4(v, 0, 0, 0); }

float Material::GetFloat(std::string_view name) const {
  const Property* p = Find(PropertyToId(name));
  return p ? p->value.x : 0.0f;
}

void Material::SetColor(std::string_view name, const Color& c) { Upsert(PropertyToId(name), Kind::Vector).value = c.vec(); }

void Material::SetColor(const Color& c) {
  static const int id = PropertyToId("_Color");
  Upsert(id, Kind::Vector).value = c.vec();
}

Color Material::GetColor(std::string_view name) const {
  const Property* p = Find(PropertyToId(name));
  return p ? Color::From(p->value) : Color(0, 0, 0, 0);
}

void Material::SetVector(std::string_view name, const glm::vec4& v) { Upsert(PropertyToId(name), Kind::Vector).value = v; }

glm::vec4 Material::GetVector(std::string_view name) const {
  const Property* p = Find(PropertyToId(name));
  return p ? p->value : glm::vec4(0.0f);
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> t) {
  Upsert(PropertyToId(name), Kind::Texture).texture = std::move(t);
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
  const Property* p = Find(PropertyToId(name));
  return p ? p->texture : nullptr;
}

// Scale or offset may be set before the texture: Upsert then creates the property with a null
// texture, and a later SetTexture leaves st alone.
void Material::SetTextureScale(std::string_view name, const glm::vec2& s) {
  Property& p = Upsert(PropertyToId(name), Kind::Texture);
  p.st.x = s.x;
  p.st.y = s.y;
}

glm::vec2 Material::GetTextureScale(std::string_view name) const {
  const Property* p = Find(PropertyToId(name));
  return p ? glm::vec2(p->st.x, p->st.y) : glm::vec2(1, 1);
}

void Material::SetTextureOffset(std::string_view name, const glm::vec2& o) {
  Property& p = Upsert(PropertyToId(name), Kind::Texture);
  p.st.z = o.x;
  p.st.w = o.y;
}

void Material::SetTexture(int id, std::shared_ptr<Texture> t, const glm::vec2& scale, const glm::vec2& offset) {
  Property& p = Upsert(id, Kind::Texture);
  p.texture = std::move(t);
  p.st = glm::vec4(scale, offset);
}

glm::vec2 Material::GetTextureOffset(std::string_view name) const {
  const Property* p = Find(PropertyToId(name));
  return p ? glm::vec2(p->st.z, p->st.w) : glm::vec2(0, 0);
}

bool Material::HasProperty(std::string_view name) const { return Find(PropertyToId(name)) != nullptr; }

}  // namespace engine::gfx
