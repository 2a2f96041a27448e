#include "model/RecordWriter.h"

#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <typeinfo>

namespace {

using namespace GameDefine;

constexpr std::string_view kSystemLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;

enum Record : std::uint8_t {
  kClassWithId = 1, kSystemClassWithMembersAndTypes = 4, kClassWithMembersAndTypes = 5,
  kObjectString = 6, kBinaryArray = 7, kMemberReference = 9, kObjectNull = 10, kMessageEnd = 11,
  kLibrary = 12, kArraySinglePrimitive = 15,
};
enum Bin : std::uint8_t { kPrimitive = 0, kString = 1, kSystemClass = 3, kClass = 4, kPrimitiveArray = 7 };
enum Prim : std::uint8_t { kBoolean = 1, kInt32 = 8, kSingle = 11, kUInt64 = 16 };

// A growing byte buffer; growth copies without clearing the new space first.
class Buffer {
 public:
  explicit Buffer(std::size_t capacity = 4096) { Reserve(capacity); }
  std::uint8_t* Grow(std::size_t n) {
    if (static_cast<std::size_t>(end_ - cur_) < n) Reserve(n);
    std::uint8_t* p = cur_;
    cur_ += n;
    return p;
  }
  void U8(std::uint8_t v) { *Grow(1) = v; }
  void I32(std::int32_t v) { std::memcpy(Grow(4), &v, 4); }
  void Raw(const void* p, std::size_t n) {
    if (n) std::memcpy(Grow(n), p, n);
  }
  void Text(std::string_view s) {
    auto n = static_cast<std::uint32_t>(s.size());
    do {
      std::uint8_t b = n & 0x7F;
      n >>= 7;
      if (n) b |= 0x80;
      U8(b);
    } while (n);
    Raw(s.data(), s.size());
  }
  std::size_t size() const { return static_cast<std::size_t>(cur_ - data_.get()); }
  std::size_t capacity() const { return static_cast<std::size_t>(end_ - data_.get()); }
  const std::uint8_t* data() const { return data_.get(); }
  std::vector<std::uint8_t> Take() const { return std::vector<std::uint8_t>(data(), data() + size()); }
  void Clear() { cur_ = data_.get(); }

 private:
  void Reserve(std::size_t n) {
    const std::size_t used = size();
    const std::size_t capacity = std::max(2 * static_cast<std::size_t>(end_ - data_.get()), used + n + 4096);
    std::unique_ptr<std::uint8_t[]> bigger(new std::uint8_t[capacity]);
    if (used) std::memcpy(bigger.get(), data_.get(), used);
    data_ = std::move(bigger);
    cur_ = data_.get() + used;
    end_ = data_.get() + capacity;
  }
  std::unique_ptr<std::uint8_t[]> data_;
  std::uint8_t* cur_ = nullptr;
  std::uint8_t* end_ = nullptr;
};

// Classes as written: every record class, the value records, the enumerations and the lists.
enum class Wire : std::uint8_t {
#define KORVALE_X(name) name,
  KORVALE_RECORD_CLASSES(KORVALE_X)
#undef KORVALE_X
  Axis, PlanetColor, PlanetType, Direction,
  ListPlanet, ListSubPlanet, ListRing, ListBelt, ListOrbit, ListInitial, ListInt,
  Count
};

template <class T> constexpr Wire ListOf();
template <> constexpr Wire ListOf<PlanetDetail>() { return Wire::ListPlanet; }
template <> constexpr Wire ListOf<SubPlanetDetail>() { return Wire::ListSubPlanet; }
template <> constexpr Wire ListOf<RingDetail>() { return Wire::ListRing; }
template <> constexpr Wire ListOf<AsteroidBeltDetail>() { return Wire::ListBelt; }
template <> constexpr Wire ListOf<OrbitParamenter>() { return Wire::ListOrbit; }
template <> constexpr Wire ListOf<InitialPlanetDetail>() { return Wire::ListInitial; }

template <class T>
std::string ListName() {
  return "System.Collections.Generic.List`1[[" + std::string(AnyRecord::ClassName(AnyRecord::ClassOf<T>())) +
         ", " + std::string(RecordWriter::kLibraryName) + "]]";
}

// The class description written after the object id the first time a class occurs.
struct Meta {
  bool system = false;
  std::string blob;
};

struct MetaBuilder {
  std::vector<std::string> names;
  std::vector<std::uint8_t> types;
  Buffer infos;
  void Primitive(const char* n, std::uint8_t p) { names.push_back(n); types.push_back(kPrimitive); infos.U8(p); }
  void Class(const char* n, std::string_view cls) {
    names.push_back(n); types.push_back(kClass); infos.Text(cls); infos.I32(kLibraryId);
  }
  void System(const char* n, const std::string& cls) { names.push_back(n); types.push_back(kSystemClass); infos.Text(cls); }
  void operator()(const char* n, const float&) { Primitive(n, kSingle); }
  void operator()(const char* n, const std::int32_t&) { Primitive(n, kInt32); }
  void operator()(const char* n, const bool&) { Primitive(n, kBoolean); }
  void operator()(const char* n, const std::uint64_t&) { Primitive(n, kUInt64); }
  void operator()(const char* n, const GameDefine::PlanetType&) { Class(n, "GameDefine.PlanetType"); }
  void operator()(const char* n, const GameDefine::Direction&) { Class(n, "GameDefine.Direction"); }
  void operator()(const char* n, const Axis&) { Class(n, "GameDefine.Axis"); }
  void operator()(const char* n, const PlanetColor&) { Class(n, "GameDefine.PlanetColor"); }
  void operator()(const char* n, const std::optional<std::string>&) { names.push_back(n); types.push_back(kString); }
  template <class T>
  void operator()(const char* n, const std::shared_ptr<T>&) { Class(n, AnyRecord::ClassName(AnyRecord::ClassOf<T>())); }
  template <class T>
  void operator()(const char* n, const std::vector<std::shared_ptr<T>>&) { System(n, ListName<T>()); }
  template <class T>
  void operator()(const char* n, const std::optional<std::vector<std::shared_ptr<T>>>&) { System(n, ListName<T>()); }
  void operator()(const char* n, const std::vector<std::int32_t>&) {
    System(n, "System.Collections.Generic.List`1[[System.Int32, " + std::string(kSystemLibrary) + "]]");
  }
  void operator()(const char* n, const std::optional<std::vector<bool>>&) {
    names.push_back(n); types.push_back(kPrimitiveArray); infos.U8(kBoolean);
  }

