/*
 * Turns a graph of records into one MS-NRBF byte stream. Class descriptions are built once per
 * process; each write then works through a queue that starts with the root. Writing a record puts
 * its plain values in place and, for records, lists and flag arrays it refers to, writes an id and
 * queues the target, so the queue order is also the stream order. Ids, the queue and the output
 * buffer belong to one write at a time per thread. The queue holds bare addresses, so the graph
 * must stay alive and unchanged until the write returns.
 */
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
// The root and the library take the first two object ids, which is why nextId_ starts at 3.
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;

// Record type bytes fixed by the MS-NRBF format; a reader picks its parsing by them, so the values
// can't be renumbered.
enum Record : std::uint8_t {
  kClassWithId = 1, kSystemClassWithMembersAndTypes = 4, kClassWithMembersAndTypes = 5,
  kObjectString = 6, kBinaryArray = 7, kMemberReference = 9, kObjectNull = 10, kMessageEnd = 11,
  kLibrary = 12, kArraySinglePrimitive = 15,
};
// How a member is typed in a class description. The type decides what follows in
// MetaBuilder::infos: a primitive code for kPrimitive and kPrimitiveArray, a class name for
// kSystemClass, a name and library id for kClass, nothing for kString.
enum Bin : std::uint8_t { kPrimitive = 0, kString = 1, kSystemClass = 3, kClass = 4, kPrimitiveArray = 7 };
enum Prim : std::uint8_t { kBoolean = 1, kInt32 = 8, kSingle = 11, kUInt64 = 16 };

// A growing byte buffer. Hot writers take Room(n), write through a local cursor (stores through
// a byte pointer would make the compiler reload a member cursor after each one) and Commit it.
class Buffer {
 public:
  explicit Buffer(std::size_t capacity = 4096) { Reserve(capacity); }
  // Returns the write position with at least n bytes behind it but does not advance it: two calls
  // without a Commit between them give the same place. A call may move the store, so cursors taken
  // earlier are then invalid.
  [[gnu::always_inline]] std::uint8_t* Room(std::size_t n) {
    if (static_cast<std::size_t>(end_ - cur_) < n) [[unlikely]] Reserve(n);
    return cur_;
  }
  [[gnu::always_inline]] void Commit(std::uint8_t* p) { cur_ = p; }
  std::uint8_t* Grow(std::size_t n) {
    std::uint8_t* p = Room(n);
    cur_ += n;
    return p;
  }
  void U8(std::uint8_t v) { *Grow(1) = v; }
  // Copies the host's byte order, here and in Put32; the format is little-endian, so the host must
  // be too.
  void I32(std::int32_t v) { std::memcpy(Grow(4), &v, 4); }
  void Raw(const void* p, std::size_t n) {
    // An empty vector may hand over a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (n) std::memcpy(Grow(n), p, n);
  }
  void Text(std::string_view s) { Commit(PutText(Room(s.size() + 5), s)); }
  // A length-prefixed text at p, which has room for its bytes and five more.
  [[gnu::always_inline]] static std::uint8_t* PutText(std::uint8_t* p, std::string_view s) {
    // Seven bits go into each byte, lowest first, with the top bit set while more follow. A length
    // of 300 becomes AC 02: 300 & 0x7F is 0x2C, plus 0x80, then 300 >> 7 is 2. A 32-bit length
    // needs at most five bytes.
    auto n = static_cast<std::uint32_t>(s.size());
    while (n >= 0x80) {
      *p++ = static_cast<std::uint8_t>(n | 0x80);
      n >>= 7;
    }
    *p++ = static_cast<std::uint8_t>(n);
    if (!s.empty()) std::memcpy(p, s.data(), s.size());
    return p + s.size();
  }
  std::size_t size() const { return static_cast<std::size_t>(cur_ - data_.data()); }
  std::size_t capacity() const { return data_.size(); }
  const std::uint8_t* data() const { return data_.data(); }
  // The bytes written. A big stream's store is handed over instead of copied, and the next
  // Clear makes a store as large (a save is written again and again at about the same size); a
  // small one is copied out of a store that stays.
  std::vector<std::uint8_t> Take() {
    const std::size_t n = size();
    if (n < kHandOver) return std::vector<std::uint8_t>(data(), data() + n);
    // Cuts off the unused tail so the vector's size is the stream's length; its capacity is
    // unchanged by this. A capacity beyond twice the length plus 64 KiB is then given back:
    // 100,000 bytes in a store of 300,000 exceed the limit of 265,536 and are shrunk.
    data_.resize(n);
    if (data_.capacity() > 2 * n + kHandOver) data_.shrink_to_fit();
    std::vector<std::uint8_t> out = std::move(data_);
    data_ = {};
    // The store has left with the result, so the cursors must not keep pointing into it. With both
    // null, size() is 0 and the next Room makes a new store.
    cur_ = end_ = nullptr;
    // The cap of 4 MiB keeps one huge stream from making the next write start with an equally huge
    // store.
    hint_ = std::min<std::size_t>(n, 4 << 20);
    return out;
  }
  void Clear() {
    // The store is empty only after a hand-over; otherwise it is reused as it is, and end_ still
    // fits because its size has not changed.
    if (data_.empty()) Reserve(hint_);
    cur_ = data_.data();
  }

