/*
 * Parses an MS-NRBF byte stream into an NrbfGraph in one forward pass, then checks that references
 * and the root resolve. Run reads the header and loops over records; an object with members or
 * elements gets a frame on an explicit stack, and StepFrame fills the top frame until it is
 * complete or a nested object is pushed over it. Nesting depth therefore costs heap, not call
 * stack. Libraries and class metadata must be defined before use, while references may point
 * forward. Faults are thrown as NrbfError with a byte offset.
 */
#include "model/NrbfReader.h"

#include <cstring>
#include <string>

#include "model/NrbfError.h"

namespace {

using Graph = NrbfGraph;
using Primitive = Graph::Primitive;
using BinaryType = Graph::BinaryType;
using Value = Graph::Value;
using Object = Graph::Object;

// The values are the type bytes that open each record in the stream. The enum is unscoped so that
// a raw byte can be compared and switched on directly.
enum Record : std::uint8_t {
  kHeader = 0, kClassWithId = 1, kSystemClassWithMembers = 2, kClassWithMembers = 3,
  kSystemClassWithMembersAndTypes = 4, kClassWithMembersAndTypes = 5, kObjectString = 6,
  kBinaryArray = 7, kMemberPrimitiveTyped = 8, kMemberReference = 9, kObjectNull = 10,
  kMessageEnd = 11, kLibrary = 12, kNullMultiple256 = 13, kNullMultiple = 14,
  kArraySinglePrimitive = 15, kArraySingleObject = 16, kArraySingleString = 17,
};

// Fixed size of a primitive in the stream, 0 for the variable-size ones (Char, Decimal).
int PrimitiveSize(Primitive p) {
  switch (p) {
    case Primitive::Boolean: case Primitive::Byte: case Primitive::SByte: return 1;
    case Primitive::Int16: case Primitive::UInt16: return 2;
    case Primitive::Int32: case Primitive::UInt32: case Primitive::Single: return 4;
    case Primitive::Int64: case Primitive::UInt64: case Primitive::Double:
    case Primitive::TimeSpan: case Primitive::DateTime: return 8;
    default: return 0;
  }
}

// PrimitiveTypeEnum values that carry data (4 is unused; Null and String are not primitives here).
bool ValidPrimitive(std::uint8_t v) { return v >= 1 && v <= 16 && v != 4; }

// .NET decodes invalid UTF-8 as U+FFFD; do the same so a resaved text matches.
std::string DecodeUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  const auto* u = reinterpret_cast<const unsigned char*>(s.data());
  while (i < s.size()) {
    const unsigned char c = u[i];
    if (c < 0x80) { out.push_back(static_cast<char>(c)); ++i; continue; }
    int n = 0;
    // min is the smallest code point that needs this sequence length, used below to reject
    // overlong forms. For C3 A9, cp starts at 3 and becomes (3 << 6) | 0x29 = 0xE9, which passes
    // the minimum of 0x80.
    std::uint32_t cp = 0, min = 0;
    if ((c & 0xE0) == 0xC0) { n = 1; cp = c & 0x1F; min = 0x80; }
    else if ((c & 0xF0) == 0xE0) { n = 2; cp = c & 0x0F; min = 0x800; }
    else if ((c & 0xF8) == 0xF0) { n = 3; cp = c & 0x07; min = 0x10000; }
    // A stray continuation byte or an impossible lead byte leaves n at 0 and fails here.
    bool ok = n > 0;
    for (int k = 1; ok && k <= n; ++k) {
      const std::size_t j = i + static_cast<std::size_t>(k);
      if (j >= s.size() || (u[j] & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (u[j] & 0x3F);
    }
    // Well-formed bits can still encode nothing valid: an overlong form, a value past U+10FFFF or
    // a surrogate half.
    if (ok && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (ok) {
      // A valid sequence is copied as its original bytes, so cp is needed only for the checks.
      out.append(s.substr(i, static_cast<std::size_t>(n) + 1));
      i += static_cast<std::size_t>(n) + 1;
    } else {
      out.append("\xEF\xBF\xBD");
      ++i;
      // Skip the continuation bytes of a broken sequence as one replacement.
      while (i < s.size() && (u[i] & 0xC0) == 0x80 && n-- > 0) ++i;
    }
  }
  return out;
}

bool IsAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

// Single-use parser state. pos_ never passes size_, since reads are checked before it moves. The
// live frames are stack_[0] to stack_[depth_ - 1]; entries above that are kept for reuse.
class Parser {
 public:
  explicit Parser(std::span<const std::uint8_t> bytes) : data_(bytes.data()), size_(bytes.size()) {
    g_.bytes = bytes;
  }

  Graph Run();

 private:
  // An object whose values are being read. A class object's values go straight to their slots
  // in the graph (reserved when the record starts); an array's run-length entries collect here.
  struct Frame {
    std::uint32_t object = 0;
    std::uint32_t classIndex = 0;
    bool isArray = false;
    // Counts members or elements already covered, not entries in vals: a run of 4 nulls adds 4
    // here but one entry there.
    std::uint32_t next = 0;
    std::uint32_t total = 0;
    std::uint32_t slots = 0;  // classes: first value slot
    std::vector<Value> vals;
  };

  // Reports the current position; FailAt is for faults noticed after the bad field has been
  // consumed, where the caller saved its start.
  [[noreturn, gnu::cold, gnu::noinline]] void Fail(const std::string& what) const { throw NrbfError(pos_, what); }
  [[noreturn, gnu::cold, gnu::noinline]] void FailAt(std::size_t at, const std::string& what) const {
    throw NrbfError(at, what);
  }
  [[noreturn, gnu::cold, gnu::noinline]] void FailEnd() const { throw NrbfError(pos_, "stream ends early"); }
  // Cannot wrap while pos_ stays within size_. Checks compare against this difference, since pos_
  // + n could overflow for a large n.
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
    // Fields start at any byte, so the value is copied instead of read through a possibly
    // misaligned pointer.
    std::memcpy(&v, data_ + pos_, 4);
    pos_ += 4;
    return static_cast<std::int32_t>(v);
  }
  // A count that must fit in what is left of the stream, each item taking at least `each` bytes.
  std::uint32_t Count(const char* what, std::size_t each) {
    const std::size_t at = pos_;
    const std::int32_t n = I32();
    if (n < 0) FailAt(at, std::string("negative ") + what);
    // Dividing avoids an overflowing product. With 19 bytes left and 2 bytes per item the limit is
    // 9, so a count of 10 fails before any memory is reserved for it.
    if (static_cast<std::size_t>(n) > Remaining() / each)
      FailAt(at, std::string(what) + " " + std::to_string(n) + " exceeds the remaining bytes");
    return static_cast<std::uint32_t>(n);
  }
  std::string_view Text() {
    const std::size_t at = pos_;
    std::uint32_t len = 0;
    // The length comes in groups of 7 bits, lowest first, with the high bit meaning that more
    // follow. Bytes AC 02 give 0x2C + (2 << 7) = 300. A sixth byte is refused.
    for (int shift = 0;; shift += 7) {
      if (shift == 35) FailAt(at, "bad string length");
      const std::uint8_t b = U8();
      len |= static_cast<std::uint32_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) break;
    }
    if (len > 0x7fffffffu) FailAt(at, "bad string length");
    if (len > Remaining()) FailAt(at, "string of " + std::to_string(len) + " bytes exceeds the stream");
    // The view points into the stream, so it costs no copy but is valid only as long as the
    // caller's bytes.
    std::string_view s(reinterpret_cast<const char*>(data_ + pos_), len);
    pos_ += len;
    return s;
  }
  std::uint32_t AddText(std::string_view s) {
    // Plain ASCII needs no decoding and skips the slower path.
    g_.texts.push_back(IsAscii(s) ? std::string(s) : DecodeUtf8(s));
    return static_cast<std::uint32_t>(g_.texts.size() - 1);
  }
  Primitive PrimitiveType() {
    const std::size_t at = pos_;
    const std::uint8_t t = U8();
    if (!ValidPrimitive(t)) FailAt(at, "bad primitive type " + std::to_string(t));
    return static_cast<Primitive>(t);
  }
  Value ReadPrimitive(Primitive p) {
    // ref is the offset of the value before pos_ moves on. Decimal and Char overwrite it below
    // with an index into texts.
    Value v{Value::Kind::Primitive, p, static_cast<std::int32_t>(pos_)};
    if (const int n = PrimitiveSize(p); n > 0) {
      Need(static_cast<std::size_t>(n));
      pos_ += static_cast<std::size_t>(n);
      return v;
    }
    // A Decimal is stored in the stream as length-prefixed text.
    if (p == Primitive::Decimal) {
      v.ref = static_cast<std::int32_t>(AddText(Text()));
      return v;
    }
    // Char: one UTF-8 encoded character.
    Need(1);
    const std::uint8_t lead = data_[pos_];
    // Only the lead byte decides the length here. Bad continuation bytes are dealt with by
    // DecodeUtf8 when AddText stores the character.
    const std::size_t n = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 4;
    Need(n);
    v.ref = static_cast<std::int32_t>(AddText(std::string_view(reinterpret_cast<const char*>(data_ + pos_), n)));
    pos_ += n;
    return v;
  }

  void Library() {
    // The type byte has already been consumed, so the record began one byte back.
    const std::size_t at = pos_ - 1;
    const std::int32_t id = I32();
    const std::string_view name = Text();
    // Library ids live in their own map, so one may equal an object id without a clash.
    if (libraries_.count(id)) FailAt(at, "library id " + std::to_string(id) + " defined twice");
    libraries_.emplace(id, name);
  }
  [[gnu::always_inline]] std::uint32_t NewObject(Object o, std::size_t at) {
    o.offset = static_cast<std::uint32_t>(at);
    const auto index = static_cast<std::uint32_t>(g_.objects.size());
    g_.objects.push_back(o);
    // The id is registered as soon as the object exists, before its contents are read. A nested
    // record of the same class can then name its still unfinished parent as its class metadata. Id
    // 0 is rejected by Register.
    g_.Register(o.id, index, at);
    return index;
  }
  void Push(std::uint32_t object, bool isArray, std::uint32_t total) {
    Object& o = g_.objects[object];
    if (!isArray) {
      // Each value takes a byte of the stream at least, so all slots together never outnumber
      // the stream's bytes; more means the stream cannot be complete.
      if (g_.values.size() + total > size_) FailAt(o.offset, "more member values than the stream can hold");
      o.valueBegin = static_cast<std::uint32_t>(g_.values.size());
      o.valueCount = total;
      g_.values.resize(g_.values.size() + total);
    }
    // An empty object or array is already complete and gets no frame, so callers can tell from
    // depth_ whether there is anything to read.
    if (total == 0) return;
    // Frames are reused after they finish, which keeps the capacity of vals. A new entry may move
    // the stack and invalidates any Frame reference held by a caller.
    if (depth_ == stack_.size()) stack_.emplace_back();
    Frame& f = stack_[depth_++];
    f.object = object;
    f.classIndex = o.classIndex;
    f.isArray = isArray;
    f.next = 0;
    f.total = total;
    f.slots = o.valueBegin;
    f.vals.clear();
  }
  void Finish() {
    Frame& f = stack_[depth_ - 1];
    if (f.isArray) {
      Object& o = g_.objects[f.object];
      // Array entries are appended only now, because nested objects add their own values to the
      // graph while the array is being read. Collecting them in the frame keeps the array's range
      // contiguous.
      o.valueBegin = static_cast<std::uint32_t>(g_.values.size());
      // This can be smaller than the array's length: one reference followed by a run of 4 nulls
      // gives length 5 but valueCount 2.
      o.valueCount = static_cast<std::uint32_t>(f.vals.size());
      g_.values.insert(g_.values.end(), f.vals.begin(), f.vals.end());
    }
    --depth_;
  }
  // Stores the next value of the top frame.
  [[gnu::always_inline]] void Put(Frame& f, const Value& v) {
    if (f.isArray) f.vals.push_back(v);
    else g_.values[f.slots + f.next] = v;
  }

  // Reads a record that defines an object (class, string or array); returns its index.
  // nested: the record is a member value (an all-primitive one then becomes an Inline).
  Value ObjectRecord(std::uint8_t type, std::size_t at, bool nested);
  Value ClassRecord(std::uint8_t type, std::size_t at, bool nested);
  std::uint32_t ArrayRecord(std::uint8_t type, std::size_t at);
  std::uint32_t PrimitiveArray(Object o, std::uint32_t length, Primitive p, std::size_t at);
  // Reads one value record into frame f; true when it started a nested object's frame.
  bool ValueRecord(Frame& f);
  // Reads the top frame's values until it is complete or a nested object's frame starts.
  void StepFrame();

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
  Graph g_;
  std::unordered_map<std::int32_t, std::string_view> libraries_;
  std::vector<Frame> stack_;
  std::size_t depth_ = 0;
  // Every reference read, with the object holding it, checked once the stream is complete.
  std::vector<std::pair<std::int32_t, std::uint32_t>> refs_;
};

Value Parser::ClassRecord(std::uint8_t type, std::size_t at, bool nested) {
  Object o;
  o.kind = Object::Kind::Class;
  o.id = I32();
  if (type == kClassWithId) {
    const std::int32_t metadataId = I32();
    // FindRaw keeps the inline flag, whereas Find would answer -2. An inline record can be the
    // first of its class, and later records then name it as their metadata.
    const std::int64_t m = g_.FindRaw(metadataId);
    if (m < 0) FailAt(at, "class metadata " + std::to_string(metadataId) + " not defined");
    if (m & Graph::kInlineFlag) {
      o.classIndex = g_.inlines[static_cast<std::size_t>(m & ~std::int64_t{Graph::kInlineFlag})].classIndex;
    } else {
      const Object& meta = g_.objects[static_cast<std::size_t>(m)];
      if (meta.kind != Object::Kind::Class) FailAt(at, "class metadata " + std::to_string(metadataId) + " not defined");
      // Records of the same class share one Class entry by index.
      o.classIndex = meta.classIndex;
    }
  } else {
    Graph::Class c;
    c.name = Text();
    // Each member needs at least a byte for its name's length and a byte for its value, hence 2.
    const std::uint32_t count = Count("member count", 2);
    c.memberNames.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) c.memberNames.push_back(Text());
    c.hasTypes = type == kSystemClassWithMembersAndTypes || type == kClassWithMembersAndTypes;
    if (c.hasTypes) {
      // One check covers all the type bytes, so the loop below can read data_ directly.
      Need(count);
      c.memberTypes.resize(count);
      c.memberPrimitives.resize(count, Primitive::None);
      c.memberClass.resize(count);
      for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t t = data_[pos_++];
        if (t > 7) FailAt(pos_ - 1, "bad member type " + std::to_string(t));
        c.memberTypes[i] = static_cast<BinaryType>(t);
      }
      // The extra type information follows in a second pass, after all the type bytes, and only
      // for the members that need it. Reading it together with the type bytes would lose the
      // position.
      for (std::uint32_t i = 0; i < count; ++i) {
        switch (c.memberTypes[i]) {
          case BinaryType::Primitive:
          // For an array member this is the element type; the member's value is still a record of
          // its own.
          case BinaryType::PrimitiveArray: c.memberPrimitives[i] = PrimitiveType(); break;
          case BinaryType::SystemClass: c.memberClass[i] = Text(); break;
          case BinaryType::Class: {
            c.memberClass[i] = Text();
            const std::size_t libAt = pos_;
            const std::int32_t lib = I32();
            if (!libraries_.count(lib)) FailAt(libAt, "library " + std::to_string(lib) + " not defined");
            break;
          }
          default: break;
        }
      }
    }
    c.inlineSize.assign(count, 0);
    // Without type information nothing is known about the sizes, so such a class can never be read
    // inline.
    c.allInline = c.hasTypes;
    if (c.hasTypes)
      for (std::uint32_t i = 0; i < count; ++i) {
        if (c.memberTypes[i] == BinaryType::Primitive)
          c.inlineSize[i] = static_cast<std::uint8_t>(PrimitiveSize(c.memberPrimitives[i]));
        if (c.inlineSize[i] == 0) c.allInline = false;
        // The offset is taken before the size is added: members Single, Int64 and Int32 start at
        // 0, 4 and 12, and inlineBytes ends at 16. A single member of another kind clears
        // allInline for the class.
        c.inlineOffset.push_back(c.inlineBytes);
        c.inlineBytes += c.inlineSize[i];
      }
    // The library id comes after the type information in the stream, so it can be read only at
    // this point.
    if (type == kClassWithMembers || type == kClassWithMembersAndTypes) {
      const std::size_t libAt = pos_;
      c.libraryId = I32();
      if (!libraries_.count(c.libraryId))
        FailAt(libAt, "library " + std::to_string(c.libraryId) + " not defined");
    }
    o.classIndex = static_cast<std::uint32_t>(g_.classes.size());
    g_.classes.push_back(std::move(c));
  }
  const std::size_t members = g_.classes[o.classIndex].memberNames.size();
  // Every member value takes at least one byte.
  if (members > Remaining()) FailAt(at, "class with " + std::to_string(members) + " members exceeds the stream");
  // Taken after the push_back above, which may have moved the classes.
  const Graph::Class& cl = g_.classes[o.classIndex];
  // Top-level records stay full objects, since references and the root cannot resolve to an
  // inline. If the bytes run short, the record takes the ordinary route and the end of the stream
  // is reported there.
  if (nested && cl.allInline && members > 0 && cl.inlineBytes <= Remaining()) {
    // Value records and enumerations: no object of their own, the mapper reads them in place.
    const auto index = static_cast<std::uint32_t>(g_.inlines.size());
    g_.inlines.push_back({o.classIndex, static_cast<std::uint32_t>(pos_), static_cast<std::uint32_t>(at)});
    // The flag marks the number as an index into inlines instead of objects.
    g_.Register(o.id, index | Graph::kInlineFlag, at);
    pos_ += cl.inlineBytes;
    return Value(Value::Kind::Inline, Primitive::None, static_cast<std::int32_t>(index));
  }
  const std::uint32_t index = NewObject(o, at);
  Push(index, false, static_cast<std::uint32_t>(members));
  return Value(Value::Kind::Object, Primitive::None, static_cast<std::int32_t>(index));
}

