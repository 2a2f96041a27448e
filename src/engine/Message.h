#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <string_view>
#include <variant>

#include <glm/glm.hpp>

namespace engine {

class Node;

// A colour as four floats in 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  glm::vec4 vec() const { return {r, g, b, a}; }
  static Color From(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }
  bool operator==(const Color&) const = default;
};

// Any object passed by a message: a shared pointer (to a record, a component, ...).
using ObjectArg = std::shared_ptr<void>;

// The one optional argument of a named message.
using MessageArg = std::variant<std::monostate, int, float, bool, glm::vec3, Color, Node*, ObjectArg>;

// Message names are interned once; handlers compare small integers.
using MessageId = std::uint32_t;
MessageId InternMessage(std::string_view name);
std::string_view MessageName(MessageId id);

namespace detail {
template <class A>
bool ArgAs(const MessageArg& arg, A& out) {
  using T = std::decay_t<A>;
  if (auto p = std::get_if<T>(&arg)) { out = *p; return true; }
  if constexpr (std::is_same_v<T, float>) {
    if (auto p = std::get_if<int>(&arg)) { out = static_cast<float>(*p); return true; }
  }
  if constexpr (std::is_same_v<T, int>) {
    if (auto p = std::get_if<float>(&arg)) { out = static_cast<int>(*p); return true; }
  }
  if constexpr (std::is_pointer_v<T> && !std::is_same_v<T, Node*>) {
    // A typed object pointer from an ObjectArg.
    if (auto p = std::get_if<ObjectArg>(&arg)) { out = static_cast<T>(p->get()); return true; }
  }
  if constexpr (std::is_same_v<T, std::shared_ptr<typename T::element_type>>) {
  }
  return false;
}
}  // namespace detail

}  // namespace engine
