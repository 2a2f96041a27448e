#include "model/AnyRecord.h"

#include <typeinfo>

RecordClass AnyRecord::DynamicClass(const GameDefine::BasicPlanetDetail& p) {
  using namespace GameDefine;
  const std::type_info& t = typeid(p);
  // Each class has one type_info in the program: addresses settle it without comparing names
  // (the writer asks for every body it writes).
#define KORVALE_BODIES(X) \
  X(SunDetail) X(GasPlanetDetail) X(RockPlanetDetail) X(InitialPlanetDetail) X(NeutronDetail) X(BlackHoleDetail) \
  X(SubPlanetDetail) X(PlanetDetail)
#define KORVALE_X(name) \
  if (&t == &typeid(name)) return RecordClass::name;
  KORVALE_BODIES(KORVALE_X)
#undef KORVALE_X
  // A type_info of another copy (a shared library of its own) compares by name.
#define KORVALE_X(name) \
  if (t == typeid(name)) return RecordClass::name;
  KORVALE_BODIES(KORVALE_X)
#undef KORVALE_X
#undef KORVALE_BODIES
  return RecordClass::None;  // a class of its own, unknown to the stream format
}

std::string_view AnyRecord::ClassName(RecordClass cls) {
  switch (cls) {
#define KORVALE_X(name) \
  case RecordClass::name: return "GameDefine." #name;
    KORVALE_RECORD_CLASSES(KORVALE_X)
#undef KORVALE_X
    default: return {};
  }
}

RecordClass AnyRecord::FromClassName(std::string_view name) {
  constexpr std::string_view prefix = "GameDefine.";
  if (name.substr(0, prefix.size()) != prefix) return RecordClass::None;
  name.remove_prefix(prefix.size());
#define KORVALE_X(n) \
  if (name == #n) return RecordClass::n;
  KORVALE_RECORD_CLASSES(KORVALE_X)
#undef KORVALE_X
  return RecordClass::None;
}