std::uint32_t Parser::PrimitiveArray(Object o, std::uint32_t length, Primitive p, std::size_t at) {
  const int size = PrimitiveSize(p);
  if (size > 0) {
    // The product is taken in 64 bits, where a 31-bit length times at most 8 cannot overflow.
    if (static_cast<std::uint64_t>(length) * static_cast<std::uint64_t>(size) > Remaining())
      FailAt(at, "array of " + std::to_string(length) + " elements exceeds the stream");
    o.kind = Object::Kind::PrimitiveArray;
    o.elementPrimitive = p;
    o.length = length;
    // Elements stay in the stream and add nothing to values: three Int32 elements at position 100
    // set dataOffset to 100 and move pos_ to 112.
    o.dataOffset = static_cast<std::uint32_t>(pos_);
    pos_ += static_cast<std::size_t>(length) * static_cast<std::size_t>(size);
    return NewObject(o, at);
  }
  // Char and Decimal elements vary in size: keep them as values (each takes a byte at least).
  if (length > Remaining()) FailAt(at, "array of " + std::to_string(length) + " elements exceeds the stream");
  o.kind = Object::Kind::Array;
  o.elementPrimitive = p;
  o.length = length;
  // These elements can't contain nested records, so they are read on the spot without a frame.
  const std::uint32_t index = NewObject(o, at);
  std::vector<Value> vals;
  vals.reserve(length);
  for (std::uint32_t i = 0; i < length; ++i) vals.push_back(ReadPrimitive(p));
  g_.objects[index].valueBegin = static_cast<std::uint32_t>(g_.values.size());
  g_.objects[index].valueCount = length;
  g_.values.insert(g_.values.end(), vals.begin(), vals.end());
  return index;
}

