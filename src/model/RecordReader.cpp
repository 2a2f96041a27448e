#include "model/RecordReader.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "model/NrbfError.h"
#include "model/NrbfReader.h"

namespace {

using namespace GameDefine;
using Graph = NrbfGraph;
using Value = Graph::Value;
using Object = Graph::Object;
using Primitive = Graph::Primitive;

constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";

// Names of the stored members of T, in order.
template <class T>
const std::vector<std::string_view>& FieldNames() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> n;
    auto c = [&n](const char* name, const auto&) { n.push_back(name); };
    static const T sample{};
    RecordFields::Visit(c, sample);
    return n;
  }();
  return names;
}

// A member name as written by other writers: "Base+name" for inherited private fields and
// "<name>k__BackingField" for properties both denote `name`.
std::string_view PlainName(std::string_view n) {
  if (auto plus = n.rfind('+'); plus != std::string_view::npos) n.remove_prefix(plus + 1);
  constexpr std::string_view backing = ">k__BackingField";
  if (n.size() > backing.size() + 1 && n.front() == '<' &&
      n.substr(n.size() - backing.size()) == backing)
    n = n.substr(1, n.size() - backing.size() - 1);
  return n;
}

enum class Known : std::uint8_t { Unresolved, Unknown, Record, Axis, Color, PlanetType, Direction, List };

struct Binding {
  Known kind = Known::Unresolved;
  RecordClass cls = RecordClass::None;
  std::vector<std::int16_t> memberOfField;  // field index -> member index, -1 when absent
  int valueMember = -1;                     // enums: "value__"
  int itemsMember = -1, sizeMember = -1;    // lists
  std::string_view listElement;             // lists: element class name
};

class Mapper {
 public:
  explicit Mapper(const Graph& g)
      : g_(g), bindings_(g.classes.size()), state_(g.objects.size(), 0), memo_(g.objects.size()),
        budget_(16 * g.bytes.size() + 65536) {}

  AnyRecord Root() {
    if (g_.nullRoot) return {};
    const std::int64_t root = g_.Find(g_.rootId);
    const Object& o = g_.objects[static_cast<std::size_t>(root)];
    if (o.kind != Object::Kind::Class) Fail(o, "root is not a record");
    const Binding& b = Bind(o.classIndex);
    if (b.kind != Known::Record) Fail(o, "root class " + Name(o) + " is not a record class");
    return MapAny(static_cast<std::uint32_t>(root), b.cls);
  }

  template <class T>
  struct FieldReader {
    Mapper& m;
    const Object& o;
    const Binding& b;
    int k = 0;
    template <class F>
    void operator()(const char* name, F& field) {
      const int member = b.memberOfField[static_cast<std::size_t>(k++)];
      if (member < 0) return;
      m.Decode(m.g_.values[o.valueBegin + static_cast<std::uint32_t>(member)], field, name, o);
    }
  };

 private:
  [[noreturn, gnu::cold, gnu::noinline]] static void Fail(const Object& o, const std::string& what) {
    throw NrbfError(o.offset, what);
  }
  [[noreturn, gnu::cold, gnu::noinline]] void WrongType(const Object& o, const char* member) const {
    Fail(o, std::string("member ") + member + " of " + Name(o) + " has the wrong type");
  }
  [[noreturn, gnu::cold, gnu::noinline]] static void InlineHere(const Object& o, const char* member) {
    Fail(o, std::string("member ") + member + " holds a value record where an object is expected");
  }
  [[noreturn, gnu::cold, gnu::noinline]] static void NotObject(const Object& o, const char* member) {
    Fail(o, std::string("member ") + member + " holds a primitive where an object is expected");
  }
  std::string Name(const Object& o) const {
    switch (o.kind) {
      case Object::Kind::Class: return "class " + std::string(g_.classes[o.classIndex].name);
      case Object::Kind::String: return "a text";
      default: return "an array";
    }
  }
  void Spend(std::size_t units, const Object& o) {
    if (units > budget_) Fail(o, "graph expands far beyond the size of the stream");
    budget_ -= units;
  }

  template <class T>
  static std::vector<std::int16_t> MemberMap(const Graph::Class& c) {
    const auto& fields = FieldNames<T>();
    std::vector<std::int16_t> map(fields.size(), -1);
    for (std::size_t m = 0; m < c.memberNames.size() && m < 0x7fff; ++m) {
      const std::string_view name = PlainName(c.memberNames[m]);
      for (std::size_t f = 0; f < fields.size(); ++f)
        if (fields[f] == name) map[f] = static_cast<std::int16_t>(m);
    }
    return map;
  }

