#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The generic object graph of one MS-NRBF stream, before it is mapped onto records.
// Names point into the stream's bytes, which must outlive the graph.
class NrbfGraph {
 public:
  enum class Primitive : std::uint8_t {
    None = 0, Boolean = 1, Byte = 2, Char = 3, Decimal = 5, Double = 6, Int16 = 7, Int32 = 8,
    Int64 = 9, SByte = 10, Single = 11, TimeSpan = 12, DateTime = 13, UInt16 = 14, UInt32 = 15,
    UInt64 = 16, Null = 17, String = 18,
  };
  // BinaryTypeEnum of a member.
  enum class BinaryType : std::uint8_t {
    Primitive = 0, String = 1, Object = 2, SystemClass = 3, Class = 4, ObjectArray = 5,
    StringArray = 6, PrimitiveArray = 7,
  };

  // Eight bytes. Slots are made in bulk without being cleared: the parser writes every slot
  // of an object before the object is complete.
  struct Value {
    enum class Kind : std::uint8_t { Null, NullRun, Primitive, Reference, Object, Inline };
    Value() = default;
    constexpr Value(Kind k, Primitive p, std::int32_t r) : kind(k), primitive(p), ref(r) {}
    Kind kind;
    Primitive primitive;
    // NullRun: slot count; Reference: target object id; Object: index into objects;
    // Inline: index into inlines; Primitive: offset of its bytes in the stream (Char and
    // Decimal: index into texts).
    std::int32_t ref;
  };

  struct Class {
    std::string_view name;
    std::int32_t libraryId = 0;  // 0 for system classes
    bool hasTypes = false;
    std::vector<std::string_view> memberNames;
    std::vector<BinaryType> memberTypes;        // when hasTypes
    std::vector<Primitive> memberPrimitives;    // Primitive / PrimitiveArray members
    std::vector<std::string_view> memberClass;  // SystemClass / Class members
    // Per member: byte size of an inline fixed-size primitive, 0 for anything else.
    std::vector<std::uint8_t> inlineSize;
    // Every member is such a primitive (value records, enumerations): their total size, and
    // where each member starts.
    bool allInline = false;
    std::uint32_t inlineBytes = 0;
    std::vector<std::uint32_t> inlineOffset;
  };

  struct Object {
    enum class Kind : std::uint8_t { Class, Array, PrimitiveArray, String };
    Kind kind = Kind::Class;
    Primitive elementPrimitive = Primitive::None;  // PrimitiveArray
    std::int32_t id = 0;
    std::uint32_t classIndex = 0;  // Class
    std::uint32_t valueBegin = 0;  // Class, Array: range in values
    std::uint32_t valueCount = 0;
    std::uint32_t length = 0;      // Array, PrimitiveArray: element count
    std::uint32_t textIndex = 0;   // String
    std::uint32_t dataOffset = 0;  // PrimitiveArray: raw little-endian elements in the stream
    std::uint32_t offset = 0;      // where the record starts, for error messages
  };

  // A nested record whose members are all fixed-size primitives (value records such as Axis,
  // enumerations): kept as its class and the place of its members in the stream.
  struct Inline {
    std::uint32_t classIndex = 0;
    std::uint32_t dataOffset = 0;
    std::uint32_t offset = 0;
  };

  std::span<const std::uint8_t> bytes;
  std::int32_t rootId = 0;
  bool nullRoot = false;
  std::vector<Class> classes;
  std::vector<Object> objects;
  std::vector<Inline> inlines;
  std::vector<Value> values;
  std::vector<std::string> texts;

  // A fixed-size primitive value, little-endian, zero-extended.
  std::uint64_t Bits(const Value& v) const {
    const std::uint8_t* p = bytes.data() + static_cast<std::uint32_t>(v.ref);
    switch (v.primitive) {
      case Primitive::Boolean: case Primitive::Byte: case Primitive::SByte: return *p;
      case Primitive::Int16: case Primitive::UInt16: { std::uint16_t x; std::memcpy(&x, p, 2); return x; }
      case Primitive::Int32: case Primitive::UInt32: case Primitive::Single: { std::uint32_t x; std::memcpy(&x, p, 4); return x; }
      case Primitive::Int64: case Primitive::UInt64: case Primitive::Double: case Primitive::TimeSpan:
      case Primitive::DateTime: { std::uint64_t x; std::memcpy(&x, p, 8); return x; }
      default: return 0;
    }
  }

  // Index into objects of the object with this id; -1 when there is none, -2 when the id is
  // an inline record's (those cannot be referenced).
  std::int64_t Find(std::int32_t id) const {
    const std::int64_t raw = FindRaw(id);
    return raw < 0 ? -1 : (raw & kInlineFlag) ? -2 : raw;
  }
  // The index with kInlineFlag set for inline records, or -1.
  std::int64_t FindRaw(std::int32_t id) const {
    const std::uint32_t* slot = Slot(id);
    if (slot) return *slot == kNone ? -1 : static_cast<std::int64_t>(*slot);
    return FindSlow(id);
  }
  static constexpr std::uint32_t kInlineFlag = 0x80000000u;
  void Register(std::int32_t id, std::uint32_t index, std::size_t offset) {
    std::uint32_t* slot = const_cast<std::uint32_t*>(Slot(id));
    if (slot && *slot == kNone) {
      *slot = index;
      return;
    }
    RegisterSlow(id, index, offset);
  }
  const Object* Root() const;

 private:
  static constexpr std::uint32_t kNone = 0xffffffffu;
  const std::uint32_t* Slot(std::int32_t id) const {
    if (id > 0) {
      const auto i = static_cast<std::size_t>(id);
      return i < positive_.size() ? &positive_[i] : nullptr;
    }
    const auto i = static_cast<std::size_t>(-static_cast<std::int64_t>(id));
    return id < 0 && i < negative_.size() ? &negative_[i] : nullptr;
  }
  std::int64_t FindSlow(std::int32_t id) const;
  void RegisterSlow(std::int32_t id, std::uint32_t index, std::size_t offset);
  // Dense ids (the usual 1..n and -1..-m) index directly; others go to the map.
  std::vector<std::uint32_t> positive_, negative_;
  std::unordered_map<std::int32_t, std::uint32_t> sparse_;
};