std::uint32_t Parser::ArrayRecord(std::uint8_t type, std::size_t at) {
  Object o;
  o.kind = Object::Kind::Array;
  o.id = I32();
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
    // The length isn't compared with the remaining bytes, because a null run covers many elements
    // in five bytes or fewer. Memory for entries grows only as they are read.
    length = static_cast<std::uint32_t>(len);
    // Read to move past it; the graph doesn't keep the bound, so elements count from 0.
    if (shape == 3) I32();  // lower bound
    const std::size_t typeAt = pos_;
    const std::uint8_t t = U8();
    if (t > 7) FailAt(typeAt, "bad element type " + std::to_string(t));
    // Only primitive elements change how the data is laid out. For the other kinds the type
    // information is consumed to reach the first element, and each element then arrives as a
    // record that states its own type.
    switch (static_cast<BinaryType>(t)) {
      case BinaryType::Primitive: return PrimitiveArray(o, length, PrimitiveType(), at);
      case BinaryType::PrimitiveArray: PrimitiveType(); break;
      case BinaryType::SystemClass: Text(); break;
      case BinaryType::Class: {
        Text();
        const std::size_t libAt = pos_;
        const std::int32_t lib = I32();
        if (!libraries_.count(lib)) FailAt(libAt, "library " + std::to_string(lib) + " not defined");
        break;
      }
      default: break;
    }
  } else {
    const std::size_t lenAt = pos_;
    const std::int32_t len = I32();
    if (len < 0) FailAt(lenAt, "negative array length");
    length = static_cast<std::uint32_t>(len);
    if (type == kArraySinglePrimitive) return PrimitiveArray(o, length, PrimitiveType(), at);
  }
  o.length = length;
  const std::uint32_t index = NewObject(o, at);
  // The elements are not read here; StepFrame collects them once control is back in the loop.
  Push(index, true, length);
  return index;
}

