#include "model/AnyRecord.h"

#include <typeinfo>

RecordClass AnyRecord::DynamicClass(const GameDefine::BasicPlanetDetail& p) {
  using namespace GameDefine;
  const std::type_info& t = typeid(p);
  if (t == typeid(SunDetail)) return RecordClass::SunDetail;
  if (t == typeid(GasPlanetDetail)) return RecordClass::GasPlanetDetail;
  if (t == typeid(RockPlanetDetail)) return RecordClass::RockPlanetDetail;
  if (t == typeid(InitialPlanetDetail)) return RecordClass::InitialPlanetDetail;
  if (t == typeid(NeutronDetail)) return RecordClass::NeutronDetail;
  if (t == typeid(BlackHoleDetail)) return RecordClass::BlackHoleDetail;
  if (t == typeid(SubPlanetDetail)) return RecordClass::SubPlanetDetail;
  if (t == typeid(PlanetDetail)) return RecordClass::PlanetDetail;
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
