#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <typeinfo>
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

// Any object passed by a message, with its type so a handler of another type is not fed garbage.
struct ObjectArg {
  std::shared_ptr<void> ptr;
  const std::type_info* type = nullptr;

  ObjectArg() = default;
  template <class T>
  ObjectArg(std::shared_ptr<T> p) : ptr(std::move(p)), type(&typeid(T)) {}
  // A non-owning object (a component, a long-lived service).
  template <class T>
  static ObjectArg Borrow(T* raw) {
    ObjectArg a;
    a.ptr = std::shared_ptr<void>(std::shared_ptr<void>{}, static_cast<void*>(raw));
    a.type = &typeid(T);
    return a;
  }
};

// The one optional argument of a named message.
using MessageArg = std::variant<std::monostate, int, float, bool, glm::vec3, Color, Node*, ObjectArg>;

// Message names are interned once; handlers compare small integers.
using MessageId = std::uint32_t;
MessageId InternMessage(std::string_view name);
std::string_view MessageName(MessageId id);

namespace detail {
void LogArgMismatch(std::string_view messageName);

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
  using element = T;
};

// Converts the message argument to a handler's parameter type; false when it does not fit.
template <class T>
bool ArgAs(const MessageArg& arg, T& out) {
  if constexpr (std::is_same_v<T, MessageArg>) {
    out = arg;
    return true;
  } else if constexpr (IsSharedPtr<T>::value) {
    using E = typename IsSharedPtr<T>::element;
    if (auto p = std::get_if<ObjectArg>(&arg); p && p->type && *p->type == typeid(E)) {
      out = std::static_pointer_cast<E>(p->ptr);
      return true;
    }
    return false;
  } else if constexpr (std::is_pointer_v<T> && !std::is_same_v<T, Node*>) {
    using E = std::remove_pointer_t<T>;
    if (auto p = std::get_if<ObjectArg>(&arg); p && p->type && *p->type == typeid(std::remove_cv_t<E>)) {
      out = static_cast<T>(p->ptr.get());
      return true;
    }
    return false;
  } else {
    if (auto p = std::get_if<T>(&arg)) {
      out = *p;
      return true;
    }
    if constexpr (std::is_same_v<T, float>) {
      if (auto p = std::get_if<int>(&arg)) {
        out = static_cast<float>(*p);
        return true;
      }
    }
    return false;
  }
}
}  // namespace detail

}  // namespace engine