Value Parser::ObjectRecord(std::uint8_t type, std::size_t at, bool nested) {
  auto object = [](std::uint32_t index) {
    return Value(Value::Kind::Object, Primitive::None, static_cast<std::int32_t>(index));
  };
  switch (type) {
    case kClassWithId: case kSystemClassWithMembers: case kClassWithMembers:
    case kSystemClassWithMembersAndTypes: case kClassWithMembersAndTypes:
      return ClassRecord(type, at, nested);
    case kObjectString: {
      Object o;
      o.kind = Object::Kind::String;
      o.id = I32();
      o.textIndex = AddText(Text());
      return object(NewObject(o, at));
    }
    case kBinaryArray: case kArraySinglePrimitive: case kArraySingleObject: case kArraySingleString:
      return object(ArrayRecord(type, at));
    default:
      // Headers after the first record, and type bytes outside the enum, end up here too.
      FailAt(at, "unexpected record type " + std::to_string(type));
  }
}

bool Parser::ValueRecord(Frame& f) {
  const std::size_t at = pos_;
  // The type byte decides everything about the value, so an element may be a reference, a null or
  // a nested record whatever type its array declared.
  const std::uint8_t type = U8();
  Value v(Value::Kind::Null, Primitive::None, 0);
  switch (type) {
    case kMemberReference:
      v.kind = Value::Kind::Reference;
      v.ref = I32();
      // The target may be defined later in the stream, so it is only noted here and checked at the
      // end of Run.
      refs_.push_back({v.ref, f.object});
      break;
    case kObjectNull: break;
    // next is left alone, so the caller's loop reads the following record into the same slot.
    case kLibrary: Library(); return false;  // the value follows
    case kNullMultiple256: case kNullMultiple: {
      if (!f.isArray) FailAt(at, "null run outside an array");
      const std::uint32_t n = type == kNullMultiple256 ? U8() : static_cast<std::uint32_t>(I32());
      // A negative count turns into a huge unsigned one and fails the same test; the message casts
      // it back. next never exceeds total, so the subtraction cannot wrap.
      if (n == 0 || n > f.total - f.next) FailAt(at, "null run of " + std::to_string(static_cast<std::int32_t>(n)) + " overruns the array");
      v.kind = Value::Kind::NullRun;
      // The whole run takes one entry, with its length in ref.
      v.ref = static_cast<std::int32_t>(n);
      f.vals.push_back(v);
      f.next += n;
      return false;
    }
    // Carries its own type byte, which is how primitives appear where no member type announces
    // them.
    case kMemberPrimitiveTyped: v = ReadPrimitive(PrimitiveType()); break;
    case kMessageEnd: FailAt(at, "stream ends inside an object");
    default: {
      // A nested record; its own frame may go on top (and move the stack), so the parent is
      // found again by its depth.
      const std::size_t parent = depth_ - 1;
      // f may dangle after this call, so only the parent looked up again is used from here on.
      const Value nested = ObjectRecord(type, at, true);
      Frame& pf = stack_[parent];
      Put(pf, nested);
      // The parent moves on before the child is filled, so when it comes back on top it continues
      // with the next value.
      pf.next += 1;
      // Strings, primitive arrays, inline records and empty objects finish at once and leave the
      // depth unchanged.
      return depth_ != parent + 1;
    }
  }
  Put(f, v);
  f.next += 1;
  return false;
}