 private:
  [[gnu::noinline]] void Reserve(std::size_t n) {
    // Taken before the resize, since size() measures from the current store and the resize may
    // move it.
    const std::size_t used = size();
    // At least doubles, so repeated small writes stay cheap, and covers a single large request.
    // With 8000 of 8192 bytes used and 500 wanted, the choice is between 16384 and 12596, so
    // 16384.
    data_.resize(std::max(2 * data_.size(), used + n + 4096));
    cur_ = data_.data() + used;
    end_ = data_.data() + data_.size();
  }
  std::vector<std::uint8_t> data_;
  std::uint8_t* cur_ = nullptr;
  std::uint8_t* end_ = nullptr;
  static constexpr std::size_t kHandOver = 64 * 1024;
  std::size_t hint_ = 4096;
};

[[gnu::always_inline]] inline std::uint8_t* Put8(std::uint8_t* p, std::uint8_t v) {
  *p = v;
  return p + 1;
}
[[gnu::always_inline]] inline std::uint8_t* Put32(std::uint8_t* p, std::int32_t v) {
  std::memcpy(p, &v, 4);
  return p + 4;
}
// A record type byte and the object id after it.
[[gnu::always_inline]] inline std::uint8_t* PutTagged(std::uint8_t* p, std::uint8_t type, std::int32_t id) {
  *p = type;
  std::memcpy(p + 1, &id, 4);
  return p + 5;
}

// Classes as written: every record class, the value records, the enumerations and the lists.
enum class Wire : std::uint8_t {
// The order matters: Metas sets the room of the entries from PlanetType to the end by position and
// tells enumerations from lists by comparing with Direction. New lists belong after Direction, and
// Count stays last because it sizes the tables.
#define KORVALE_X(name) name,
  KORVALE_RECORD_CLASSES(KORVALE_X)
#undef KORVALE_X
  Axis, PlanetColor, PlanetType, Direction,
  ListPlanet, ListSubPlanet, ListRing, ListBelt, ListOrbit, ListInitial, ListInt,
  Count
};

// The general template has no body, so a list of an element class without a specialization does
// not build. A new list class also needs its entry in Wire, a row in Metas and cases in Emit and
// Size; those two switches have a silent default, so the build does not ask for them.
template <class T> constexpr Wire ListOf();
template <> constexpr Wire ListOf<PlanetDetail>() { return Wire::ListPlanet; }
template <> constexpr Wire ListOf<SubPlanetDetail>() { return Wire::ListSubPlanet; }
template <> constexpr Wire ListOf<RingDetail>() { return Wire::ListRing; }
template <> constexpr Wire ListOf<AsteroidBeltDetail>() { return Wire::ListBelt; }
template <> constexpr Wire ListOf<OrbitParamenter>() { return Wire::ListOrbit; }
template <> constexpr Wire ListOf<InitialPlanetDetail>() { return Wire::ListInitial; }