  const Binding& Bind(std::uint32_t classIndex) {
    Binding& b = bindings_[classIndex];
    if (b.kind != Known::Unresolved) [[likely]] return b;
    return Resolve(classIndex);
  }
  [[gnu::noinline]] const Binding& Resolve(std::uint32_t classIndex) {
    Binding& b = bindings_[classIndex];
    const Graph::Class& c = g_.classes[classIndex];
    const std::string_view n = c.name;
    auto memberIndex = [&](std::string_view want) {
      for (std::size_t m = 0; m < c.memberNames.size(); ++m)
        if (PlainName(c.memberNames[m]) == want) return static_cast<int>(m);
      return -1;
    };
    b.kind = Known::Unknown;
    if (n == "GameDefine.Axis") {
      b.kind = Known::Axis;
      b.memberOfField = MemberMap<Axis>(c);
    } else if (n == "GameDefine.PlanetColor") {
      b.kind = Known::Color;
      b.memberOfField = MemberMap<PlanetColor>(c);
    } else if (n == "GameDefine.PlanetType" || n == "GameDefine.Direction") {
      b.kind = n == "GameDefine.PlanetType" ? Known::PlanetType : Known::Direction;
      b.valueMember = memberIndex("value__");
    } else if (n.substr(0, kListPrefix.size()) == kListPrefix) {
      b.kind = Known::List;
      std::string_view rest = n.substr(kListPrefix.size());
      b.listElement = rest.substr(0, std::min(rest.find(','), rest.find(']')));
      b.itemsMember = memberIndex("_items");
      b.sizeMember = memberIndex("_size");
    } else if (const RecordClass cls = AnyRecord::FromClassName(n); cls != RecordClass::None) {
      b.kind = Known::Record;
      b.cls = cls;
      switch (cls) {
#define KORVALE_X(name) \
  case RecordClass::name: b.memberOfField = MemberMap<GameDefine::name>(c); break;
        KORVALE_RECORD_CLASSES(KORVALE_X)
#undef KORVALE_X
        default: break;
      }
    }
    return b;
  }

  // The object a member value denotes, or -1 for null.
  std::int64_t Target(const Value& v, const Object& owner, const char* member) {
    switch (v.kind) {
      case Value::Kind::Null: case Value::Kind::NullRun: return -1;
      case Value::Kind::Object: return v.ref;
      case Value::Kind::Reference: return g_.Find(v.ref);  // checked by the parser
      case Value::Kind::Inline: InlineHere(owner, member);
      default: NotObject(owner, member);
    }
  }

  const Value& Primitive1(const Value& v, Primitive want, const Object& o, const char* member) {
    if (v.kind != Value::Kind::Primitive || v.primitive != want) [[unlikely]] WrongType(o, member);
    return v;
  }

  // A primitive of exactly the field's type, copied from its place in the stream.
  template <class F>
  void Copy(const Value& v, Primitive want, F& f, const char* name, const Object& o) {
    Primitive1(v, want, o, name);
    std::memcpy(&f, g_.bytes.data() + static_cast<std::uint32_t>(v.ref), sizeof(F));
  }
  void Decode(const Value& v, float& f, const char* name, const Object& o) { Copy(v, Primitive::Single, f, name, o); }
  void Decode(const Value& v, std::int32_t& f, const char* name, const Object& o) { Copy(v, Primitive::Int32, f, name, o); }
  void Decode(const Value& v, std::uint64_t& f, const char* name, const Object& o) { Copy(v, Primitive::UInt64, f, name, o); }
  void Decode(const Value& v, bool& f, const char* name, const Object& o) {
    Primitive1(v, Primitive::Boolean, o, name);
    f = g_.bytes[static_cast<std::uint32_t>(v.ref)] != 0;
  }