void Parser::StepFrame() {
  Frame& f = stack_[depth_ - 1];
  if (!f.isArray) {
    // Both pointers save repeated lookups, but they point into vectors that may grow during
    // ValueRecord.
    const Graph::Class* c = &g_.classes[f.classIndex];
    Value* slots = g_.values.data() + f.slots;
    while (f.next < f.total) {
      // Primitive members follow one another without record headers.
      const std::uint8_t n = c->inlineSize[f.next];
      // If too few bytes are left, the next branch takes over and its bounds check throws.
      if (n != 0 && n <= Remaining()) {
        Value& v = slots[f.next];
        v.kind = Value::Kind::Primitive;
        v.primitive = c->memberPrimitives[f.next];
        v.ref = static_cast<std::int32_t>(pos_);
        pos_ += n;
        ++f.next;
      } else if (c->hasTypes && c->memberTypes[f.next] == BinaryType::Primitive) {
        slots[f.next] = ReadPrimitive(c->memberPrimitives[f.next]);  // Char, Decimal, or the end
        ++f.next;
      } else {
        // The child must be completed first, because its bytes come next in the stream. This frame
        // keeps its position and resumes when it is on top again.
        if (ValueRecord(f)) return;  // a nested object is on top now
        // A nested inline record may have added a class or text: look both up again.
        c = &g_.classes[f.classIndex];
        slots = g_.values.data() + f.slots;
      }
    }
  } else {
    // f stays valid while ValueRecord returns false, since the stack can only move when a frame is
    // pushed.
    while (f.next < f.total)
      if (ValueRecord(f)) return;
  }
  // Reached only with every value in place; the early returns above leave the frame open.
  Finish();
}

