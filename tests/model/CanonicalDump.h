#pragma once
// The canonical dump of a record graph in the reference tool's form (class name, members in
// stream order, floats as their bit pattern, lists as their elements), so that a file read here
// can be compared with the dump the reference BinaryFormatter printed for it.
#include <cstdio>
#include <cstring>
#include <regex>
#include <string>

#include "model/AnyRecord.h"

namespace canon {

class Dumper {
 public:
  std::string out;
  std::string ind;

  void Record(const AnyRecord& r) {
    switch (r.cls) {
#define KORVALE_X(name)                                                              \
  case RecordClass::name:                                                            \
    Object("GameDefine." #name, *static_cast<const GameDefine::name*>(r.ptr.get())); \
    break;
      KORVALE_RECORD_CLASSES(KORVALE_X)
#undef KORVALE_X
      default: out += "null";
    }
  }
  template <class T>
  void Object(const char* cls, const T& r) {
    out += cls;
    out += " {";
    RecordFields::Visit(*this, r);
    out += "\n" + ind + "}";
  }
  template <class F>
  void operator()(const char* name, const F& v) {
    out += "\n" + ind + "  " + name + ": ";
    const std::string saved = ind;
    ind += "  ";
    Value(v);
    ind = saved;
  }

 private:
  void Value(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08x()", bits);
    out += buf;
  }
  void Value(std::int32_t v) { out += std::to_string(v); }
  void Value(std::uint64_t v) { out += std::to_string(v); }
  void Value(bool v) { out += v ? "true" : "false"; }
  void Value(GameDefine::PlanetType v) { out += std::to_string(static_cast<int>(v)); }
  void Value(GameDefine::Direction v) { out += std::to_string(static_cast<int>(v)); }
  void Value(const GameDefine::Axis& v) { Object("GameDefine.Axis", v); }
  void Value(const GameDefine::PlanetColor& v) { Object("GameDefine.PlanetColor", v); }
  void Value(const std::optional<std::string>& v) {
    if (!v) { out += "null"; return; }
    out += '"';
    for (char c : *v) {
      if (c == '\\' || c == '"') out += '\\';
      out += c;
    }
    out += '"';
  }
  template <class T>
  void Value(const std::shared_ptr<T>& v) {
    if (v) Record(AnyRecord::Of(v));
    else out += "null";
  }
  template <class E>
  void Value(const std::vector<E>& v) {
    out += "[";
    const std::string saved = ind;
    for (std::size_t i = 0; i < v.size(); ++i) {
      out += "\n" + saved + "  ";
      ind = saved + "  ";
      if constexpr (std::is_same_v<E, bool>) Value(static_cast<bool>(v[i]));
      else Value(v[i]);
    }
    ind = saved;
    out += v.empty() ? "]" : "\n" + saved + "]";
  }
  template <class E>
  void Value(const std::optional<std::vector<E>>& v) {
    if (v) Value(*v);
    else out += "null";
  }
};

inline std::string Dump(const AnyRecord& r) {
  Dumper d;
  d.Record(r);
  return d.out + "\n";
}

// The reference dump with the decimal forms of floats dropped (their bit patterns stay).
inline std::string StripFloatDecimals(const std::string& s) {
  static const std::regex f("([0-9a-f]{8})\\([^)\\n]*\\)");
  return std::regex_replace(s, f, "$1()");
}

}  // namespace canon