  // An enumeration: a nested "value__" record, or a plain integer from a writer that flattens it.
  std::int32_t EnumValue(const Value& v, Known kind, const char* name, const Object& o) {
    if (v.kind == Value::Kind::Primitive) return IntegerOf(v, name, o);
    if (v.kind == Value::Kind::Inline) {
      const Object view = InlineView(v);
      const Binding& b = Bind(view.classIndex);
      if (b.kind != kind) Fail(view, std::string("member ") + name + " holds " + Name(view) + ", not the enumeration");
      if (b.valueMember < 0) return 0;
      const Graph::Class& c = g_.classes[view.classIndex];
      const auto mi = static_cast<std::size_t>(b.valueMember);
      const std::uint32_t base = g_.inlines[static_cast<std::size_t>(v.ref)].dataOffset;
      return IntegerOf(Value(Value::Kind::Primitive, c.memberPrimitives[mi], static_cast<std::int32_t>(base + c.inlineOffset[mi])), name, view);
    }
    const std::int64_t t = Target(v, o, name);
    if (t < 0) return 0;
    const Object& e = g_.objects[static_cast<std::size_t>(t)];
    if (e.kind != Object::Kind::Class || Bind(e.classIndex).kind != kind)
      Fail(e, std::string("member ") + name + " holds " + Name(e) + ", not the enumeration");
    const Binding& b = Bind(e.classIndex);
    if (b.valueMember < 0) return 0;
    return IntegerOf(g_.values[e.valueBegin + static_cast<std::uint32_t>(b.valueMember)], name, e);
  }
  std::int32_t IntegerOf(const Value& v, const char* name, const Object& o) {
    if (v.kind == Value::Kind::Primitive) {
      const std::uint64_t bits = g_.Bits(v);
      switch (v.primitive) {
        case Primitive::Int32: case Primitive::UInt32: case Primitive::Int64: case Primitive::UInt64:
          return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
        case Primitive::Int16: return static_cast<std::int16_t>(static_cast<std::uint16_t>(bits));
        case Primitive::UInt16: case Primitive::Byte: return static_cast<std::int32_t>(bits);
        case Primitive::SByte: return static_cast<std::int8_t>(static_cast<std::uint8_t>(bits));
        default: break;
      }
    }
    Fail(o, std::string("member ") + name + " of " + Name(o) + " is not an integer");
  }
  void Decode(const Value& v, PlanetType& f, const char* name, const Object& o) {
    f = static_cast<PlanetType>(EnumValue(v, Known::PlanetType, name, o));
  }
  void Decode(const Value& v, Direction& f, const char* name, const Object& o) {
    f = static_cast<Direction>(EnumValue(v, Known::Direction, name, o));
  }

  // The members of an inline record, read in place from the stream.
  template <class S>
  struct InlineReader {
    Mapper& m;
    const Object& view;  // class and offset of the inline record, for messages
    const Graph::Class& c;
    const Binding& b;
    std::uint32_t base;
    int k = 0;
    template <class F>
    void operator()(const char* name, F& field) {
      const int member = b.memberOfField[static_cast<std::size_t>(k++)];
      if (member < 0) return;
      const auto mi = static_cast<std::size_t>(member);
      const Value v(Value::Kind::Primitive, c.memberPrimitives[mi], static_cast<std::int32_t>(base + c.inlineOffset[mi]));
      m.Decode(v, field, name, view);
    }
  };
  Object InlineView(const Value& v) const {
    const Graph::Inline& in = g_.inlines[static_cast<std::size_t>(v.ref)];
    Object view;
    view.classIndex = in.classIndex;
    view.offset = in.offset;
    return view;
  }

  template <class S>
  void DecodeStruct(const Value& v, S& f, Known kind, const char* name, const Object& o) {
    if (v.kind == Value::Kind::Inline) {
      const Object view = InlineView(v);
      if (Bind(view.classIndex).kind != kind) Fail(view, std::string("member ") + name + " of " + Name(o) + " holds " + Name(view));
      InlineReader<S> r{*this, view, g_.classes[view.classIndex], Bind(view.classIndex),
                        g_.inlines[static_cast<std::size_t>(v.ref)].dataOffset};
      RecordFields::Visit(r, f);
      return;
    }
    const std::int64_t t = Target(v, o, name);
    if (t < 0) return;
    const Object& s = g_.objects[static_cast<std::size_t>(t)];
    if (s.kind != Object::Kind::Class || Bind(s.classIndex).kind != kind)
      Fail(s, std::string("member ") + name + " of " + Name(o) + " holds " + Name(s));
    // Value records hold primitives only, so this goes no deeper.
    FieldReader<S> r{*this, s, Bind(s.classIndex)};
    RecordFields::Visit(r, f);
  }
  void Decode(const Value& v, Axis& f, const char* name, const Object& o) { DecodeStruct(v, f, Known::Axis, name, o); }
  void Decode(const Value& v, PlanetColor& f, const char* name, const Object& o) { DecodeStruct(v, f, Known::Color, name, o); }