Graph Parser::Run() {
  if (size_ == 0) Fail("empty stream");
  // Offsets are kept in 31 bits; save files are far smaller.
  if (size_ > 0x7fffffffu) FailAt(0, "stream larger than 2 GiB");
  // Typical streams spend about 6 bytes per value and 24 per object; growing past that is rare.
  g_.values.reserve(size_ / 6 + 16);
  g_.objects.reserve(size_ / 24 + 16);
  refs_.reserve(size_ / 32 + 16);
  if (U8() != kHeader) FailAt(0, "not a serialization header");
  g_.rootId = I32();
  I32();  // header id
  const std::int32_t major = I32(), minor = I32();
  // The major version follows one type byte and two 4-byte ids, which puts it at offset 9.
  if (major != 1 || minor != 0) FailAt(9, "unsupported format version");
  bool topNull = false;
  for (;;) {
    // Open frames come first: the next byte belongs to the innermost unfinished object, not to a
    // new top-level record.
    if (depth_ > 0) {
      StepFrame();
      continue;
    }
    const std::size_t at = pos_;
    const std::uint8_t type = U8();
    // Bytes after the end record are not read.
    if (type == kMessageEnd) break;
    if (type == kLibrary) { Library(); continue; }
    if (type == kObjectNull) { topNull = true; continue; }
    ObjectRecord(type, at, false);
  }
  // Every reference must name an object of this stream.
  for (const auto& [id, owner] : refs_) {
    // Here Find is wanted instead of FindRaw, as it separates a missing id from an inline
    // record's. The error gives the start of the object holding the reference.
    const std::int64_t target = g_.Find(id);
    if (target == -1) FailAt(g_.objects[owner].offset, "reference to missing object " + std::to_string(id));
    if (target == -2) FailAt(g_.objects[owner].offset, "reference to the inline record " + std::to_string(id));
  }
  if (!g_.Root()) {
    // A null root is accepted only when the stream defines no objects; otherwise the missing root
    // id is an error, reported at byte 1 where that id is stored.
    if (topNull && g_.objects.empty()) g_.nullRoot = true;
    else FailAt(1, "root object " + std::to_string(g_.rootId) + " missing");
  }
  // g_ is a member, so without the explicit move the whole graph would be copied.
  return std::move(g_);
}

}  // namespace

// The parser is discarded after one run. The graph keeps offsets and names that point into bytes,
// so the caller must keep the buffer alive and unchanged while using the result.
NrbfGraph NrbfReader::Parse(std::span<const std::uint8_t> bytes) { return Parser(bytes).Run(); }