  Meta Finish(std::string_view className, bool system) {
    Buffer b;
    b.Text(className);
    b.I32(static_cast<std::int32_t>(names.size()));
    for (const auto& n : names) b.Text(n);
    b.Raw(types.data(), types.size());
    b.Raw(infos.data(), infos.size());
    if (!system) b.I32(kLibraryId);
    return {system, std::string(reinterpret_cast<const char*>(b.data()), b.size())};
  }
};

template <class T>
Meta RecordMeta(std::string_view name) {
  MetaBuilder m;
  static const T sample{};
  RecordFields::Visit(m, sample);
  return m.Finish(name, false);
}

template <class T>
Meta ListMeta() {
  MetaBuilder m;
  m.Class("_items", std::string(AnyRecord::ClassName(AnyRecord::ClassOf<T>())) + "[]");
  m.Primitive("_size", kInt32);
  m.Primitive("_version", kInt32);
  return m.Finish(ListName<T>(), true);
}

const std::array<Meta, static_cast<std::size_t>(Wire::Count)>& Metas() {
  static const auto metas = [] {
    std::array<Meta, static_cast<std::size_t>(Wire::Count)> a;
#define KORVALE_X(name) a[static_cast<std::size_t>(Wire::name)] = RecordMeta<GameDefine::name>("GameDefine." #name);
    KORVALE_RECORD_CLASSES(KORVALE_X)
#undef KORVALE_X
    a[static_cast<std::size_t>(Wire::Axis)] = RecordMeta<Axis>("GameDefine.Axis");
    a[static_cast<std::size_t>(Wire::PlanetColor)] = RecordMeta<PlanetColor>("GameDefine.PlanetColor");
    for (auto [w, name] : {std::pair{Wire::PlanetType, "GameDefine.PlanetType"}, std::pair{Wire::Direction, "GameDefine.Direction"}}) {
      MetaBuilder m;
      m.Primitive("value__", kInt32);
      a[static_cast<std::size_t>(w)] = m.Finish(name, false);
    }
    a[static_cast<std::size_t>(Wire::ListPlanet)] = ListMeta<PlanetDetail>();
    a[static_cast<std::size_t>(Wire::ListSubPlanet)] = ListMeta<SubPlanetDetail>();
    a[static_cast<std::size_t>(Wire::ListRing)] = ListMeta<RingDetail>();
    a[static_cast<std::size_t>(Wire::ListBelt)] = ListMeta<AsteroidBeltDetail>();
    a[static_cast<std::size_t>(Wire::ListOrbit)] = ListMeta<OrbitParamenter>();
    a[static_cast<std::size_t>(Wire::ListInitial)] = ListMeta<InitialPlanetDetail>();
    {
      MetaBuilder m;
      m.names.push_back("_items");
      m.types.push_back(kPrimitiveArray);
      m.infos.U8(kInt32);
      m.Primitive("_size", kInt32);
      m.Primitive("_version", kInt32);
      a[static_cast<std::size_t>(Wire::ListInt)] =
          m.Finish("System.Collections.Generic.List`1[[System.Int32, " + std::string(kSystemLibrary) + "]]", true);
    }
    return a;
  }();
  return metas;
}

// An object referenced and not yet written; objects go out in the order of first reference.
struct Pending {
  enum Kind : std::uint8_t { Record, List, Array, BoolArray } kind;
  std::uint8_t what;  // RecordClass or Wire of the list
  const void* ptr;
  std::int32_t id;
};

// Object ids of the records written so far, by address: open addressing over a power-of-two
// table whose entries belong to the current write only when they carry its stamp, so a new
// write starts without clearing the table.
class IdTable {
 public:
  // The id of p, and whether p was new (its id is then 0 until the caller sets it).
  std::pair<std::int32_t*, bool> Find(const void* p) {
    if (2 * (used_ + 1) > slots_.size()) Grow();
    std::size_t i = Hash(p) & (slots_.size() - 1);
    for (;;) {
      Slot& s = slots_[i];
      if (s.stamp != stamp_) {
        s = {p, 0, stamp_};
        ++used_;
        return {&s.id, true};
      }
      if (s.key == p) return {&s.id, false};
      i = (i + 1) & (slots_.size() - 1);
    }
  }
  void Reset() {
    used_ = 0;
    if (++stamp_ == 0) {  // the stamp wrapped: old entries could look current
      for (Slot& s : slots_) s.stamp = 0;
      stamp_ = 1;
    }
  }
  std::size_t bytes() const { return slots_.capacity() * sizeof(Slot); }