  void Decode(const Value& v, std::optional<std::string>& f, const char* name, const Object& o) {
    const std::int64_t t = Target(v, o, name);
    if (t < 0) return;
    const Object& s = g_.objects[static_cast<std::size_t>(t)];
    if (s.kind != Object::Kind::String) Fail(s, std::string("member ") + name + " holds " + Name(s) + ", not a text");
    const std::string& text = g_.texts[s.textIndex];
    Spend(text.size(), s);
    f = text;
  }

  template <class T>
  void Decode(const Value& v, std::shared_ptr<T>& f, const char* name, const Object& o) {
    const std::int64_t t = Target(v, o, name);
    if (t < 0) return;  // keeps the constructor's record
    f = Record<T>(static_cast<std::uint32_t>(t), name);
  }

  // The list object and its element array: (list, array, size).
  struct ListParts {
    const Object* array = nullptr;
    std::uint32_t size = 0;
  };
  ListParts List(std::uint32_t index, std::string_view element, const char* name) {
    const Object& l = g_.objects[index];
    if (l.kind != Object::Kind::Class || Bind(l.classIndex).kind != Known::List ||
        Bind(l.classIndex).listElement != element)
      Fail(l, std::string("member ") + name + " holds " + Name(l) + ", not a list of " + std::string(element));
    const Binding& b = Bind(l.classIndex);
    if (b.itemsMember < 0 || b.sizeMember < 0) Fail(l, "list without _items or _size");
    const Value& sizeValue = g_.values[l.valueBegin + static_cast<std::uint32_t>(b.sizeMember)];
    const std::int32_t size = static_cast<std::int32_t>(g_.Bits(Primitive1(sizeValue, Primitive::Int32, l, "_size")));
    const std::int64_t a = Target(g_.values[l.valueBegin + static_cast<std::uint32_t>(b.itemsMember)], l, "_items");
    if (a < 0) {
      if (size != 0) Fail(l, "list of size " + std::to_string(size) + " without elements");
      return {};
    }
    const Object& arr = g_.objects[static_cast<std::size_t>(a)];
    if (arr.kind != Object::Kind::Array && arr.kind != Object::Kind::PrimitiveArray)
      Fail(arr, "list elements are " + Name(arr) + ", not an array");
    if (size < 0 || static_cast<std::uint32_t>(size) > arr.length)
      Fail(l, "list size " + std::to_string(size) + " exceeds its array of " + std::to_string(arr.length));
    return {&arr, static_cast<std::uint32_t>(size)};
  }

  template <class T>
  void RecordList(const Value& v, std::vector<std::shared_ptr<T>>& out, const char* name, const Object& o) {
    const std::int64_t t = Target(v, o, name);
    if (t < 0) return;
    constexpr RecordClass element = AnyRecord::ClassOf<T>();
    const ListParts parts = List(static_cast<std::uint32_t>(t), AnyRecord::ClassName(element), name);
    out.clear();
    if (!parts.array) return;
    const Object& arr = *parts.array;
    if (arr.kind != Object::Kind::Array) Fail(arr, "list of records over a primitive array");
    Spend(static_cast<std::size_t>(arr.valueCount) * 16, arr);
    out.reserve(std::min<std::uint32_t>(parts.size, arr.valueCount));
    std::uint32_t slot = 0;
    for (std::uint32_t i = 0; i < arr.valueCount && slot < parts.size; ++i) {
      const Value& e = g_.values[arr.valueBegin + i];
      if (e.kind == Value::Kind::NullRun) {
        slot += static_cast<std::uint32_t>(e.ref);
        continue;
      }
      ++slot;
      const std::int64_t target = Target(e, arr, name);
      // A null element inside the list's size carries nothing; live code expects records only.
      if (target < 0) continue;
      out.push_back(Record<T>(static_cast<std::uint32_t>(target), name));
    }
  }
  template <class T>
  void Decode(const Value& v, std::vector<std::shared_ptr<T>>& f, const char* name, const Object& o) {
    RecordList(v, f, name, o);
  }
  template <class T>
  void Decode(const Value& v, std::optional<std::vector<std::shared_ptr<T>>>& f, const char* name, const Object& o) {
    if (Target(v, o, name) < 0) return;
    f.emplace();
    RecordList(v, *f, name, o);
  }

