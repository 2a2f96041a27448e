#pragma once
#include <memory>
#include <string_view>
#include <type_traits>

#include "model/RecordFields.h"
#include "model/Records.h"

// The record classes that can stand as objects in a stream.
enum class RecordClass : unsigned char {
#define KORVALE_X(name) name,
  KORVALE_RECORD_CLASSES(KORVALE_X)
#undef KORVALE_X
  None
};

// A record of any class, as read from a stream (for instance its root).
struct AnyRecord {
  RecordClass cls = RecordClass::None;
  std::shared_ptr<void> ptr;

  // "GameDefine.SunDetail" and so on; empty for None.
  static std::string_view ClassName(RecordClass cls);
  static RecordClass FromClassName(std::string_view name);

  template <class T>
  static constexpr RecordClass ClassOf() {
#define KORVALE_X(name) \
  if constexpr (std::is_same_v<T, GameDefine::name>) return RecordClass::name;
    KORVALE_RECORD_CLASSES(KORVALE_X)
#undef KORVALE_X
    return RecordClass::None;
  }

  // Whether a record of class cls is a T (the same class or one derived from it).
  template <class T>
  static bool Is(RecordClass cls) {
    switch (cls) {
#define KORVALE_X(name) \
  case RecordClass::name: return std::is_base_of_v<T, GameDefine::name>;
      KORVALE_RECORD_CLASSES(KORVALE_X)
#undef KORVALE_X
      default: return false;
    }
  }

  // The record as a T, or null when it is of another class.
  template <class T>
  std::shared_ptr<T> As() const {
    switch (cls) {
#define KORVALE_X(name)                                                              \
  case RecordClass::name:                                                            \
    if constexpr (std::is_base_of_v<T, GameDefine::name>)                            \
      return std::shared_ptr<T>(std::static_pointer_cast<GameDefine::name>(ptr));    \
    else                                                                             \
      return nullptr;
      KORVALE_RECORD_CLASSES(KORVALE_X)
#undef KORVALE_X
      default: return nullptr;
    }
  }

  // The class a body record really has (a PlanetDetail may be any concrete body).
  static RecordClass DynamicClass(const GameDefine::BasicPlanetDetail& p);

  // Wraps a record under its actual class; ptr points at the most-derived object.
  template <class T>
  static AnyRecord Of(std::shared_ptr<T> p) {
    if (!p) return {};
    if constexpr (std::is_base_of_v<GameDefine::BasicPlanetDetail, T>) {
      void* whole = dynamic_cast<void*>(const_cast<std::remove_const_t<T>*>(p.get()));
      return {DynamicClass(*p), std::shared_ptr<void>(p, whole)};
    } else {
      return {ClassOf<T>(), std::shared_ptr<void>(p, const_cast<std::remove_const_t<T>*>(p.get()))};
    }
  }
};