 private:
  struct Slot {
    const void* key = nullptr;
    std::int32_t id = 0;
    std::uint32_t stamp = 0;
  };
  static std::size_t Hash(const void* p) {
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(p) >> 4) * 0x9E3779B97F4A7C15ull >> 20);
  }
  void Grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(std::max<std::size_t>(64, 2 * old.size()), Slot{});
    used_ = 0;
    for (const Slot& s : old)
      if (s.stamp == stamp_) *Find(s.key).first = s.id;
  }
  std::vector<Slot> slots_;
  std::size_t used_ = 0;
  std::uint32_t stamp_ = 1;
};

class Emitter {
 public:
  // The output buffer, the queue and the id table are kept for the next write on this thread
  // (saves come often), unless a big graph grew them past a few megabytes.
  struct Tables {
    Buffer out{4096};
    std::vector<Pending> queue;
    IdTable ids;
  };

  Emitter() : t_(Spare()) {
    firstId_.fill(0);
    emptyArray_.fill(0);
    t_.out.Clear();
    t_.queue.clear();
    t_.ids.Reset();
  }
  ~Emitter() {
    if (t_.out.capacity() + t_.queue.capacity() * sizeof(Pending) + t_.ids.bytes() > (8u << 20)) t_ = Tables{};
  }
  Emitter(const Emitter&) = delete;
  Emitter& operator=(const Emitter&) = delete;

  std::vector<std::uint8_t> Run(const AnyRecord& root) {
    out_.U8(0);
    out_.I32(root.cls == RecordClass::None ? 0 : kRootId);
    out_.I32(-1);
    out_.I32(1);
    out_.I32(0);
    out_.U8(kLibrary);
    out_.I32(kLibraryId);
    out_.Text(RecordWriter::kLibraryName);
    if (root.cls == RecordClass::None) {
      out_.U8(kObjectNull);
    } else {
      *t_.ids.Find(root.ptr.get()).first = kRootId;
      queue_.push_back({Pending::Record, static_cast<std::uint8_t>(root.cls), root.ptr.get(), kRootId});
    }
    for (std::size_t i = 0; i < queue_.size(); ++i) {
      const Pending p = queue_[i];
      Emit(p);
    }
    out_.U8(kMessageEnd);
    return out_.Take();
  }