template <class T>
std::string ListName() {
  // The element class is spelled with its library inside the list's name, because a system class
  // description carries no library id of its own.
  return "System.Collections.Generic.List`1[[" + std::string(AnyRecord::ClassName(AnyRecord::ClassOf<T>())) +
         ", " + std::string(RecordWriter::kLibraryName) + "]]";
}

// The class description written after the object id the first time a class occurs.
struct Meta {
  // Set for the lists: they are described with the system record type and without a library id.
  bool system = false;
  // Everything from the class name to the end of the description, ready to copy after the object
  // id, which differs for each write.
  std::string blob;
  // The most bytes an object of the class takes once its description was written, texts
  // and first descriptions of nested classes aside (those make room of their own).
  std::size_t room = 0;
};

// Adds up Meta::room over a record's members.
struct RoomCounter {
  // These counts must match what Emitter::Members writes for the same types, or a record runs past
  // the room it asked for. A record with a float, a bool, a PlanetType and a text counts 9 + 4 + 1
  // + 13 + 5 = 32.
  std::size_t bytes = 9;  // the class record header that refers to the description
  void operator()(const char*, const float&) { bytes += 4; }
  void operator()(const char*, const std::int32_t&) { bytes += 4; }
  void operator()(const char*, const bool&) { bytes += 1; }
  void operator()(const char*, const std::uint64_t&) { bytes += 8; }
  void operator()(const char*, const GameDefine::PlanetType&) { bytes += 9 + 4; }
  void operator()(const char*, const GameDefine::Direction&) { bytes += 9 + 4; }
  // A value record is written in place with its own 9-byte header. The 12 here and the 16 below
  // are the bytes of its members and must change with them, since this visit does not go down into
  // the value.
  void operator()(const char*, const Axis&) { bytes += 9 + 12; }
  void operator()(const char*, const PlanetColor&) { bytes += 9 + 16; }
  template <class T>
  void operator()(const char*, const T&) { bytes += 5; }  // a reference, a null, or a text's id
};

struct MetaBuilder {
  // Filled together, one name and one type per member, because the format lists the names first,
  // then the types, then the extra type information. infos has no fixed step: a text member adds
  // nothing to it.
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

  // Joins the columns into the blob and leaves Meta::room at 0 for the caller to set. For
  // GameDefine.PlanetType the parts are 22 bytes of name, 4 of member count, 8 for value__, 1
  // type, 1 primitive code and 4 of library id: 40 in all.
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
  // The visitors look only at the members' types, so one default record serves both visits. The
  // values are later written through the same RecordFields::Visit, which keeps their order in step
  // with the description.
  static const T sample{};
  RecordFields::Visit(m, sample);
  RoomCounter room;
  RecordFields::Visit(room, sample);
  Meta meta = m.Finish(name, false);
  meta.room = room.bytes;
  return meta;
}

template <class T>
Meta ListMeta() {
  MetaBuilder m;
  // The three members must stay in the order in which Emit writes a list: the array reference, the
  // size, the version.
  m.Class("_items", std::string(AnyRecord::ClassName(AnyRecord::ClassOf<T>())) + "[]");
  m.Primitive("_size", kInt32);
  m.Primitive("_version", kInt32);
  return m.Finish(ListName<T>(), true);
}