  // Elements of a primitive array (or of an object array of typed primitives).
  template <class E>
  void Primitives(const Object& arr, std::uint32_t count, Primitive want, std::vector<E>& out, const char* name) {
    Spend(static_cast<std::size_t>(count) * sizeof(E) + 1, arr);
    out.assign(count, E{});
    if (arr.kind == Object::Kind::PrimitiveArray) {
      if (arr.elementPrimitive != want) Fail(arr, std::string("member ") + name + " has elements of the wrong type");
      const std::uint8_t* p = g_.bytes.data() + arr.dataOffset;
      for (std::uint32_t i = 0; i < count; ++i) {
        if constexpr (std::is_same_v<E, bool>) {
          out[i] = p[i] != 0;
        } else {
          std::memcpy(&out[i], p + i * sizeof(E), sizeof(E));
        }
      }
      return;
    }
    std::uint32_t slot = 0;
    for (std::uint32_t i = 0; i < arr.valueCount && slot < count; ++i) {
      const Value& e = g_.values[arr.valueBegin + i];
      if (e.kind == Value::Kind::NullRun) { slot += static_cast<std::uint32_t>(e.ref); continue; }
      if (e.kind == Value::Kind::Null) { ++slot; continue; }
      Primitive1(e, want, arr, name);
      if constexpr (std::is_same_v<E, bool>) out[slot] = g_.Bits(e) != 0;
      else out[slot] = static_cast<E>(static_cast<std::uint32_t>(g_.Bits(e)));
      ++slot;
    }
  }
  void Decode(const Value& v, std::vector<std::int32_t>& f, const char* name, const Object& o) {
    const std::int64_t t = Target(v, o, name);
    if (t < 0) return;
    const ListParts parts = List(static_cast<std::uint32_t>(t), "System.Int32", name);
    f.clear();
    if (parts.array) Primitives(*parts.array, parts.size, Primitive::Int32, f, name);
  }
  void Decode(const Value& v, std::optional<std::vector<bool>>& f, const char* name, const Object& o) {
    const std::int64_t t = Target(v, o, name);
    if (t < 0) return;
    const Object& arr = g_.objects[static_cast<std::size_t>(t)];
    if (arr.kind != Object::Kind::Array && arr.kind != Object::Kind::PrimitiveArray)
      Fail(arr, std::string("member ") + name + " holds " + Name(arr) + ", not an array");
    std::vector<bool> bits;
    Primitives(arr, arr.length, Primitive::Boolean, bits, name);
    f = std::move(bits);
  }

  // The record of object `index` as a T, decoded on first use and shared afterwards.
  template <class T>
  std::shared_ptr<T> Record(std::uint32_t index, const char* name) {
    const Object& o = g_.objects[index];
    if (o.kind != Object::Kind::Class) Fail(o, std::string("member ") + name + " holds " + Name(o));
    const Binding& b = Bind(o.classIndex);
    if (b.kind != Known::Record || !AnyRecord::Is<T>(b.cls))
      Fail(o, std::string("member ") + name + " holds " + Name(o) + " where " +
                  std::string(AnyRecord::ClassName(AnyRecord::ClassOf<T>())) + " is expected");
    return MapAny(index, b.cls).template As<T>();
  }

  // The memo entry: mapping never resizes memo_, so the reference stays valid.
  const AnyRecord& MapAny(std::uint32_t index, RecordClass cls) {
    if (state_[index] == 2) return memo_[index];
    const Object& o = g_.objects[index];
    if (state_[index] == 1) Fail(o, "record refers back to itself");
    state_[index] = 1;
    AnyRecord& r = memo_[index];
    switch (cls) {
#define KORVALE_X(name)                                    \
  case RecordClass::name: {                                \
    Spend(sizeof(GameDefine::name) + 32, o);               \
    auto p = std::make_shared<GameDefine::name>();         \
    FieldReader<GameDefine::name> fr{*this, o, Bind(o.classIndex)}; \
    RecordFields::Visit(fr, *p);                           \
    r = AnyRecord{RecordClass::name, std::move(p)};        \
    break;                                                 \
  }
      KORVALE_RECORD_CLASSES(KORVALE_X)
#undef KORVALE_X
      default: Fail(o, "not a record class");
    }
    state_[index] = 2;
    return r;
  }

  const Graph& g_;
  std::vector<Binding> bindings_;
  std::vector<std::uint8_t> state_;
  std::vector<AnyRecord> memo_;
  std::size_t budget_;
};

}  // namespace

AnyRecord RecordReader::Map(const NrbfGraph& graph) { return Mapper(graph).Root(); }

AnyRecord RecordReader::Read(std::span<const std::uint8_t> bytes) {
  const NrbfGraph graph = NrbfReader::Parse(bytes);
  return Map(graph);
}
