#include "model/RecordReader.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/NrbfError.h"

namespace {

using namespace GameDefine;

enum RecordType : std::uint8_t {
  kHeader = 0, kClassWithId = 1, kSystemClassWithMembers = 2, kClassWithMembers = 3,
  kSystemClassWithMembersAndTypes = 4, kClassWithMembersAndTypes = 5, kObjectString = 6,
  kBinaryArray = 7, kMemberPrimitiveTyped = 8, kMemberReference = 9, kObjectNull = 10,
  kMessageEnd = 11, kLibrary = 12, kNullMultiple256 = 13, kNullMultiple = 14,
  kArraySinglePrimitive = 15, kArraySingleObject = 16, kArraySingleString = 17,
};

enum class Prim : std::uint8_t {
  None = 0, Boolean = 1, Byte = 2, Char = 3, Decimal = 5, Double = 6, Int16 = 7, Int32 = 8,
  Int64 = 9, SByte = 10, Single = 11, TimeSpan = 12, DateTime = 13, UInt16 = 14, UInt32 = 15,
  UInt64 = 16,
};
// BinaryTypeEnum of a member.
enum class Bin : std::uint8_t {
  Primitive = 0, String = 1, Object = 2, SystemClass = 3, Class = 4, ObjectArray = 5,
  StringArray = 6, PrimitiveArray = 7,
};

constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";

// Fixed size of a primitive in the stream, 0 for the variable-size ones (Char, Decimal).
int PrimitiveSize(Prim p) {
  switch (p) {
    case Prim::Boolean: case Prim::Byte: case Prim::SByte: return 1;
    case Prim::Int16: case Prim::UInt16: return 2;
    case Prim::Int32: case Prim::UInt32: case Prim::Single: return 4;
    case Prim::Int64: case Prim::UInt64: case Prim::Double: case Prim::TimeSpan: case Prim::DateTime: return 8;
    default: return 0;
  }
}
bool IsInteger(Prim p) {
  switch (p) {
    case Prim::Byte: case Prim::SByte: case Prim::Int16: case Prim::UInt16: case Prim::Int32:
    case Prim::UInt32: case Prim::Int64: case Prim::UInt64: return true;
    default: return false;
  }
}
// An integer primitive as an int32: wider ones keep their low 32 bits, narrower ones extend.
std::int32_t IntegerAt(Prim p, const std::uint8_t* b) {
  switch (p) {
    case Prim::Byte: return b[0];
    case Prim::SByte: return static_cast<std::int8_t>(b[0]);
    case Prim::Int16: { std::int16_t v; std::memcpy(&v, b, 2); return v; }
    case Prim::UInt16: { std::uint16_t v; std::memcpy(&v, b, 2); return v; }
    default: { std::uint32_t v; std::memcpy(&v, b, 4); return static_cast<std::int32_t>(v); }
  }
}

// PrimitiveTypeEnum values that carry data (4 is unused; Null and String are not primitives here).
bool ValidPrimitive(std::uint8_t v) { return v >= 1 && v <= 16 && v != 4; }

// Length of the valid UTF-8 sequence that starts with the non-ASCII byte u[i], 0 when invalid.
std::size_t Utf8Sequence(const unsigned char* u, std::size_t i, std::size_t size) {
  const unsigned char c = u[i];
  std::size_t n = 0;
  std::uint32_t cp = 0, min = 0;
  if ((c & 0xE0) == 0xC0) { n = 1; cp = c & 0x1F; min = 0x80; }
  else if ((c & 0xF0) == 0xE0) { n = 2; cp = c & 0x0F; min = 0x800; }
  else if ((c & 0xF8) == 0xF0) { n = 3; cp = c & 0x07; min = 0x10000; }
  else return 0;
  for (std::size_t k = 1; k <= n; ++k) {
    if (i + k >= size || (u[i + k] & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (u[i + k] & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n + 1;
}

// A stream text; .NET decodes invalid UTF-8 as U+FFFD, and so do we, so a resaved text matches.
// Valid text is copied as it is.
std::string Utf8Text(std::string_view s) {
  const auto* u = reinterpret_cast<const unsigned char*>(s.data());
  std::string out;
  std::size_t i = 0, copied = 0;
  while (i < s.size()) {
    if (i + 8 <= s.size()) {  // eight ASCII bytes at a time
      std::uint64_t w;
      std::memcpy(&w, u + i, 8);
      if ((w & 0x8080808080808080ull) == 0) { i += 8; continue; }
    }
    if (u[i] < 0x80) { ++i; continue; }
    if (const std::size_t n = Utf8Sequence(u, i, s.size())) { i += n; continue; }
    out.append(s.substr(copied, i - copied));
    out.append("\xEF\xBF\xBD");
    // The continuation bytes of a broken sequence go with it as one replacement.
    const unsigned char c = u[i++];
    int tail = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 0;
    while (i < s.size() && (u[i] & 0xC0) == 0x80 && tail-- > 0) ++i;
    copied = i;
  }
  if (copied == 0) return std::string(s);
  out.append(s.substr(copied));
  return out;
}

// A member name as written by other writers: "Base+name" for inherited private fields and
// "<name>k__BackingField" for properties both denote `name`.
std::string_view PlainName(std::string_view n) {
  if (auto plus = n.rfind('+'); plus != std::string_view::npos) n.remove_prefix(plus + 1);
  constexpr std::string_view backing = ">k__BackingField";
  if (n.size() > backing.size() + 1 && n.front() == '<' && n.substr(n.size() - backing.size()) == backing)
    n = n.substr(1, n.size() - backing.size() - 1);
  return n;
}

// What a member of a stream class feeds in the object being decoded.
enum class Field : std::uint8_t {
  Skip, F32, I32, U64, Bool, Integer,  // inline primitives (Integer: an enumeration's value__)
  PlanetType, Direction, Axis, Color,  // enumerations and value records: nested, or by reference
  Ref,                                 // a record, list, array or text: resolved at the end
  Items,                               // a list's _items: the id of its array
};
bool IsPrimitiveField(Field f) { return f >= Field::F32 && f <= Field::Integer; }

// How an inline member value is stored, decided once per member of a class.
// CopyRun: members that lie one after another in the record as in the stream, copied at once.
enum class Act : std::uint8_t { Skip, Copy4, Copy8, CopyRun, Bool, Integer, WrongType, NotObject, Var, Record };

Act Decide(Field f, Prim p) {
  switch (f) {
    case Field::Skip: return Act::Skip;
    case Field::F32: return p == Prim::Single ? Act::Copy4 : Act::WrongType;
    case Field::I32: return p == Prim::Int32 ? Act::Copy4 : Act::WrongType;
    case Field::U64: return p == Prim::UInt64 ? Act::Copy8 : Act::WrongType;
    case Field::Bool: return p == Prim::Boolean ? Act::Bool : Act::WrongType;
    case Field::Integer: case Field::PlanetType: case Field::Direction:
      return p == Prim::Int32 ? Act::Copy4 : IsInteger(p) ? Act::Integer : Act::WrongType;
    default: return Act::NotObject;
  }
}

class Decoder;
struct Obj;
// Stores the object a reference member denotes into the member's field (dest).
using Resolver = void (*)(Decoder&, void* dest, const Obj& target, std::string_view member);

// A stored member of a record class: its name, what it takes and where it lives in the record.
struct FieldInfo {
  std::string_view name;
  Field field;
  std::uint32_t offset;
  Resolver resolve;
  RecordClass reuse = RecordClass::None;  // a record field whose constructor makes a default
};

struct Op {
  Act act;
  Field field;
  Prim prim;          // typed primitive members
  std::uint8_t size;  // fixed size of a typed primitive member
  std::uint32_t offset;
  Resolver resolve;
  std::string_view name;
  RecordClass reuse;
  std::uint8_t span = 1;  // members this op takes (CopyRun)
};

enum class Kind : std::uint8_t { Unknown, Record, Axis, Color, PlanetType, Direction, List };

struct ClassDesc {
  std::string_view name;
  std::uint32_t opsBegin = 0, count = 0;
  Kind kind = Kind::Unknown;
  RecordClass cls = RecordClass::None;
  bool allInline = false;  // typed, and every member a fixed-size primitive
  std::uint32_t inlineBytes = 0;
  std::string_view listElement;
  RecordClass listClass = RecordClass::None;  // a list of records: its element class
  bool listOfInts = false;
  bool listComplete = false;  // has both _items and _size
  bool straight = false;      // every member copied, in one run
  bool plainList = false;     // typed _items, _size, _version: as .NET writes a list
};

struct Obj {
  enum Type : std::uint8_t { Record, List, Value, Other, Array, PrimArray, String };
  Type type = Other;
  Prim prim = Prim::None;       // PrimArray
  std::uint32_t classIndex = 0;  // Record, List, Value, Other
  std::uint32_t offset = 0;      // where the record starts
  // Record: index in records; Array: first element, element count, length;
  // PrimArray: data offset, length; String: data offset, byte length.
  std::uint32_t a = 0, b = 0, c = 0;
  void* ptr = nullptr;  // List: ListInfo; Value: Axis, PlanetColor or int32
  bool IsClass() const { return type <= Other; }
};

struct ListInfo {
  std::int32_t items = 0;  // id of the element array; 0 (never an object id) when null
  std::int32_t size = 0;
};

// A non-null element of an object array.
struct Elem {
  enum Type : std::uint8_t { Ref, Inline, Primitive };
  std::uint32_t slot;
  Type type;
  Prim prim;
  std::int32_t value;  // Ref, Inline: object id; Primitive: offset of its bytes
};

// Small trivially destructible objects (list headers, value records held by reference) on
// stable addresses, so that a record being decoded can point at them.
// The first block lies in the arena itself: a small file needs no other.
class Arena {
 public:
  Arena() = default;
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;

  template <class T>
  T* New() {
    static_assert(std::is_trivially_destructible_v<T> && alignof(T) <= 8);
    constexpr std::size_t size = (sizeof(T) + 7) & ~std::size_t{7};
    if (static_cast<std::size_t>(end_ - cur_) < size) {
      const std::size_t n = std::min<std::size_t>(64 * 1024, 2 * blockSize_);
      blocks_.emplace_back(new std::byte[n]);
      blockSize_ = n;
      cur_ = blocks_.back().get();
      end_ = cur_ + n;
    }
    T* p = new (cur_) T();
    cur_ += size;
    return p;
  }

 private:
  static constexpr std::size_t kFirst = 256;
  std::vector<std::unique_ptr<std::byte[]>> blocks_;
  alignas(8) std::byte first_[kFirst];
  std::size_t blockSize_ = kFirst;
  std::byte* cur_ = first_;
  std::byte* end_ = first_ + kFirst;
};

// The records of one read are carved out of a few blocks instead of taken from the heap one by
// one (a gallery holds thousands). A block goes back to the heap when the last record in it dies,
// so a record kept after the others are gone pins its own block only.
class RecordBlocks {
 public:
  struct Block {
    // Records alive in the block, plus kHeld while the reader may still carve from it.
    std::atomic<std::size_t> live{kHeld};
    std::size_t used = 0, size = 0;
    std::size_t carved = 0;  // counted by the reader's thread alone
    void Release(std::size_t n) {
      if (live.fetch_sub(n, std::memory_order_acq_rel) == n) {
        this->~Block();
        ::operator delete(this);
      }
    }
  };
  template <class T>
  struct Alloc {
    using value_type = T;
    Block* block;
    explicit Alloc(Block* b) : block(b) {}
    template <class U>
    Alloc(const Alloc<U>& o) : block(o.block) {}  // NOLINT: rebinding keeps the block
    T* allocate(std::size_t n) {
      const std::size_t bytes = (n * sizeof(T) + 15) & ~std::size_t{15};
      if (bytes > block->size - block->used) throw std::bad_alloc();  // Reserve made room
      T* p = reinterpret_cast<T*>(reinterpret_cast<std::byte*>(block) + block->used);
      block->used += bytes;
      ++block->carved;
      return p;
    }
    void deallocate(T*, std::size_t) { block->Release(1); }
    template <class U>
    bool operator==(const Alloc<U>& o) const { return block == o.block; }
  };

  // A small stream's records fit in a first block the heap keeps at hand (under 1 KiB).
  explicit RecordBlocks(std::size_t streamBytes) : next_(std::clamp<std::size_t>(streamBytes / 2, 256, 960)) {}
  RecordBlocks(const RecordBlocks&) = delete;
  RecordBlocks& operator=(const RecordBlocks&) = delete;
  ~RecordBlocks() { Retire(); }

  // A record of class T with its shared count, in the current block.
  template <class T, class... A>
  std::shared_ptr<T> Make(A&&... args) {
    // The shared count, its allocator and padding take less than 64 bytes besides the record.
    Reserve(sizeof(T) + 64);
    return std::allocate_shared<T>(Alloc<T>(current_), std::forward<A>(args)...);
  }

 private:
  static constexpr std::size_t kHeld = std::size_t{1} << (sizeof(std::size_t) * 8 - 2);  // above any count a block can carve
  static constexpr std::size_t kHeader = (sizeof(Block) + 15) & ~std::size_t{15};
  void Reserve(std::size_t bytes) {
    if (current_ && current_->size - current_->used >= bytes) return;
    Retire();
    const std::size_t size = std::max(next_, kHeader + bytes);
    next_ = std::min<std::size_t>(next_ * 2, 64 * 1024);
    current_ = new (::operator new(size)) Block();
    current_->size = size;
    current_->used = kHeader;
  }
  void Retire() {
    if (current_) current_->Release(kHeld - current_->carved);
    current_ = nullptr;
  }
  Block* current_ = nullptr;
  std::size_t next_;
};

// A class description met before, byte for byte, with the plan made for it; texts point into
// its own copy of the bytes.
struct CachedClass {
  std::uint8_t type;
  std::string bytes;  // from the class name to the end of the description
  std::vector<std::int32_t> libraries;
  ClassDesc desc;
  std::vector<Op> ops;
};

// The classes of this game's files are described the same way in every file: matching their
// members to the records' fields is done once per thread, not once per read.
class ClassCache {
 public:
  static ClassCache& Get() {
    static thread_local ClassCache cache;
    return cache;
  }
  // Files of one writer describe their classes in the same order: the search starts after the
  // last class found.
  const CachedClass* Find(std::uint8_t type, const std::uint8_t* at, std::size_t available) {
    const std::size_t n = entries_.size();
    for (std::size_t j = 0, i = hint_ < n ? hint_ : 0; j < n; ++j, i = i + 1 == n ? 0 : i + 1) {
      const CachedClass& k = entries_[i];
      if (k.type == type && k.bytes.size() <= available && std::memcmp(k.bytes.data(), at, k.bytes.size()) == 0) {
        hint_ = i + 1;
        return &k;
      }
    }
    return nullptr;
  }
  void Add(std::uint8_t type, const std::uint8_t* at, std::size_t size, const ClassDesc& desc, const Op* ops,
           const std::vector<std::int32_t>& libraries) {
    if (size > kMaxBytes) return;
    if (entries_.size() == kMaxEntries) entries_.clear();  // streams of other classes than ours
    CachedClass& k = entries_.emplace_back();
    k.type = type;
    k.bytes.assign(reinterpret_cast<const char*>(at), size);
    k.libraries = libraries;
    const char* from = reinterpret_cast<const char*>(at);
    auto here = [&](std::string_view v) { return v.empty() ? v : std::string_view(k.bytes.data() + (v.data() - from), v.size()); };
    k.desc = desc;
    k.desc.name = here(desc.name);
    k.desc.listElement = here(desc.listElement);
    k.ops.assign(ops, ops + desc.count);
    for (Op& op : k.ops) op.name = here(op.name);
  }

 private:
  static constexpr std::size_t kMaxEntries = 48;
  static constexpr std::size_t kMaxBytes = 4096;
  std::vector<CachedClass> entries_;
  std::size_t hint_ = 0;
};

// The decoder's working tables that a later read can reuse.
#define KORVALE_DECODER_TABLES(X) \
  X(positive) X(negative) X(classes) X(members) X(ops) X(objs) X(records) X(elems) X(refs) X(fixups) X(timers) \
  X(libraries) X(namedLibraries) X(stack)

class Decoder {
 public:
  explicit Decoder(std::span<const std::uint8_t> bytes)
      : data_(bytes.data()), size_(bytes.size()), budget_(16 * bytes.size() + 65536), pool_(bytes.size()) {
    Tables& spare = Spare();
#define KORVALE_X(name) name##_.swap(spare.name);
    KORVALE_DECODER_TABLES(KORVALE_X)
#undef KORVALE_X
  }
  // The working tables go back for the next read on this thread (a save is read on every screen
  // load), unless a big stream grew them past a few megabytes.
  ~Decoder() {
    std::size_t bytes = 0;
#define KORVALE_X(name) \
  name##_.clear();      \
  bytes += name##_.capacity() * sizeof(name##_[0]);
    KORVALE_DECODER_TABLES(KORVALE_X)
#undef KORVALE_X
    if (bytes > kKeepBytes) return;
    Tables& spare = Spare();
#define KORVALE_X(name) name##_.swap(spare.name);
    KORVALE_DECODER_TABLES(KORVALE_X)
#undef KORVALE_X
  }
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  AnyRecord Run();

  // Resolvers of reference members, one per kind of field.
  static void ResolveText(Decoder& d, void* dest, const Obj& t, std::string_view member) {
    if (t.type != Obj::String) d.Fail(t, "member " + std::string(member) + " holds " + d.Name(t) + ", not a text");
    d.Spend(t.b, t);
    *static_cast<std::optional<std::string>*>(dest) =
        Utf8Text(std::string_view(reinterpret_cast<const char*>(d.data_ + t.a), t.b));
  }
  template <class R>
  static void ResolvePtr(Decoder& d, void* dest, const Obj& t, std::string_view member) {
    auto& f = *static_cast<std::shared_ptr<R>*>(dest);
    if (t.type == Obj::Record && f && static_cast<const void*>(f.get()) == d.records_[t.a].ptr.get()) return;
    f = d.RecordAs<R>(t, member);
  }
  template <class R>
  static void ResolveList(Decoder& d, void* dest, const Obj& t, std::string_view member) {
    d.RecordList(t, *static_cast<std::vector<std::shared_ptr<R>>*>(dest), member);
  }
  template <class R>
  static void ResolveOptionalList(Decoder& d, void* dest, const Obj& t, std::string_view member) {
    auto& f = *static_cast<std::optional<std::vector<std::shared_ptr<R>>>*>(dest);
    f.emplace();
    d.RecordList(t, *f, member);
  }
  static void ResolveInts(Decoder& d, void* dest, const Obj& t, std::string_view member) {
    auto& f = *static_cast<std::vector<std::int32_t>*>(dest);
    const ListParts parts = d.List(t, RecordClass::None, member);
    f.clear();
    if (parts.array) d.Primitives(*parts.array, parts.size, Prim::Int32, f, member);
  }
  static void ResolveBools(Decoder& d, void* dest, const Obj& t, std::string_view member) {
    if (t.type != Obj::Array && t.type != Obj::PrimArray)
      d.Fail(t, "member " + std::string(member) + " holds " + d.Name(t) + ", not an array");
    std::vector<bool> bits;
    d.Primitives(t, t.type == Obj::Array ? t.c : t.b, Prim::Boolean, bits, member);
    *static_cast<std::optional<std::vector<bool>>*>(dest) = std::move(bits);
  }

  // The stored members of T in stream order, with their offsets in a T.
  template <class T>
  static const std::vector<FieldInfo>& Fields() {
    static const std::vector<FieldInfo> fields = [] {
      static const T sample{};
      std::vector<FieldInfo> out;
      TableBuilder b{reinterpret_cast<const char*>(&sample), out};
      RecordFields::Visit(b, sample);
      return out;
    }();
    return fields;
  }

 private:
  struct TableBuilder {
    const char* base;
    std::vector<FieldInfo>& out;
    void Add(const char* n, Field f, const void* p, Resolver r = nullptr, RecordClass reuse = RecordClass::None) {
      out.push_back({n, f, static_cast<std::uint32_t>(static_cast<const char*>(p) - base), r, reuse});
    }
    void operator()(const char* n, const float& f) { Add(n, Field::F32, &f); }
    void operator()(const char* n, const std::int32_t& f) { Add(n, Field::I32, &f); }
    void operator()(const char* n, const std::uint64_t& f) { Add(n, Field::U64, &f); }
    void operator()(const char* n, const bool& f) { Add(n, Field::Bool, &f); }
    void operator()(const char* n, const PlanetType& f) { Add(n, Field::PlanetType, &f); }
    void operator()(const char* n, const Direction& f) { Add(n, Field::Direction, &f); }
    void operator()(const char* n, const Axis& f) { Add(n, Field::Axis, &f); }
    void operator()(const char* n, const PlanetColor& f) { Add(n, Field::Color, &f); }
    void operator()(const char* n, const std::optional<std::string>& f) { Add(n, Field::Ref, &f, &ResolveText); }
    template <class R>
    void operator()(const char* n, const std::shared_ptr<R>& f) {
      Add(n, Field::Ref, &f, &ResolvePtr<R>, f ? AnyRecord::ClassOf<R>() : RecordClass::None);
    }
    template <class R>
    void operator()(const char* n, const std::vector<std::shared_ptr<R>>& f) { Add(n, Field::Ref, &f, &ResolveList<R>); }
    template <class R>
    void operator()(const char* n, const std::optional<std::vector<std::shared_ptr<R>>>& f) {
      Add(n, Field::Ref, &f, &ResolveOptionalList<R>);
    }
    void operator()(const char* n, const std::vector<std::int32_t>& f) { Add(n, Field::Ref, &f, &ResolveInts); }
    void operator()(const char* n, const std::optional<std::vector<bool>>& f) { Add(n, Field::Ref, &f, &ResolveBools); }
  };

  // An object whose member values or elements are being read.
  struct Frame {
    bool isArray = false;
    std::uint32_t next = 0, total = 0;
    std::uint32_t object = 0;  // index in objs_
    char* base = nullptr;      // members: where the object's fields are; null when not kept
    std::uint32_t opsBegin = 0;
    std::vector<Elem> elems;  // arrays: their non-null elements, moved to elems_ when complete
  };
  // A reference member, stored once the stream is complete.
  struct Fixup {
    std::int32_t target;
    std::uint32_t op;  // index in ops_ of the member
    void* dest;
    std::uint32_t owner;
  };
  struct ListParts {
    const Obj* array = nullptr;
    std::uint32_t size = 0;
  };

  // --- Errors -------------------------------------------------------------------------------
  [[noreturn, gnu::cold, gnu::noinline]] void FailAt(std::size_t at, const std::string& what) const {
    throw NrbfError(at, what);
  }
  [[noreturn, gnu::cold, gnu::noinline]] void Fail(const Obj& o, const std::string& what) const {
    throw NrbfError(o.offset, what);
  }
  [[noreturn, gnu::cold, gnu::noinline]] void FailEnd() const { throw NrbfError(pos_, "stream ends early"); }
  [[noreturn, gnu::cold, gnu::noinline]] void WrongType(std::uint32_t owner, std::string_view member) const {
    Fail(objs_[owner], "member " + std::string(member) + " of " + Name(objs_[owner]) + " has the wrong type");
  }
  [[noreturn, gnu::cold, gnu::noinline]] void NotObject(std::uint32_t owner, std::string_view member) const {
    Fail(objs_[owner], "member " + std::string(member) + " holds a primitive where an object is expected");
  }
  [[noreturn, gnu::cold, gnu::noinline]] void InlineHere(std::uint32_t owner, std::string_view member) const {
    Fail(objs_[owner], "member " + std::string(member) + " holds a value record where an object is expected");
  }
  [[noreturn, gnu::cold, gnu::noinline]] void NotAList(const Obj& l, RecordClass element, std::string_view member) const {
    const std::string_view name = element == RecordClass::None ? "System.Int32" : AnyRecord::ClassName(element);
    Fail(l, "member " + std::string(member) + " holds " + Name(l) + ", not a list of " + std::string(name));
  }
  std::string Name(const Obj& o) const {
    if (o.IsClass()) return "class " + std::string(classes_[o.classIndex].name);
    return o.type == Obj::String ? "a text" : "an array";
  }
  void Spend(std::size_t units, const Obj& o) {
    if (units > budget_) Fail(o, "graph expands far beyond the size of the stream");
    budget_ -= units;
  }

  // --- Bytes ------------------------------------------------------------------------------------
  std::size_t Remaining() const { return size_ - pos_; }
  [[gnu::always_inline]] void Need(std::size_t n) const {
    if (n > Remaining()) [[unlikely]] FailEnd();
  }
  [[gnu::always_inline]] std::uint8_t U8() {
    Need(1);
    return data_[pos_++];
  }
  [[gnu::always_inline]] std::int32_t I32() {
    Need(4);
    std::uint32_t v;
    std::memcpy(&v, data_ + pos_, 4);
    pos_ += 4;
    return static_cast<std::int32_t>(v);
  }
  // A count that must fit in what is left of the stream, each item taking at least `each` bytes.
  std::uint32_t Count(const char* what, std::size_t each) {
    const std::size_t at = pos_;
    const std::int32_t n = I32();
    if (n < 0) FailAt(at, std::string("negative ") + what);
    if (static_cast<std::size_t>(n) > Remaining() / each)
      FailAt(at, std::string(what) + " " + std::to_string(n) + " exceeds the remaining bytes");
    return static_cast<std::uint32_t>(n);
  }
  std::string_view Text() {
    const std::size_t at = pos_;
    std::uint32_t len = 0;
    for (int shift = 0;; shift += 7) {
      if (shift == 35) FailAt(at, "bad string length");
      const std::uint8_t b = U8();
      len |= static_cast<std::uint32_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) break;
    }
    if (len > 0x7fffffffu) FailAt(at, "bad string length");
    if (len > Remaining()) FailAt(at, "string of " + std::to_string(len) + " bytes exceeds the stream");
    std::string_view s(reinterpret_cast<const char*>(data_ + pos_), len);
    pos_ += len;
    return s;
  }
  Prim PrimitiveType() {
    const std::size_t at = pos_;
    const std::uint8_t t = U8();
    if (!ValidPrimitive(t)) FailAt(at, "bad primitive type " + std::to_string(t));
    return static_cast<Prim>(t);
  }
  // Steps over one primitive value.
  void SkipPrimitive(Prim p) {
    if (const int n = PrimitiveSize(p); n > 0) {
      Need(static_cast<std::size_t>(n));
      pos_ += static_cast<std::size_t>(n);
    } else if (p == Prim::Decimal) {
      Text();
    } else {  // Char: one UTF-8 encoded character
      Need(1);
      const std::uint8_t lead = data_[pos_];
      const std::size_t n = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 4;
      Need(n);
      pos_ += n;
    }
  }

  // --- Libraries and ids ------------------------------------------------------------------------
  bool HasLibrary(std::int32_t id) const {
    return std::find(libraries_.begin(), libraries_.end(), id) != libraries_.end() || manyLibraries_.count(id);
  }
  void Library(std::size_t at) {
    const std::int32_t id = I32();
    Text();
    if (HasLibrary(id)) FailAt(at, "library id " + std::to_string(id) + " defined twice");
    if (libraries_.size() < 8) libraries_.push_back(id);
    else manyLibraries_.insert(id);
  }
  void CheckLibrary() {
    const std::size_t at = pos_;
    const std::int32_t lib = I32();
    if (!HasLibrary(lib)) FailAt(at, "library " + std::to_string(lib) + " not defined");
    namedLibraries_.push_back(lib);
  }

  // An id's entry: the index of its object in objs_, an inline record (flag and class), a
  // forward reference that may fill a record's default in place (flag and fixup), or none.
  static constexpr std::uint32_t kNone = 0xffffffffu;
  static constexpr std::uint32_t kInlineFlag = 0x80000000u;
  static constexpr std::uint32_t kClaimFlag = 0x40000000u;
  static constexpr std::uint32_t kIndexMask = 0x3fffffffu;
  static bool IsObject(std::uint32_t e) { return (e & (kInlineFlag | kClaimFlag)) == 0; }
  static bool IsFree(std::uint32_t e) { return e == kNone || (e & (kInlineFlag | kClaimFlag)) == kClaimFlag; }
  [[gnu::always_inline]] std::uint32_t* Slot(std::int32_t id) {
    if (id > 0) {
      const auto i = static_cast<std::size_t>(id);
      return i < positive_.size() ? &positive_[i] : nullptr;
    }
    const auto i = static_cast<std::size_t>(-static_cast<std::int64_t>(id));
    return id < 0 && i < negative_.size() ? &negative_[i] : nullptr;
  }
  // The slot of an id, growing its table; null for id 0 and for ids kept in the sparse map.
  [[gnu::always_inline]] std::uint32_t* GrowSlot(std::int32_t id) {
    if (std::uint32_t* s = Slot(id)) [[likely]] return s;
    return GrowTable(id);
  }
  [[gnu::noinline]] std::uint32_t* GrowTable(std::int32_t id) {
    // Ids up to the stream's size index a table; a table that large costs no more than the stream.
    const std::size_t limit = size_ + 16;
    const std::size_t mag = id > 0 ? static_cast<std::size_t>(id) : static_cast<std::size_t>(-static_cast<std::int64_t>(id));
    if (id == 0 || mag >= limit) return nullptr;
    auto& table = id > 0 ? positive_ : negative_;
    table.resize(std::min(limit, std::max({mag + 1, table.size() * 2, size_ / 24 + 64})), kNone);
    return &table[mag];
  }
  [[gnu::always_inline]] std::uint32_t Entry(std::int32_t id) {
    if (const std::uint32_t* s = Slot(id)) [[likely]] return *s;
    return SparseEntry(id);
  }
  [[gnu::noinline]] std::uint32_t SparseEntry(std::int32_t id) {
    const auto it = sparse_.find(id);
    return it == sparse_.end() ? kNone : it->second;
  }
  // Index in objs_ of the object with this id; -1 when there is none, -2 for an inline record.
  [[gnu::always_inline]] std::int64_t Find(std::int32_t id) {
    const std::uint32_t e = Entry(id);
    if (IsFree(e)) return -1;
    return (e & kInlineFlag) ? -2 : std::int64_t{e};
  }
  // Gives an id its entry; throws when the id is taken.
  [[gnu::always_inline]] void Register(std::int32_t id, std::uint32_t entry, std::size_t at) {
    std::uint32_t* s = GrowSlot(id);
    if (s && IsFree(*s)) [[likely]] {
      *s = entry;
      return;
    }
    RegisterSlow(id, entry, at);
  }
  [[gnu::noinline]] void RegisterSlow(std::int32_t id, std::uint32_t entry, std::size_t at) {
    if (id == 0) FailAt(at, "object id 0");
    if (!IsFree(Entry(id))) FailAt(at, "object id " + std::to_string(id) + " defined twice");
    sparse_[id] = entry;
  }
  [[gnu::always_inline]] std::uint32_t NewObj(const Obj& o, std::int32_t id) {
    const auto index = static_cast<std::uint32_t>(objs_.size());
    Register(id, index, o.offset);
    objs_.push_back(o);
    return index;
  }
  // The fixup of the first reference to a yet undefined record whose field holds a fresh
  // default of that record's class, or kNone.
  std::uint32_t Claim(std::int32_t id) {
    const std::uint32_t* s = Slot(id);
    return s && *s != kNone && (*s & (kInlineFlag | kClaimFlag)) == kClaimFlag ? *s & kIndexMask : kNone;
  }

  // --- Classes ----------------------------------------------------------------------------------
  struct MemberDesc {
    std::string_view name;
    Bin type;
    Prim prim;
  };
  // Reads a class description and matches its members to the fields they feed, once.
  std::uint32_t DefineClass(std::uint8_t type) {
    const std::size_t start = pos_;
    if (const CachedClass* known = ClassCache::Get().Find(type, data_ + start, Remaining())) return Known(*known, start);
    namedLibraries_.clear();
    ClassDesc c;
    c.name = Text();
    const std::uint32_t count = Count("member count", 2);
    members_.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) members_[i] = {Text(), Bin::Object, Prim::None};
    const bool typed = type == kSystemClassWithMembersAndTypes || type == kClassWithMembersAndTypes;
    if (typed) {
      Need(count);
      for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t t = data_[pos_++];
        if (t > 7) FailAt(pos_ - 1, "bad member type " + std::to_string(t));
        members_[i].type = static_cast<Bin>(t);
      }
      for (std::uint32_t i = 0; i < count; ++i) {
        switch (members_[i].type) {
          case Bin::Primitive: case Bin::PrimitiveArray: members_[i].prim = PrimitiveType(); break;
          case Bin::SystemClass: Text(); break;
          case Bin::Class: Text(); CheckLibrary(); break;
          default: break;
        }
      }
    }
    if (type == kClassWithMembers || type == kClassWithMembersAndTypes) CheckLibrary();

    // Local statics, so that a read during another file's static initialisation finds them made.
    static const std::vector<FieldInfo> noFields;
    static const std::vector<FieldInfo> enumFields{{"value__", Field::Integer, 0, nullptr}};
    static const std::vector<FieldInfo> listFields{{"_items", Field::Items, offsetof(ListInfo, items), nullptr},
                                                   {"_size", Field::I32, offsetof(ListInfo, size), nullptr}};
    const std::vector<FieldInfo>* fields = &noFields;
    const std::string_view n = c.name;
    if (n == "GameDefine.Axis") {
      c.kind = Kind::Axis;
      fields = &Fields<Axis>();
    } else if (n == "GameDefine.PlanetColor") {
      c.kind = Kind::Color;
      fields = &Fields<PlanetColor>();
    } else if (n == "GameDefine.PlanetType" || n == "GameDefine.Direction") {
      c.kind = n == "GameDefine.PlanetType" ? Kind::PlanetType : Kind::Direction;
      fields = &enumFields;
    } else if (n.substr(0, kListPrefix.size()) == kListPrefix) {
      c.kind = Kind::List;
      const std::string_view rest = n.substr(kListPrefix.size());
      c.listElement = rest.substr(0, std::min(rest.find(','), rest.find(']')));
      c.listClass = AnyRecord::FromClassName(c.listElement);
      c.listOfInts = c.listElement == "System.Int32";
      fields = &listFields;
    } else if (const RecordClass cls = AnyRecord::FromClassName(n); cls != RecordClass::None) {
      c.kind = Kind::Record;
      c.cls = cls;
      switch (cls) {
#define KORVALE_X(name) \
  case RecordClass::name: fields = &Fields<GameDefine::name>(); break;
        KORVALE_RECORD_CLASSES(KORVALE_X)
#undef KORVALE_X
        default: break;
      }
    }

    c.opsBegin = static_cast<std::uint32_t>(ops_.size());
    c.count = count;
    c.allInline = typed && count > 0;
    bool items = false, size = false;
    for (std::uint32_t i = 0; i < count; ++i) {
      const MemberDesc& m = members_[i];
      const std::string_view plain = PlainName(m.name);
      // Streams of this game's records list the members in field order: try that place first.
      const FieldInfo* f = nullptr;
      if (i < fields->size() && (*fields)[i].name == plain) {
        f = &(*fields)[i];
      } else {
        for (const FieldInfo& x : *fields)
          if (x.name == plain) f = &x;
      }
      Op op{Act::Record, Field::Skip, m.prim, 0, 0, nullptr, plain, RecordClass::None};
      if (f) {
        op.field = f->field;
        op.offset = f->offset;
        op.resolve = f->resolve;
        op.reuse = f->reuse;
        items |= f->field == Field::Items;
        size |= c.kind == Kind::List && plain == "_size";
      }
      const int fixed = typed && m.type == Bin::Primitive ? PrimitiveSize(m.prim) : 0;
      if (typed && m.type == Bin::Primitive) op.act = fixed > 0 ? Decide(op.field, m.prim) : Act::Var;
      op.size = static_cast<std::uint8_t>(fixed);
      if (fixed == 0) c.allInline = false;
      c.inlineBytes += static_cast<std::uint32_t>(fixed);
      ops_.push_back(op);
    }
    c.listComplete = items && size;
    Coalesce(ops_.data() + c.opsBegin, count);
    if (c.kind == Kind::List && typed && count == 3) {
      const Op* o = ops_.data() + c.opsBegin;
      c.plainList = o[0].field == Field::Items && o[0].act == Act::Record && o[1].field == Field::I32 &&
                    o[1].act == Act::Copy4 && o[1].offset == offsetof(ListInfo, size) && o[2].act == Act::Skip &&
                    o[2].size == 4;
    }
    if (c.allInline) {
      const Op& first = ops_[c.opsBegin];
      c.straight = (first.act == Act::CopyRun || first.act == Act::Copy4 || first.act == Act::Copy8) && first.span == count;
    }
    classes_.push_back(c);
    ClassCache::Get().Add(type, data_ + start, pos_ - start, c, ops_.data() + c.opsBegin, namedLibraries_);
    return static_cast<std::uint32_t>(classes_.size() - 1);
  }
  // Runs of copied members that are adjacent in the record too become one copy.
  static void Coalesce(Op* ops, std::uint32_t count) {
    auto copies = [](const Op& op) { return op.act == Act::Copy4 || op.act == Act::Copy8; };
    for (std::uint32_t i = 0; i < count;) {
      std::uint32_t j = i + 1;
      if (copies(ops[i])) {
        std::uint32_t bytes = ops[i].size;
        while (j < count && j - i < 255 && copies(ops[j]) && ops[j].offset == ops[i].offset + bytes && bytes + ops[j].size <= 255)
          bytes += ops[j++].size;
        if (j - i > 1) {
          ops[i].act = Act::CopyRun;
          ops[i].size = static_cast<std::uint8_t>(bytes);
          ops[i].span = static_cast<std::uint8_t>(j - i);
        }
      }
      i = j;
    }
  }
  // A class described exactly as one matched before: its plan, with its texts in this stream.
  std::uint32_t Known(const CachedClass& k, std::size_t start) {
    for (const std::int32_t lib : k.libraries)
      if (!HasLibrary(lib)) FailAt(start, "library " + std::to_string(lib) + " not defined");
    const char* from = k.bytes.data();
    const char* to = reinterpret_cast<const char*>(data_ + start);
    auto here = [&](std::string_view v) { return v.empty() ? v : std::string_view(to + (v.data() - from), v.size()); };
    ClassDesc c = k.desc;
    c.name = here(c.name);
    c.listElement = here(c.listElement);
    c.opsBegin = static_cast<std::uint32_t>(ops_.size());
    for (Op op : k.ops) {
      op.name = here(op.name);
      ops_.push_back(op);
    }
    pos_ = start + k.bytes.size();
    classes_.push_back(c);
    return static_cast<std::uint32_t>(classes_.size() - 1);
  }

  // The id and class of a class record whose type byte was read.
  std::pair<std::int32_t, std::uint32_t> ClassHeader(std::uint8_t type, std::size_t at) {
    const std::int32_t id = I32();
    if (type != kClassWithId) return {id, DefineClass(type)};
    const std::int32_t metadataId = I32();
    const std::uint32_t e = Entry(metadataId);
    if (e != kNone && (e & (kInlineFlag | kClaimFlag)) == kInlineFlag) return {id, e & kIndexMask};
    if (!IsObject(e) || !objs_[e].IsClass())
      FailAt(at, "class metadata " + std::to_string(metadataId) + " not defined");
    return {id, objs_[e].classIndex};
  }

  // --- Objects ----------------------------------------------------------------------------------
  // A class object: a record, list, value record or unknown object, decoded by its class's plan.
  std::uint32_t ClassObject(std::int32_t id, std::uint32_t ci, std::size_t at) {
    const ClassDesc& c = classes_[ci];
    // Every member value takes at least one byte.
    if (c.count > Remaining()) FailAt(at, "class with " + std::to_string(c.count) + " members exceeds the stream");
    Obj o;
    o.classIndex = ci;
    o.offset = static_cast<std::uint32_t>(at);
    char* base = nullptr;
    switch (c.kind) {
      case Kind::Record: {
        o.type = Obj::Record;
        o.a = static_cast<std::uint32_t>(records_.size());
        const std::uint32_t claim = Claim(id);
        if (claim != kNone && ops_[fixups_[claim].op].reuse == c.cls) base = static_cast<char*>(Reuse(c.cls, fixups_[claim].dest, o));
        if (!base) base = static_cast<char*>(NewRecord(c.cls, o));
        break;
      }
      case Kind::List: {
        o.type = Obj::List;
        o.ptr = arena_.New<ListInfo>();
        base = static_cast<char*>(o.ptr);
        break;
      }
      case Kind::Axis: o.type = Obj::Value; o.ptr = arena_.New<Axis>(); base = static_cast<char*>(o.ptr); break;
      case Kind::Color: o.type = Obj::Value; o.ptr = arena_.New<PlanetColor>(); base = static_cast<char*>(o.ptr); break;
      case Kind::PlanetType: case Kind::Direction:
        o.type = Obj::Value;
        o.ptr = arena_.New<std::int32_t>();
        base = static_cast<char*>(o.ptr);
        break;
      case Kind::Unknown: o.type = Obj::Other; break;
    }
    const std::uint32_t index = NewObj(o, id);
    // A list as .NET writes it (a reference to its array, the size, the version) needs no frame.
    if (c.plainList && Remaining() >= 13 && data_[pos_] == kMemberReference) {
      auto* list = static_cast<ListInfo*>(o.ptr);
      std::memcpy(&list->items, data_ + pos_ + 1, 4);
      std::memcpy(&list->size, data_ + pos_ + 5, 4);
      pos_ += 13;
      refs_.push_back({list->items, index});
      return index;
    }
    if (c.count > 0) {
      Frame& f = PushFrame(false, index, c.count);
      f.base = base;
      f.opsBegin = c.opsBegin;
    }
    return index;
  }
  // Decodes into the fresh default record a field holds (a body's growth timer), instead of
  // making a record that would replace it; null when that default is shared already.
  void* Reuse(RecordClass cls, void* field, const Obj& o) {
    switch (cls) {
#define KORVALE_X(name)                                                       \
  case RecordClass::name: {                                                   \
    auto& p = *static_cast<std::shared_ptr<GameDefine::name>*>(field);        \
    if (p && p.use_count() != 1) return nullptr;                              \
    Spend(sizeof(GameDefine::name) + 32, o);                                  \
    if (!p) p = pool_.Make<GameDefine::name>(); /* a body made without timer */ \
    records_.push_back(AnyRecord{RecordClass::name, p});                      \
    return p.get();                                                           \
  }
      KORVALE_RECORD_CLASSES(KORVALE_X)
#undef KORVALE_X
      default: return nullptr;
    }
  }
  // A body's timer is left to the stream: one the stream does not give is made at the end.
  template <class T>
  std::shared_ptr<T> MakeRecord() {
    if constexpr (std::is_base_of_v<BasicPlanetDetail, T>) {
      auto p = pool_.Make<T>(BasicPlanetDetail::WithoutTimer{});
      timers_.push_back(&p->growtime);
      return p;
    } else {
      return pool_.Make<T>();
    }
  }
  void* NewRecord(RecordClass cls, const Obj& o) {
    switch (cls) {
#define KORVALE_X(name)                                     \
  case RecordClass::name: {                                 \
    Spend(sizeof(GameDefine::name) + 32, o);                \
    auto p = MakeRecord<GameDefine::name>();                \
    void* raw = p.get();                                    \
    records_.push_back(AnyRecord{RecordClass::name, std::move(p)}); \
    return raw;                                             \
  }
      KORVALE_RECORD_CLASSES(KORVALE_X)
#undef KORVALE_X
      default: Fail(o, "not a record class");
    }
  }

  std::uint32_t StringObject(std::int32_t id, std::size_t at) {
    Obj o;
    o.type = Obj::String;
    o.offset = static_cast<std::uint32_t>(at);
    const std::string_view s = Text();
    o.a = static_cast<std::uint32_t>(reinterpret_cast<const std::uint8_t*>(s.data()) - data_);
    o.b = static_cast<std::uint32_t>(s.size());
    return NewObj(o, id);
  }

  std::uint32_t PrimitiveArray(Obj o, std::int32_t id, std::uint32_t length, Prim p, std::size_t at) {
    o.type = Obj::PrimArray;
    o.prim = p;
    o.a = static_cast<std::uint32_t>(pos_);
    o.b = length;
    if (const int size = PrimitiveSize(p); size > 0) {
      if (static_cast<std::uint64_t>(length) * static_cast<std::uint64_t>(size) > Remaining())
        FailAt(at, "array of " + std::to_string(length) + " elements exceeds the stream");
      pos_ += static_cast<std::size_t>(length) * static_cast<std::size_t>(size);
    } else {
      // Char and Decimal elements vary in size (a byte each at least); no member takes them.
      if (length > Remaining()) FailAt(at, "array of " + std::to_string(length) + " elements exceeds the stream");
      for (std::uint32_t i = 0; i < length; ++i) SkipPrimitive(p);
    }
    return NewObj(o, id);
  }

  std::uint32_t ArrayObject(std::uint8_t type, std::size_t at, std::int32_t& id) {
    Obj o;
    o.type = Obj::Array;
    o.offset = static_cast<std::uint32_t>(at);
    id = I32();
    std::uint32_t length = 0;
    if (type == kBinaryArray) {
      const std::uint8_t shape = U8();
      const std::size_t rankAt = pos_;
      const std::int32_t rank = I32();
      // One dimension only: Single, Jagged or SingleOffset.
      if (rank != 1 || (shape != 0 && shape != 1 && shape != 3))
        FailAt(rankAt, "array shape " + std::to_string(shape) + " of rank " + std::to_string(rank) + " not supported");
      const std::size_t lenAt = pos_;
      const std::int32_t len = I32();
      if (len < 0) FailAt(lenAt, "negative array length");
      length = static_cast<std::uint32_t>(len);
      if (shape == 3) I32();  // lower bound
      const std::size_t typeAt = pos_;
      const std::uint8_t t = U8();
      if (t > 7) FailAt(typeAt, "bad element type " + std::to_string(t));
      switch (static_cast<Bin>(t)) {
        case Bin::Primitive: return PrimitiveArray(o, id, length, PrimitiveType(), at);
        case Bin::PrimitiveArray: PrimitiveType(); break;
        case Bin::SystemClass: Text(); break;
        case Bin::Class: Text(); CheckLibrary(); break;
        default: break;
      }
    } else {
      const std::size_t lenAt = pos_;
      const std::int32_t len = I32();
      if (len < 0) FailAt(lenAt, "negative array length");
      length = static_cast<std::uint32_t>(len);
      if (type == kArraySinglePrimitive) return PrimitiveArray(o, id, length, PrimitiveType(), at);
    }
    o.c = length;
    const std::uint32_t index = NewObj(o, id);
    if (length == 0) return index;
    // References and nulls, the usual elements, are read here; anything else goes on a frame.
    const std::size_t begin = elems_.size();
    std::uint32_t next = 0;
    while (next < length && Remaining() >= 5) {
      const std::uint8_t t = data_[pos_];
      std::uint32_t n = 0;
      if (t == kMemberReference) {
        std::int32_t ref;
        std::memcpy(&ref, data_ + pos_ + 1, 4);
        pos_ += 5;
        refs_.push_back({ref, index});
        elems_.push_back({next++, Elem::Ref, Prim::None, ref});
        continue;
      }
      if (t == kObjectNull) n = 1;
      else if (t == kNullMultiple256) n = data_[pos_ + 1];
      else if (t == kNullMultiple) std::memcpy(&n, data_ + pos_ + 1, 4);
      if (n == 0 || n > length - next) break;  // not a null, or a bad run: reported below
      pos_ += t == kObjectNull ? 1 : t == kNullMultiple256 ? 2 : 5;
      next += n;
    }
    if (next == length) {
      objs_[index].a = static_cast<std::uint32_t>(begin);
      objs_[index].b = static_cast<std::uint32_t>(elems_.size() - begin);
      return index;
    }
    Frame& f = PushFrame(true, index, length);
    f.next = next;
    f.elems.assign(elems_.begin() + static_cast<std::ptrdiff_t>(begin), elems_.end());
    elems_.resize(begin);
    return index;
  }

  Frame& PushFrame(bool isArray, std::uint32_t object, std::uint32_t total) {
    if (depth_ == stack_.size()) stack_.emplace_back();
    Frame& f = stack_[depth_++];
    f.isArray = isArray;
    f.next = 0;
    f.total = total;
    f.object = object;
    return f;
  }

  // A record that defines an object, met as a member value or an array element. A nested
  // record whose members are all fixed-size primitives (value records, enumerations) has no
  // object of its own: its id is kept (it cannot be referenced) and *inlineClass is set.
  // Returns the object's id.
  std::int32_t NestedRecord(std::uint8_t type, std::size_t at, std::int64_t* inlineClass) {
    switch (type) {
      case kClassWithId: case kSystemClassWithMembers: case kClassWithMembers:
      case kSystemClassWithMembersAndTypes: case kClassWithMembersAndTypes: {
        const auto [id, ci] = ClassHeader(type, at);
        const ClassDesc& c = classes_[ci];
        if (c.allInline) {
          Register(id, kInlineFlag | ci, at);
          Need(c.inlineBytes);
          *inlineClass = ci;
          return id;
        }
        ClassObject(id, ci, at);
        return id;
      }
      case kObjectString: {
        const std::int32_t id = I32();
        StringObject(id, at);
        return id;
      }
      case kBinaryArray: case kArraySinglePrimitive: case kArraySingleObject: case kArraySingleString: {
        std::int32_t id = 0;
        ArrayObject(type, at, id);
        return id;
      }
      default: FailAt(at, "unexpected record type " + std::to_string(type));
    }
  }

  // --- Member values ----------------------------------------------------------------------------
  // Runs are short multiples of 4 bytes: word moves beat a string move's start-up.
  [[gnu::always_inline]] static void CopyWords(char* to, const std::uint8_t* from, std::uint32_t n) {
    switch (n) {  // an Axis, a colour, an enumeration
      case 12: std::memcpy(to, from, 12); return;
      case 16: std::memcpy(to, from, 16); return;
      case 4: std::memcpy(to, from, 4); return;
      default: break;
    }
    for (; n >= 8; n -= 8, to += 8, from += 8) std::memcpy(to, from, 8);
    if (n) std::memcpy(to, from, 4);
  }
  // Stores a fixed-size inline value; false when the member's value is not one.
  [[gnu::always_inline]] bool Inline(const Op& op, char* base, std::uint32_t owner) {
    switch (op.act) {
      case Act::Skip: Need(op.size); pos_ += op.size; return true;
      case Act::Copy4: Need(4); std::memcpy(base + op.offset, data_ + pos_, 4); pos_ += 4; return true;
      case Act::Copy8: Need(8); std::memcpy(base + op.offset, data_ + pos_, 8); pos_ += 8; return true;
      case Act::CopyRun: Need(op.size); CopyWords(base + op.offset, data_ + pos_, op.size); pos_ += op.size; return true;
      case Act::Bool: Need(1); *reinterpret_cast<bool*>(base + op.offset) = data_[pos_] != 0; pos_ += 1; return true;
      case Act::Integer: {
        Need(op.size);
        const std::int32_t v = IntegerAt(op.prim, data_ + pos_);
        std::memcpy(base + op.offset, &v, 4);
        pos_ += op.size;
        return true;
      }
      case Act::WrongType: WrongType(owner, op.name);
      case Act::NotObject: NotObject(owner, op.name);
      default: return false;
    }
  }
  // A primitive value read at `at` for a member: stored, skipped or refused.
  void Primitive(const Op& op, char* base, std::uint32_t owner, Prim p, std::size_t at) {
    const std::size_t end = pos_;
    Op typed = op;
    typed.act = Decide(op.field, p);
    typed.prim = p;
    typed.size = static_cast<std::uint8_t>(PrimitiveSize(p));
    pos_ = at;
    if (typed.act != Act::Skip) Inline(typed, base, owner);
    pos_ = end;
  }
  // A member value that refers to the object `id` (a reference or a nested object).
  void Link(const Op& op, std::uint32_t opIndex, std::size_t d, std::int32_t id) {
    const Frame& f = stack_[d];
    switch (op.field) {
      case Field::Skip: return;
      case Field::Items: std::memcpy(f.base + op.offset, &id, 4); return;
      case Field::F32: case Field::I32: case Field::U64: case Field::Bool: case Field::Integer:
        WrongType(f.object, op.name);
      default:
        if (op.reuse != RecordClass::None)
          if (std::uint32_t* s = GrowSlot(id); s && *s == kNone) *s = kClaimFlag | static_cast<std::uint32_t>(fixups_.size());
        fixups_.push_back({id, opIndex, f.base + op.offset, f.object});
    }
  }
  static Kind KindOf(Field f) {
    switch (f) {
      case Field::Axis: return Kind::Axis;
      case Field::Color: return Kind::Color;
      case Field::PlanetType: return Kind::PlanetType;
      case Field::Direction: return Kind::Direction;
      default: return Kind::Unknown;
    }
  }
  // The usual value record (Axis, PlanetColor, an enumeration): a later one of its class, each
  // member copied as it lies. False, with nothing read, for anything else.
  [[gnu::always_inline]] bool StraightValue(const Op& op, char* base, std::size_t at) {
    if (Remaining() < 8) return false;
    std::int32_t id, meta;
    std::memcpy(&id, data_ + pos_, 4);
    std::memcpy(&meta, data_ + pos_ + 4, 4);
    const std::uint32_t e = Entry(meta);
    if (e == kNone || (e & (kInlineFlag | kClaimFlag)) != kInlineFlag) return false;
    const ClassDesc& c = classes_[e & kIndexMask];
    if (!c.straight || c.kind != KindOf(op.field) || c.inlineBytes > Remaining() - 8) return false;
    pos_ += 8;
    Register(id, e, at);
    CopyWords(base + op.offset + ops_[c.opsBegin].offset, data_ + pos_, c.inlineBytes);
    pos_ += c.inlineBytes;
    return true;
  }
  // Reads one member value written as a record; true when a nested object's frame is on top.
  bool MemberValue(std::size_t d, const Op op, std::uint32_t opIndex) {  // a copy: a nested class may move ops_
    for (;;) {
      const std::size_t at = pos_;
      const std::uint8_t type = U8();
      switch (type) {
        case kLibrary: Library(at); continue;  // the value follows
        case kMemberReference: {
          const std::int32_t id = I32();
          refs_.push_back({id, stack_[d].object});
          Link(op, opIndex, d, id);
          return false;
        }
        case kObjectNull:
          if (IsPrimitiveField(op.field)) WrongType(stack_[d].object, op.name);
          return false;
        case kMemberPrimitiveTyped: {
          const Prim p = PrimitiveType();
          const std::size_t v = pos_;
          SkipPrimitive(p);
          Primitive(op, stack_[d].base, stack_[d].object, p, v);
          return false;
        }
        case kNullMultiple256: case kNullMultiple: FailAt(at, "null run outside an array");
        case kMessageEnd: FailAt(at, "stream ends inside an object");
        default: break;
      }
      if (type == kClassWithId && KindOf(op.field) != Kind::Unknown && StraightValue(op, stack_[d].base, at)) return false;
      std::int64_t inlineClass = -1;
      const std::int32_t id = NestedRecord(type, at, &inlineClass);
      if (inlineClass >= 0) {
        const ClassDesc& c = classes_[static_cast<std::size_t>(inlineClass)];
        const std::uint32_t owner = stack_[d].object;
        if (op.field == Field::Skip) {
          pos_ += c.inlineBytes;
        } else if (KindOf(op.field) != Kind::Unknown) {
          if (KindOf(op.field) != c.kind)
            Fail(objs_[owner], "member " + std::string(op.name) + " of " + Name(objs_[owner]) + " holds class " + std::string(c.name));
          char* dest = stack_[d].base + op.offset;
          const Op* ops = ops_.data() + c.opsBegin;
          if (c.straight) CopyWords(dest + ops[0].offset, data_ + pos_, c.inlineBytes), pos_ += c.inlineBytes;
          else for (std::uint32_t i = 0; i < c.count; i += ops[i].span) Inline(ops[i], dest, owner);
        } else if (IsPrimitiveField(op.field)) {
          WrongType(owner, op.name);
        } else {
          InlineHere(owner, op.name);
        }
        return false;
      }
      Link(op, opIndex, d, id);
      return depth_ > d + 1;
    }
  }
  void StepMembers() {
    const std::size_t d = depth_ - 1;
    // The frame's fields in locals: the values stored through the record's bytes could alias
    // them, and the compiler would load them again after every member.
    const Frame& f = stack_[d];
    std::uint32_t next = f.next;
    const std::uint32_t total = f.total, object = f.object, opsBegin = f.opsBegin;
    char* const base = f.base;
    const Op* ops = ops_.data() + opsBegin;
    while (next < total) {
      const Op& op = ops[next];
      if (op.act == Act::Var) {
        const std::size_t at = pos_;
        SkipPrimitive(op.prim);
        Primitive(op, base, object, op.prim, at);
      } else if (op.act == Act::Record) {
        // The two usual cases first: a reference, and a value record of a class met before.
        if (Remaining() >= 9) {
          const std::uint8_t type = data_[pos_];
          if (type == kMemberReference && op.field == Field::Ref) {
            std::int32_t id;
            std::memcpy(&id, data_ + pos_ + 1, 4);
            pos_ += 5;
            refs_.push_back({id, object});
            Link(op, opsBegin + next++, d, id);
            continue;
          }
          if (type == kObjectNull && !IsPrimitiveField(op.field)) {  // keeps the constructor's value
            ++pos_;
            ++next;
            continue;
          }
          if (type == kClassWithId && KindOf(op.field) != Kind::Unknown) {
            ++pos_;
            if (StraightValue(op, base, pos_ - 1)) {
              ++next;
              continue;
            }
            --pos_;
          }
        }
        const std::uint32_t index = opsBegin + next++;
        stack_[d].next = next;
        if (MemberValue(d, op, index)) return;  // a nested object is on top now
        // A nested record may have added a class (and moved ops_) or a frame (and moved stack_).
        ops = ops_.data() + opsBegin;
        continue;
      } else {
        Inline(op, base, object);
      }
      next += op.span;
    }
    --depth_;
  }

  // --- Array elements ---------------------------------------------------------------------------
  // Reads one element record; true when a nested object's frame is on top.
  bool ElementValue(std::size_t d) {
    for (;;) {
      const std::size_t at = pos_;
      const std::uint8_t type = U8();
      Frame& f = stack_[d];
      switch (type) {
        case kLibrary: Library(at); continue;
        case kMemberReference: {
          const std::int32_t id = I32();
          refs_.push_back({id, f.object});
          f.elems.push_back({f.next++, Elem::Ref, Prim::None, id});
          return false;
        }
        case kObjectNull: ++f.next; return false;
        case kNullMultiple256: case kNullMultiple: {
          const std::uint32_t n = type == kNullMultiple256 ? U8() : static_cast<std::uint32_t>(I32());
          if (n == 0 || n > f.total - f.next)
            FailAt(at, "null run of " + std::to_string(static_cast<std::int32_t>(n)) + " overruns the array");
          f.next += n;
          return false;
        }
        case kMemberPrimitiveTyped: {
          const Prim p = PrimitiveType();
          const auto v = static_cast<std::int32_t>(pos_);
          SkipPrimitive(p);
          f.elems.push_back({f.next++, Elem::Primitive, p, v});
          return false;
        }
        case kMessageEnd: FailAt(at, "stream ends inside an object");
        default: break;
      }
      const std::uint32_t slot = f.next++;
      std::int64_t inlineClass = -1;
      const std::int32_t id = NestedRecord(type, at, &inlineClass);
      if (inlineClass >= 0) pos_ += classes_[static_cast<std::size_t>(inlineClass)].inlineBytes;
      stack_[d].elems.push_back({slot, inlineClass >= 0 ? Elem::Inline : Elem::Ref, Prim::None, id});
      return depth_ > d + 1;
    }
  }
  void StepElements() {
    const std::size_t d = depth_ - 1;
    while (stack_[d].next < stack_[d].total)
      if (ElementValue(d)) return;
    Frame& f = stack_[d];
    Obj& o = objs_[f.object];
    o.a = static_cast<std::uint32_t>(elems_.size());
    o.b = static_cast<std::uint32_t>(f.elems.size());
    elems_.insert(elems_.end(), f.elems.begin(), f.elems.end());
    --depth_;
  }

  // --- Resolution -------------------------------------------------------------------------------
  [[gnu::always_inline]] const Obj& Target(std::int32_t id) {
    const std::int64_t i = Find(id);
    return objs_[static_cast<std::size_t>(i)];  // every id was checked when the stream ended
  }
  template <class R>
  std::shared_ptr<R> RecordAs(const Obj& t, std::string_view member) {
    if (!t.IsClass()) Fail(t, "member " + std::string(member) + " holds " + Name(t));
    if (t.type != Obj::Record || !AnyRecord::Is<R>(records_[t.a].cls))
      Fail(t, "member " + std::string(member) + " holds " + Name(t) + " where " +
                  std::string(AnyRecord::ClassName(AnyRecord::ClassOf<R>())) + " is expected");
    return records_[t.a].As<R>();
  }
  // A list of records of class element, or of Int32 for None.
  ListParts List(const Obj& l, RecordClass element, std::string_view member) {
    if (l.type != Obj::List) NotAList(l, element, member);
    const ClassDesc& c = classes_[l.classIndex];
    if (element == RecordClass::None ? !c.listOfInts : c.listClass != element) NotAList(l, element, member);
    if (!c.listComplete) Fail(l, "list without _items or _size");
    const ListInfo& info = *static_cast<const ListInfo*>(l.ptr);
    if (info.items == 0) {
      if (info.size != 0) Fail(l, "list of size " + std::to_string(info.size) + " without elements");
      return {};
    }
    const Obj& arr = Target(info.items);
    if (arr.type != Obj::Array && arr.type != Obj::PrimArray)
      Fail(arr, "list elements are " + Name(arr) + ", not an array");
    const std::uint32_t length = arr.type == Obj::Array ? arr.c : arr.b;
    if (info.size < 0 || static_cast<std::uint32_t>(info.size) > length)
      Fail(l, "list size " + std::to_string(info.size) + " exceeds its array of " + std::to_string(length));
    return {&arr, static_cast<std::uint32_t>(info.size)};
  }
  template <class R>
  void RecordList(const Obj& t, std::vector<std::shared_ptr<R>>& out, std::string_view member) {
    constexpr RecordClass element = AnyRecord::ClassOf<R>();
    const ListParts parts = List(t, element, member);
    out.clear();
    if (!parts.array) return;
    const Obj& arr = *parts.array;
    if (arr.type != Obj::Array) Fail(arr, "list of records over a primitive array");
    Spend(static_cast<std::size_t>(arr.b) * 16, arr);
    out.reserve(std::min(parts.size, arr.b));
    const Elem* e = elems_.data() + arr.a;
    const std::uint32_t owner = static_cast<std::uint32_t>(&arr - objs_.data());
    // Null elements inside the list's size carry nothing; live code expects records only.
    for (const Elem* end = e + arr.b; e != end && e->slot < parts.size; ++e) {
      if (e->type == Elem::Inline) InlineHere(owner, member);
      if (e->type == Elem::Primitive) NotObject(owner, member);
      out.push_back(RecordAs<R>(Target(e->value), member));
    }
  }
  // Elements of a primitive array (or of an object array of typed primitives).
  template <class E>
  void Primitives(const Obj& arr, std::uint32_t count, Prim want, std::vector<E>& out, std::string_view member) {
    Spend(static_cast<std::size_t>(count) * sizeof(E) + 1, arr);
    out.assign(count, E{});
    if (arr.type == Obj::PrimArray) {
      if (arr.prim != want) Fail(arr, "member " + std::string(member) + " has elements of the wrong type");
      const std::uint8_t* p = data_ + arr.a;
      for (std::uint32_t i = 0; i < count; ++i) {
        if constexpr (std::is_same_v<E, bool>) out[i] = p[i] != 0;
        else std::memcpy(&out[i], p + i * sizeof(E), sizeof(E));
      }
      return;
    }
    const auto owner = static_cast<std::uint32_t>(&arr - objs_.data());
    for (const Elem* e = elems_.data() + arr.a, *end = e + arr.b; e != end && e->slot < count; ++e) {
      if (e->type != Elem::Primitive || e->prim != want) WrongType(owner, member);
      const std::uint8_t* p = data_ + static_cast<std::uint32_t>(e->value);
      if constexpr (std::is_same_v<E, bool>) out[e->slot] = *p != 0;
      else std::memcpy(&out[e->slot], p, sizeof(E));
    }
  }
  void Resolve(const Fixup& x) {
    const Obj& t = Target(x.target);
    const Op& op = ops_[x.op];
    const Kind want = KindOf(op.field);
    if (want == Kind::Unknown) {
      op.resolve(*this, x.dest, t, op.name);
      return;
    }
    const Obj& owner = objs_[x.owner];
    if (t.type != Obj::Value || classes_[t.classIndex].kind != want)
      Fail(t, "member " + std::string(op.name) + " of " + Name(owner) + " holds " + Name(t));
    switch (want) {
      case Kind::Axis: *static_cast<Axis*>(x.dest) = *static_cast<const Axis*>(t.ptr); break;
      case Kind::Color: *static_cast<PlanetColor*>(x.dest) = *static_cast<const PlanetColor*>(t.ptr); break;
      default: std::memcpy(x.dest, t.ptr, 4); break;
    }
  }

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
  std::size_t budget_;
  std::vector<std::int32_t> libraries_;
  std::vector<std::int32_t> namedLibraries_;  // by the class description being read
  std::unordered_set<std::int32_t> manyLibraries_;
  std::vector<std::uint32_t> positive_, negative_;
  std::unordered_map<std::int32_t, std::uint32_t> sparse_;
  std::vector<ClassDesc> classes_;
  std::vector<MemberDesc> members_;
  std::vector<Op> ops_;
  std::vector<Obj> objs_;
  std::vector<AnyRecord> records_;
  std::vector<Elem> elems_;
  std::vector<Frame> stack_;
  std::size_t depth_ = 0;
  // Every reference read, with the object holding it, checked once the stream is complete.
  std::vector<std::pair<std::int32_t, std::uint32_t>> refs_;
  std::vector<Fixup> fixups_;
  std::vector<std::shared_ptr<GrowTime>*> timers_;  // of the bodies made
  Arena arena_;
  RecordBlocks pool_;

  static constexpr std::size_t kKeepBytes = 8 << 20;
  struct Tables {
#define KORVALE_X(name) decltype(name##_) name;
    KORVALE_DECODER_TABLES(KORVALE_X)
#undef KORVALE_X
  };
  static Tables& Spare() {
    static thread_local Tables tables;
    return tables;
  }

};

AnyRecord Decoder::Run() {
  if (size_ == 0) FailAt(0, "empty stream");
  // Offsets are kept in 31 bits; save files are far smaller.
  if (size_ > 0x7fffffffu) FailAt(0, "stream larger than 2 GiB");
  // Typical streams spend about 30 bytes per object and 130 per record.
  objs_.reserve(size_ / 32 + 8);
  records_.reserve(size_ / 128 + 4);
  refs_.reserve(size_ / 64 + 8);
  fixups_.reserve(size_ / 128 + 8);
  if (U8() != kHeader) FailAt(0, "not a serialization header");
  const std::int32_t rootId = I32();
  I32();  // header id
  const std::int32_t major = I32(), minor = I32();
  if (major != 1 || minor != 0) FailAt(9, "unsupported format version");
  bool topNull = false;
  for (;;) {
    if (depth_ > 0) {
      if (stack_[depth_ - 1].isArray) StepElements();
      else StepMembers();
      continue;
    }
    const std::size_t at = pos_;
    const std::uint8_t type = U8();
    switch (type) {
      case kMessageEnd: break;
      case kLibrary: Library(at); continue;
      case kObjectNull: topNull = true; continue;
      case kClassWithId: case kSystemClassWithMembers: case kClassWithMembers:
      case kSystemClassWithMembersAndTypes: case kClassWithMembersAndTypes: {
        const auto [id, ci] = ClassHeader(type, at);
        ClassObject(id, ci, at);
        continue;
      }
      case kObjectString: StringObject(I32(), at); continue;
      case kBinaryArray: case kArraySinglePrimitive: case kArraySingleObject: case kArraySingleString: {
        std::int32_t id = 0;
        ArrayObject(type, at, id);
        continue;
      }
      default: FailAt(at, "unexpected record type " + std::to_string(type));
    }
    break;
  }
  // Every reference must name an object of this stream.
  for (const auto& [id, owner] : refs_) {
    const std::int64_t t = Find(id);
    if (t == -1) Fail(objs_[owner], "reference to missing object " + std::to_string(id));
    if (t == -2) Fail(objs_[owner], "reference to the inline record " + std::to_string(id));
  }
  const std::int64_t root = Find(rootId);
  if (root < 0) {
    if (topNull && objs_.empty()) return {};
    FailAt(1, "root object " + std::to_string(rootId) + " missing");
  }
  const Obj& r = objs_[static_cast<std::size_t>(root)];
  if (!r.IsClass()) Fail(r, "root is not a record");
  if (r.type != Obj::Record) Fail(r, "root " + Name(r) + " is not a record class");
  for (const Fixup& x : fixups_) Resolve(x);
  for (std::shared_ptr<GrowTime>* t : timers_)
    if (!*t) *t = pool_.Make<GrowTime>();
  return records_[r.a];
}

#undef KORVALE_DECODER_TABLES

}  // namespace

AnyRecord RecordReader::Read(std::span<const std::uint8_t> bytes) { return Decoder(bytes).Run(); }