const std::array<Meta, static_cast<std::size_t>(Wire::Count)>& Metas() {
  // Built on first use and then shared read-only by the writers of all threads; a local static is
  // initialized once even when several threads arrive together.
  static const auto metas = [] {
    std::array<Meta, static_cast<std::size_t>(Wire::Count)> a;
#define KORVALE_X(name) a[static_cast<std::size_t>(Wire::name)] = RecordMeta<GameDefine::name>("GameDefine." #name);
    KORVALE_RECORD_CLASSES(KORVALE_X)
#undef KORVALE_X
    a[static_cast<std::size_t>(Wire::Axis)] = RecordMeta<Axis>("GameDefine.Axis");
    a[static_cast<std::size_t>(Wire::PlanetColor)] = RecordMeta<PlanetColor>("GameDefine.PlanetColor");
    // An enumeration has no fields to visit, so its description is made by hand: one Int32 member,
    // as .NET lays out an enum.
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
    // The classes described by hand still have room 0 here. An enumeration takes its header and
    // value, 13 bytes; a list takes its header, a reference and two integers, 22 bytes.
    for (std::size_t w = static_cast<std::size_t>(Wire::PlanetType); w < a.size(); ++w)
      a[w].room = w <= static_cast<std::size_t>(Wire::Direction) ? 9 + 4 : 9 + 5 + 4 + 4;  // value__; _items, _size, _version
    return a;
  }();
  return metas;
}

// The largest Meta::room: what a cursor is promised after it made room for a text or a description.
std::size_t MaxRoom() {
  static const std::size_t room = [] {
    std::size_t r = 0;
    for (const Meta& m : Metas()) r = std::max(r, m.room);
    return r;
  }();
  return room;
}