  // Member values.
  void operator()(const char*, const float& v) { out_.Raw(&v, 4); }
  void operator()(const char*, const std::int32_t& v) { out_.I32(v); }
  void operator()(const char*, const bool& v) { out_.U8(v ? 1 : 0); }
  void operator()(const char*, const std::uint64_t& v) { out_.Raw(&v, 8); }
  void operator()(const char*, const GameDefine::PlanetType& v) { Enum(Wire::PlanetType, static_cast<std::int32_t>(v)); }
  void operator()(const char*, const GameDefine::Direction& v) { Enum(Wire::Direction, static_cast<std::int32_t>(v)); }
  void operator()(const char*, const Axis& v) {
    Header(Wire::Axis, nextNegative_--);
    RecordFields::Visit(*this, v);
  }
  void operator()(const char*, const PlanetColor& v) {
    Header(Wire::PlanetColor, nextNegative_--);
    RecordFields::Visit(*this, v);
  }
  void operator()(const char*, const std::optional<std::string>& v) {
    if (!v) { out_.U8(kObjectNull); return; }
    out_.U8(kObjectString);
    out_.I32(nextId_++);
    out_.Text(*v);
  }
  template <class T>
  void operator()(const char*, const std::shared_ptr<T>& v) { Reference(v.get()); }
  template <class T>
  void operator()(const char*, const std::vector<std::shared_ptr<T>>& v) { List(ListOf<T>(), &v); }
  template <class T>
  void operator()(const char*, const std::optional<std::vector<std::shared_ptr<T>>>& v) {
    if (!v) { out_.U8(kObjectNull); return; }
    List(ListOf<T>(), &*v);
  }
  void operator()(const char*, const std::vector<std::int32_t>& v) { List(Wire::ListInt, &v); }
  void operator()(const char*, const std::optional<std::vector<bool>>& v) {
    if (!v) { out_.U8(kObjectNull); return; }
    const std::int32_t id = nextId_++;
    out_.U8(kMemberReference);
    out_.I32(id);
    queue_.push_back({Pending::BoolArray, 0, &*v, id});
  }

 private:

  // The class record header: the full description the first time, a reference to it after.
  void Header(Wire w, std::int32_t id) {
    std::int32_t& first = firstId_[static_cast<std::size_t>(w)];
    const Meta& m = Metas()[static_cast<std::size_t>(w)];
    if (first == 0) {
      first = id;
      out_.U8(m.system ? kSystemClassWithMembersAndTypes : kClassWithMembersAndTypes);
      out_.I32(id);
      out_.Raw(m.blob.data(), m.blob.size());
    } else {
      out_.U8(kClassWithId);
      out_.I32(id);
      out_.I32(first);
    }
  }
  void Enum(Wire w, std::int32_t value) {
    Header(w, nextNegative_--);
    out_.I32(value);
  }
  template <class T>
  void Reference(const T* p) {
    if (!p) { out_.U8(kObjectNull); return; }
    RecordClass cls;
    const void* whole;
    if constexpr (std::is_polymorphic_v<T>) {
      cls = AnyRecord::DynamicClass(*p);
      whole = dynamic_cast<const void*>(p);
    } else {
      cls = AnyRecord::ClassOf<T>();
      whole = p;
    }
    if (cls == RecordClass::None) { out_.U8(kObjectNull); return; }  // a class the format has no name for
    auto [id, fresh] = t_.ids.Find(whole);
    if (fresh) {
      *id = nextId_++;
      queue_.push_back({Pending::Record, static_cast<std::uint8_t>(cls), whole, *id});
    }
    out_.U8(kMemberReference);
    out_.I32(*id);
  }
  void List(Wire w, const void* vec) {
    const std::int32_t id = nextId_++;
    out_.U8(kMemberReference);
    out_.I32(id);
    queue_.push_back({Pending::List, static_cast<std::uint8_t>(w), vec, id});
  }

  template <class T>
  void ElementArray(const std::vector<std::shared_ptr<T>>& v, std::int32_t id) {
    out_.U8(kBinaryArray);
    out_.I32(id);
    out_.U8(0);  // single dimension
    out_.I32(1);
    out_.I32(static_cast<std::int32_t>(v.size()));
    out_.U8(kClass);
    out_.Text(AnyRecord::ClassName(AnyRecord::ClassOf<T>()));
    out_.I32(kLibraryId);
    for (const auto& e : v) Reference(e.get());
  }

