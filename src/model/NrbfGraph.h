#pragma once
#include <cstddef>
#include <cstdint>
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

  // Trivial on purpose: value slots are made in bulk (zeroed slots are nulls).
  struct Value {
    enum class Kind : std::uint8_t { Null, NullRun, Primitive, Reference, Object };
    Kind kind;
    Primitive primitive;
    // NullRun: slot count; Reference: target object id; Object: index into objects.
    std::int32_t ref;
    // Primitive bits (little-endian value, zero-extended); Decimal and Char: index into texts.
    std::uint64_t bits;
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
    // Every member is such a primitive (value records, enumerations): their total size.
    bool allInline = false;
    std::uint32_t inlineBytes = 0;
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
    std::size_t dataOffset = 0;    // PrimitiveArray: raw little-endian elements in the stream
    std::string_view elementClass; // Array of a named class (may be empty)
    std::size_t offset = 0;        // where the record starts, for error messages
  };

  std::span<const std::uint8_t> bytes;
  std::int32_t rootId = 0;
  bool nullRoot = false;
  std::vector<Class> classes;
  std::vector<Object> objects;
  std::vector<Value> values;
  std::vector<std::string> texts;

  // Index into objects of the object with this id, or -1.
  std::int64_t Find(std::int32_t id) const {
    if (id > 0 && static_cast<std::size_t>(id) < positive_.size()) {
      const std::uint32_t i = positive_[static_cast<std::size_t>(id)];
      return i == kNone ? -1 : static_cast<std::int64_t>(i);
    }
    return FindSlow(id);
  }
  void Register(std::int32_t id, std::uint32_t index, std::size_t offset) {
    if (id > 0 && static_cast<std::size_t>(id) < positive_.size() && positive_[static_cast<std::size_t>(id)] == kNone) {
      positive_[static_cast<std::size_t>(id)] = index;
      return;
    }
    RegisterSlow(id, index, offset);
  }
  const Object* Root() const;

 private:
  static constexpr std::uint32_t kNone = 0xffffffffu;
  std::int64_t FindSlow(std::int32_t id) const;
  void RegisterSlow(std::int32_t id, std::uint32_t index, std::size_t offset);
  // Dense ids (the usual 1..n and -1..-m) index directly; others go to the map.
  std::vector<std::uint32_t> positive_, negative_;
  std::unordered_map<std::int32_t, std::uint32_t> sparse_;
};