// An object referenced and not yet written; objects go out in the order of first reference.
struct Pending {
  // Tells what ptr really is: a whole record, the vector of a list (the same one for List and for
  // its Array), or the vector of a flag array. Emit casts by it, so a wrong kind is not caught by
  // the compiler.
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
    // Keeps the table at most half full, so a probe always meets a free slot and ends. 32 entries
    // fit in 64 slots; the next call doubles the table. Growing moves the slots, so an id pointer
    // returned earlier is valid only until the next Find.
    if (2 * (used_ + 1) > slots_.size()) Grow();
    std::size_t i = Hash(p) & (slots_.size() - 1);
    for (;;) {
      Slot& s = slots_[i];
      // A slot with another stamp counts as free, whatever an earlier write left in it. Entries
      // are not removed during a write, so the first free slot proves that p is absent.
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
    // Drops the low address bits, which alignment leaves mostly equal, and takes the index from
    // higher bits of the product, where the multiplication has mixed the address.
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(p) >> 4) * 0x9E3779B97F4A7C15ull >> 20);
  }
  void Grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(std::max<std::size_t>(64, 2 * old.size()), Slot{});
    used_ = 0;
    // Only entries of the current write move over. New slots carry stamp 0, which is never
    // current, and the doubled size keeps these Find calls from growing the table again.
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

  // Clears the thread's tables at the start, so leftovers of a write that ended in an exception do
  // no harm. They are shared by every Emitter on the thread, so only one may be alive at a time.
  Emitter() : t_(Spare()), metas_(Metas().data()), maxRoom_(MaxRoom()) {
    firstId_.fill(0);
    emptyArray_.fill(0);
    t_.out.Clear();
    t_.queue.clear();
    t_.ids.Reset();
  }
  ~Emitter() {
    // Above 8 MiB for buffer, queue and id table together, all three are replaced by fresh ones. A
    // big output store was already handed over by Take and no longer counts.
    if (t_.out.capacity() + t_.queue.capacity() * sizeof(Pending) + t_.ids.bytes() > (8u << 20)) t_ = Tables{};
  }
  Emitter(const Emitter&) = delete;
  Emitter& operator=(const Emitter&) = delete;

  std::vector<std::uint8_t> Run(const AnyRecord& root) {
    // The stream header: record type 0, the root's id, header id -1 and format version 1.0. A null
    // root is no object, so its id is given as 0.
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
      // The root's address is already in the id table under id 1, so a lookup from a member that
      // points back to it yields that id and no second copy.
      queue_.push_back({Pending::Record, static_cast<std::uint8_t>(root.cls), root.ptr.get(), kRootId});
    }
    // Emit appends to the queue, so the size is read again on each pass, and the entry is copied
    // because an append may move the queue's storage.
    for (std::size_t i = 0; i < queue_.size(); ++i) {
      const Pending p = queue_[i];
      Emit(p);
    }
    out_.U8(kMessageEnd);
    return out_.Take();
  }

 private:
  // Writes one object's member values at a cursor that has room for the class's fixed part.
  struct Members {
    Emitter& e;
    // The only up-to-date write position while an object is being written. Helpers may move the
    // buffer and return a new cursor, so their result must be stored back here before the next
    // member.
    std::uint8_t* p;

    void operator()(const char*, const float& v) { std::memcpy(p, &v, 4); p += 4; }
    void operator()(const char*, const std::int32_t& v) { p = Put32(p, v); }
    void operator()(const char*, const bool& v) { p = Put8(p, v ? 1 : 0); }
    void operator()(const char*, const std::uint64_t& v) { std::memcpy(p, &v, 8); p += 8; }
    void operator()(const char*, const GameDefine::PlanetType& v) { Enum(Wire::PlanetType, static_cast<std::int32_t>(v)); }
    void operator()(const char*, const GameDefine::Direction& v) { Enum(Wire::Direction, static_cast<std::int32_t>(v)); }
    void operator()(const char*, const Axis& v) {
      // Value records go in place, not through the queue, and nothing refers to them as objects,
      // so they take ids from the negative series. The visit below continues on this same cursor.
      p = e.Header(p, Wire::Axis, e.nextNegative_--);
      RecordFields::Visit(*this, v);
    }
    void operator()(const char*, const PlanetColor& v) {
      p = e.Header(p, Wire::PlanetColor, e.nextNegative_--);
      RecordFields::Visit(*this, v);
    }
    void operator()(const char*, const std::optional<std::string>& v) {
      if (!v) { p = Put8(p, kObjectNull); return; }
      // Ten bytes beyond the text: five for the tag and id, up to five for the length. Each text
      // gets a new id and is written in full, even when an equal one came before.
      p = e.Spill(p, v->size() + 10);
      p = PutTagged(p, kObjectString, e.nextId_++);
      p = Buffer::PutText(p, *v);
    }
    template <class T>
    void operator()(const char*, const std::shared_ptr<T>& v) { p = e.Reference(p, v); }
    template <class T>
    void operator()(const char*, const std::vector<std::shared_ptr<T>>& v) { p = e.List(p, ListOf<T>(), &v); }
    template <class T>
    void operator()(const char*, const std::optional<std::vector<std::shared_ptr<T>>>& v) {
      // An absent list is written as null, while a present but empty one becomes a list object of
      // size 0, so the two stay distinct for the reader.
      if (!v) { p = Put8(p, kObjectNull); return; }
      p = e.List(p, ListOf<T>(), &*v);
    }
    void operator()(const char*, const std::vector<std::int32_t>& v) { p = e.List(p, Wire::ListInt, &v); }
    void operator()(const char*, const std::optional<std::vector<bool>>& v) {
      if (!v) { p = Put8(p, kObjectNull); return; }
      const std::int32_t id = e.nextId_++;
      // Only the reference goes here; the array itself follows later as a queued object under the
      // id just taken.
      p = PutTagged(p, kMemberReference, id);
      e.queue_.push_back({Pending::BoolArray, 0, &*v, id});
    }
    void Enum(Wire w, std::int32_t value) {
      p = e.Header(p, w, e.nextNegative_--);
      p = Put32(p, value);
    }
  };

  // Commits the cursor and makes room for n bytes more than any fixed part needs; texts and
  // class descriptions, whose size has no bound, go through here.
  [[gnu::noinline]] std::uint8_t* Spill(std::uint8_t* p, std::size_t n) {
    // Growing keeps only the committed position, so the bytes written through p have to be counted
    // first. The old p is invalid afterwards.
    out_.Commit(p);
    return out_.Room(n + maxRoom_);
  }

  // The class record header: the full description the first time, a reference to it after.
  [[gnu::always_inline]] std::uint8_t* Header(std::uint8_t* p, Wire w, std::int32_t id) {
    // 0 means not described in this stream yet; no object has id 0. Later objects take 9 bytes:
    // the type, their own id and the id of the object that carried the description.
    std::int32_t& first = firstId_[static_cast<std::size_t>(w)];
    if (first == 0) [[unlikely]] return Describe(p, w, id);
    p = PutTagged(p, kClassWithId, id);
    return Put32(p, first);
  }
  [[gnu::noinline]] std::uint8_t* Describe(std::uint8_t* p, Wire w, std::int32_t id) {
    const Meta& m = metas_[static_cast<std::size_t>(w)];
    // Later objects of the class refer to this id, which is negative when the class first occurred
    // as a value in place.
    firstId_[static_cast<std::size_t>(w)] = id;
    // Room in Meta leaves out the description, so it is reserved here. Spill adds maxRoom_ on top,
    // which leaves space for the members the caller writes next.
    p = Spill(p, m.blob.size() + 5);
    p = PutTagged(p, m.system ? kSystemClassWithMembersAndTypes : kClassWithMembersAndTypes, id);
    std::memcpy(p, m.blob.data(), m.blob.size());
    return p + m.blob.size();
  }
  template <class T>
  [[gnu::always_inline]] std::uint8_t* Reference(std::uint8_t* p, const std::shared_ptr<T>& r) {
    if (!r) return Put8(p, kObjectNull);
    RecordClass cls;
    const void* whole;
    if constexpr (std::is_polymorphic_v<T>) {
      // The member may be declared with a base class. The object's real class and the address of
      // the whole object are needed: Emit casts that address to the real class, and one object
      // reached through different bases gets one id.
      cls = AnyRecord::DynamicClass(*r);
      whole = dynamic_cast<const void*>(r.get());
    } else {
      cls = AnyRecord::ClassOf<T>();
      whole = r.get();
    }
    if (cls == RecordClass::None) return Put8(p, kObjectNull);  // a class the format has no name for
    std::int32_t id;
    if (r.use_count() == 1) {
      // Held by this member alone, so met once: the table, a cache miss per record in a big
      // graph, has nothing to find.
      id = nextId_++;
      queue_.push_back({Pending::Record, static_cast<std::uint8_t>(cls), whole, id});
    } else {
      // A record held by two members has a count of at least two at both meetings, so both come
      // through the table and agree on the id. This relies on the counts not changing during the
      // write.
      auto [known, fresh] = t_.ids.Find(whole);
      if (fresh) {
        *known = nextId_++;
        queue_.push_back({Pending::Record, static_cast<std::uint8_t>(cls), whole, *known});
      }
      id = *known;
    }
    return PutTagged(p, kMemberReference, id);
  }
  std::uint8_t* List(std::uint8_t* p, Wire w, const void* vec) {
    // A list is a member held by value in its record, so it cannot be shared and gets a new id
    // without a lookup.
    const std::int32_t id = nextId_++;
    queue_.push_back({Pending::List, static_cast<std::uint8_t>(w), vec, id});
    return PutTagged(p, kMemberReference, id);
  }

  template <class T>
  void ElementArray(const std::vector<std::shared_ptr<T>>& v, std::int32_t id) {
    const std::string_view cls = AnyRecord::ClassName(AnyRecord::ClassOf<T>());
    std::uint8_t* p = out_.Room(19 + cls.size() + 5 * v.size());
    p = PutTagged(p, kBinaryArray, id);
    p = Put8(p, 0);  // single dimension
    p = Put32(p, 1);
    p = Put32(p, static_cast<std::int32_t>(v.size()));
    p = Put8(p, kClass);
    p = Buffer::PutText(p, cls);
    p = Put32(p, kLibraryId);
    // Queues the elements' records rather than writing them, so the array is complete before its
    // first element appears. Null elements are written as null records and keep their position.
    for (const auto& e : v) p = Reference(p, e);
    out_.Commit(p);
  }

  template <class R>
  [[gnu::always_inline]] void RecordObject(const Pending& p, Wire w) {
    // Asks once for the fixed part of the whole record, so the member writers need no checks of
    // their own; texts and first descriptions ask for more through Spill.
    Members m{*this, out_.Room(metas_[static_cast<std::size_t>(w)].room)};
    m.p = Header(m.p, w, p.id);
    RecordFields::Visit(m, *static_cast<const R*>(p.ptr));
    out_.Commit(m.p);
  }

  void Emit(const Pending& p) {
    switch (p.kind) {
      case Pending::Record:
        switch (static_cast<RecordClass>(p.what)) {
#define KORVALE_X(name) \
  case RecordClass::name: RecordObject<GameDefine::name>(p, Wire::name); break;
          KORVALE_RECORD_CLASSES(KORVALE_X)
#undef KORVALE_X
          default: break;
        }
        break;
      case Pending::List: {
        const Wire w = static_cast<Wire>(p.what);
        std::uint8_t* c = Header(out_.Room(metas_[static_cast<std::size_t>(w)].room), w, p.id);
        const std::size_t size = Size(w, p.ptr);
        // Empty lists of one element class share one empty array, as .NET's lists do.
        std::int32_t& shared = emptyArray_[static_cast<std::size_t>(w)];
        // The first empty list of a class takes a new id, say 12, and queues an array of length 0;
        // the next empty one finds 12 in shared, refers to it and queues nothing. A list with
        // elements takes a new id and leaves shared alone.
        const bool fresh = size != 0 || shared == 0;
        const std::int32_t items = fresh ? nextId_++ : shared;
        if (size == 0) shared = items;
        c = PutTagged(c, kMemberReference, items);
        c = Put32(c, static_cast<std::int32_t>(size));
        c = Put32(c, 0);  // _version
        out_.Commit(c);
        // The array entry points to the same vector as the list, so the length written there
        // equals the size written here.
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
            // The integers lie in memory as the stream wants them, so they are copied as one
            // block.
            out_.Raw(v.data(), v.size() * 4);
            break;
          }
          default: break;
        }
        break;
      case Pending::BoolArray: {
        const auto& v = *static_cast<const std::vector<bool>*>(p.ptr);
        std::uint8_t* c = out_.Room(10 + v.size());
        c = PutTagged(c, kArraySinglePrimitive, p.id);
        c = Put32(c, static_cast<std::int32_t>(v.size()));
        c = Put8(c, kBoolean);
        // vector<bool> packs its values into bits, while the stream has one byte per value, so no
        // block copy is possible here.
        for (bool b : v) c = Put8(c, b ? 1 : 0);
        out_.Commit(c);
        break;
      }
    }
  }

  // The queue keeps lists as untyped addresses, so the size can be read only after a cast to the
  // exact vector type; each case must name the type that ListOf maps to that entry.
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
    // One set per thread, so writes on different threads need no lock.
    static thread_local Tables tables;
    return tables;
  }

  Tables& t_;
  // Bound through t_, which therefore has to be declared, and so initialized, before these
  // references.
  Buffer& out_ = t_.out;
  std::vector<Pending>& queue_ = t_.queue;
  const Meta* metas_;
  std::size_t maxRoom_;
  std::int32_t nextId_ = kLibraryId + 1;
  // Counts down for values written in place, which keeps them apart from the positive ids of
  // referenced objects.
  std::int32_t nextNegative_ = -1;
  // For each class, the id of the object that carried its description in this stream, or 0.
  std::array<std::int32_t, static_cast<std::size_t>(Wire::Count)> firstId_;
  // For each list class, the id of its shared empty array, or 0 until an empty list occurs.
  std::array<std::int32_t, static_cast<std::size_t>(Wire::Count)> emptyArray_;
};

}  // namespace

std::vector<std::uint8_t> RecordWriter::Write(const AnyRecord& root) { return Emitter().Run(root); }