  void Emit(const Pending& p) {
    switch (p.kind) {
      case Pending::Record:
        switch (static_cast<RecordClass>(p.what)) {
#define KORVALE_X(name)                                        \
  case RecordClass::name:                                      \
    Header(Wire::name, p.id);                                  \
    RecordFields::Visit(*this, *static_cast<const GameDefine::name*>(p.ptr)); \
    break;
          KORVALE_RECORD_CLASSES(KORVALE_X)
#undef KORVALE_X
          default: break;
        }
        break;
      case Pending::List: {
        const Wire w = static_cast<Wire>(p.what);
        Header(w, p.id);
        const std::size_t size = Size(w, p.ptr);
        // Empty lists of one element class share one empty array, as .NET's lists do.
        std::int32_t& shared = emptyArray_[static_cast<std::size_t>(w)];
        const bool fresh = size != 0 || shared == 0;
        const std::int32_t items = fresh ? nextId_++ : shared;
        if (size == 0) shared = items;
        out_.U8(kMemberReference);
        out_.I32(items);
        out_.I32(static_cast<std::int32_t>(size));
        out_.I32(0);  // _version
        if (fresh) queue_.push_back({Pending::Array, p.what, p.ptr, items});
        break;
      }
      case Pending::Array:
        switch (static_cast<Wire>(p.what)) {
          case Wire::ListPlanet: ElementArray(*static_cast<const std::vector<std::shared_ptr<PlanetDetail>>*>(p.ptr), p.id); break;
          case Wire::ListSubPlanet: ElementArray(*static_cast<const std::vector<std::shared_ptr<SubPlanetDetail>>*>(p.ptr), p.id); break;
          case Wire::ListRing: ElementArray(*static_cast<const std::vector<std::shared_ptr<RingDetail>>*>(p.ptr), p.id); break;
          case Wire::ListBelt: ElementArray(*static_cast<const std::vector<std::shared_ptr<AsteroidBeltDetail>>*>(p.ptr), p.id); break;
          case Wire::ListOrbit: ElementArray(*static_cast<const std::vector<std::shared_ptr<OrbitParamenter>>*>(p.ptr), p.id); break;
          case Wire::ListInitial: ElementArray(*static_cast<const std::vector<std::shared_ptr<InitialPlanetDetail>>*>(p.ptr), p.id); break;
          case Wire::ListInt: {
            const auto& v = *static_cast<const std::vector<std::int32_t>*>(p.ptr);
            out_.U8(kArraySinglePrimitive);
            out_.I32(p.id);
            out_.I32(static_cast<std::int32_t>(v.size()));
            out_.U8(kInt32);
            out_.Raw(v.data(), v.size() * 4);
            break;
          }
          default: break;
        }
        break;
      case Pending::BoolArray: {
        const auto& v = *static_cast<const std::vector<bool>*>(p.ptr);
        out_.U8(kArraySinglePrimitive);
        out_.I32(p.id);
        out_.I32(static_cast<std::int32_t>(v.size()));
        out_.U8(kBoolean);
        for (bool b : v) out_.U8(b ? 1 : 0);
        break;
      }
    }
  }

  static std::size_t Size(Wire w, const void* p) {
    switch (w) {
      case Wire::ListPlanet: return static_cast<const std::vector<std::shared_ptr<PlanetDetail>>*>(p)->size();
      case Wire::ListSubPlanet: return static_cast<const std::vector<std::shared_ptr<SubPlanetDetail>>*>(p)->size();
      case Wire::ListRing: return static_cast<const std::vector<std::shared_ptr<RingDetail>>*>(p)->size();
      case Wire::ListBelt: return static_cast<const std::vector<std::shared_ptr<AsteroidBeltDetail>>*>(p)->size();
      case Wire::ListOrbit: return static_cast<const std::vector<std::shared_ptr<OrbitParamenter>>*>(p)->size();
      case Wire::ListInitial: return static_cast<const std::vector<std::shared_ptr<InitialPlanetDetail>>*>(p)->size();
      case Wire::ListInt: return static_cast<const std::vector<std::int32_t>*>(p)->size();
      default: return 0;
    }
  }

  static Tables& Spare() {
    static thread_local Tables tables;
    return tables;
  }

  Tables& t_;
  Buffer& out_ = t_.out;
  std::vector<Pending>& queue_ = t_.queue;
  std::int32_t nextId_ = kLibraryId + 1;
  std::int32_t nextNegative_ = -1;
  std::array<std::int32_t, static_cast<std::size_t>(Wire::Count)> firstId_;
  std::array<std::int32_t, static_cast<std::size_t>(Wire::Count)> emptyArray_;
};

}  // namespace

std::vector<std::uint8_t> RecordWriter::Write(const AnyRecord& root) { return Emitter().Run(root); }
