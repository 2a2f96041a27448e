/*
 * Writes a record and all it points to as indented JSON text. Record turns the runtime class into
 * a static type, Object lets RecordFields::Visit call back operator() for each member, and the
 * Value overloads write it, returning to Record for pointers. All of them append to out and share
 * depth_, which each bracket pair must raise and lower equally. No record is remembered, so one
 * reached by two pointers is written twice, and the records must not form a cycle.
 */
#include "model/RecordJson.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/FloatChars.h"

namespace {

using namespace GameDefine;

class Json {
 public:
  std::string out;

  void Record(const AnyRecord& r) {
    switch (r.cls) {
// The cast is unchecked: cls must name the real type behind ptr.
#define KORVALE_X(name)                                                         \
  case RecordClass::name:                                                       \
    Object("GameDefine." #name, *static_cast<const GameDefine::name*>(r.ptr.get())); \
    break;
      KORVALE_RECORD_CLASSES(KORVALE_X)
#undef KORVALE_X
      default: out += "null"; break;
    }
  }

  template <class T>
  void Object(const char* cls, const T& r) {
    out += "{";
    ++depth_;
    Line();
    // Writing the class first means a member is never the first entry, so operator() can start
    // with a comma unconditionally.
    out += "\"class\": ";
    String(cls);
    RecordFields::Visit(*this, r);
    --depth_;
    Line();
    out += "}";
  }

  template <class F>
  void operator()(const char* name, const F& value) {
    out += ",";
    Line();
    String(name);
    out += ": ";
    Value(value);
  }

 private:
  void Line() {
    out += "\n";
    out.append(static_cast<std::size_t>(depth_) * 2, ' ');
  }
  void String(std::string_view s) {
    out += '"';
    std::size_t plain = 0;  // start of the run of characters that need no escape
    for (std::size_t i = 0; i < s.size(); ++i) {
      const auto c = static_cast<unsigned char>(s[i]);
      // Bytes from 0x80 up pass unchanged, which keeps UTF-8 whole; as signed chars they would be
      // negative and fall below 0x20.
      if (c >= 0x20 && c != '"' && c != '\\') continue;
      out.append(s.substr(plain, i - plain));
      plain = i + 1;
      switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        }
      }
    }
    out.append(s.substr(plain));
    out += '"';
  }
  void Value(float v) {
    // JSON has no infinities or NaN: those go as text.
    if (std::isnan(v)) { out += "\"NaN\""; return; }
    if (std::isinf(v)) { out += v > 0 ? "\"Infinity\"" : "\"-Infinity\""; return; }
    char buf[32];
    auto res = engine::FloatToChars(buf, buf + sizeof buf, v);
    out.append(buf, res.ptr);
  }
  void Value(std::int32_t v) { out += std::to_string(v); }
  void Value(std::uint64_t v) { out += std::to_string(v); }
  void Value(bool v) { out += v ? "true" : "false"; }
  // Enums go out as their stored numbers, so sun is written as 1.
  void Value(GameDefine::PlanetType v) { out += std::to_string(static_cast<std::int32_t>(v)); }
  void Value(GameDefine::Direction v) { out += std::to_string(static_cast<std::int32_t>(v)); }
  void Value(const Axis& v) { Object("GameDefine.Axis", v); }
  void Value(const PlanetColor& v) { Object("GameDefine.PlanetColor", v); }
  void Value(const std::optional<std::string>& v) {
    if (v) String(*v);
    else out += "null";
  }
  template <class T>
  void Value(const std::shared_ptr<T>& v) {
    if (v) Record(AnyRecord::Of(v));
    else out += "null";
  }
  template <class E>
  void Value(const std::vector<E>& v) {
    if (v.empty()) { out += "[]"; return; }
    out += "[";
    ++depth_;
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (i) out += ",";
      Line();
      // Indexing a vector<bool> may give a proxy object; the cast makes sure the bool overload is
      // chosen.
      if constexpr (std::is_same_v<E, bool>) Value(static_cast<bool>(v[i]));
      else Value(v[i]);
    }
    --depth_;
    Line();
    out += "]";
  }
  template <class E>
  void Value(const std::optional<std::vector<E>>& v) {
    // An absent list gives null and an empty one [], so the two stay distinct.
    if (v) Value(*v);
    else out += "null";
  }

  int depth_ = 0;
};

}  // namespace

std::string RecordJson::Dump(const AnyRecord& root) {
  Json j;
  j.Record(root);
  j.out += "\n";
  return j.out;
}
