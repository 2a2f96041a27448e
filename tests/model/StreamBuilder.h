/*
 * Appends bytes to one public vector through calls that return the builder, so a test spells out a
 * stream in the order the reader meets it. A stream opens with Header and closes with End; a
 * Library comes before the classes that give its id, and member values follow their class record
 * in the order of its members. Nothing here checks ids, counts or order, which lets tests build
 * broken streams too. Numbers are copied as they lie in memory, so the little-endian form the
 * format asks for needs a little-endian host.
 */
#pragma once
// Builds small MS-NRBF streams by hand, record by record, for the reader's tests.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

class StreamBuilder {
 public:
  std::vector<std::uint8_t> bytes;

  StreamBuilder& U8(std::uint8_t v) { bytes.push_back(v); return *this; }
  StreamBuilder& I32(std::int32_t v) { return Raw(&v, 4); }
  StreamBuilder& U64(std::uint64_t v) { return Raw(&v, 8); }
  StreamBuilder& F32(float v) { return Raw(&v, 4); }
  StreamBuilder& Raw(const void* p, std::size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    bytes.insert(bytes.end(), b, b + n);
    return *this;
  }
  // The length goes first in groups of seven bits, lowest group first, with the high bit set while
  // more follow: 300 becomes AC 02. The loop runs at least once, so an empty text still gets its
  // single 0 byte.
  StreamBuilder& Text(std::string_view s) {
    auto n = static_cast<std::uint32_t>(s.size());
    do {
      std::uint8_t b = n & 0x7F;
      n >>= 7;
      if (n) b |= 0x80;
      U8(b);
    } while (n);
    return Raw(s.data(), s.size());
  }
  StreamBuilder& Header(std::int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
  StreamBuilder& Library(std::int32_t id, std::string_view name) { return U8(12).I32(id).Text(name); }
  StreamBuilder& End() { return U8(11); }
  StreamBuilder& Null() { return U8(10); }
  StreamBuilder& Ref(std::int32_t id) { return U8(9).I32(id); }
  StreamBuilder& String(std::int32_t id, std::string_view s) { return U8(6).I32(id).Text(s); }

  // The type decides which of the other fields are written; the factories below fill in just those
  // that their type needs.
  struct Member {
    std::string name;
    std::uint8_t type;      // BinaryTypeEnum
    std::uint8_t prim = 0;  // Primitive / PrimitiveArray
    std::string cls;        // SystemClass / Class
    std::int32_t lib = 0;   // Class
  };
  static Member Prim(std::string n, std::uint8_t p) { return {std::move(n), 0, p, {}, 0}; }
  static Member Str(std::string n) { return {std::move(n), 1, 0, {}, 0}; }
  static Member Obj(std::string n) { return {std::move(n), 2, 0, {}, 0}; }
  static Member Sys(std::string n, std::string cls) { return {std::move(n), 3, 0, std::move(cls), 0}; }
  static Member Cls(std::string n, std::string cls, std::int32_t lib) { return {std::move(n), 4, 0, std::move(cls), lib}; }

  // ClassWithMembersAndTypes (lib > 0) or SystemClassWithMembersAndTypes (lib 0).
  StreamBuilder& Class(std::int32_t id, std::string_view name, const std::vector<Member>& members, std::int32_t lib) {
    U8(lib > 0 ? 5 : 4).I32(id).Text(name).I32(static_cast<std::int32_t>(members.size()));
    // The format wants the names together, then the type bytes, then the extra details, so these
    // three loops cannot be merged. Types 1 and 2 have no details and add nothing in the third.
    for (const auto& m : members) Text(m.name);
    for (const auto& m : members) U8(m.type);
    for (const auto& m : members) {
      if (m.type == 0 || m.type == 7) U8(m.prim);
      if (m.type == 3) Text(m.cls);
      if (m.type == 4) Text(m.cls).I32(m.lib);
    }
    if (lib > 0) I32(lib);
    return *this;
  }
  // ClassWithMembers (lib > 0) or SystemClassWithMembers: names only, values as records.
  StreamBuilder& UntypedClass(std::int32_t id, std::string_view name, const std::vector<std::string>& members, std::int32_t lib) {
    U8(lib > 0 ? 3 : 2).I32(id).Text(name).I32(static_cast<std::int32_t>(members.size()));
    for (const auto& m : members) Text(m);
    if (lib > 0) I32(lib);
    return *this;
  }
  // metadata is the id of an earlier class record whose names and types are reused, so the member
  // values follow at once.
  StreamBuilder& ClassWithId(std::int32_t id, std::int32_t metadata) { return U8(1).I32(id).I32(metadata); }
  // The first 8 marks a typed primitive record and the second is the code for a 32-bit integer;
  // the two are equal by chance.
  StreamBuilder& TypedInt(std::int32_t v) { return U8(8).U8(8).I32(v); }
  StreamBuilder& TypedFloat(float v) { return U8(8).U8(11).F32(v); }
  StreamBuilder& TypedBool(bool v) { return U8(8).U8(1).U8(v ? 1 : 0); }
  StreamBuilder& TypedU64(std::uint64_t v) { return U8(8).U8(16).U64(v); }
  // Writes just the array's head; the caller must append records for length elements, where a
  // NullRun of n stands for n of them.
  StreamBuilder& ObjectArray(std::int32_t id, std::int32_t length) { return U8(16).I32(id).I32(length); }
  StreamBuilder& PrimitiveArray(std::int32_t id, std::int32_t length, std::uint8_t prim) { return U8(15).I32(id).I32(length).U8(prim); }
  // The short form holds its count in one byte, so 255 still fits and 256 takes the form with a
  // 32-bit count.
  StreamBuilder& NullRun(std::int32_t n) { return n < 256 ? U8(13).U8(static_cast<std::uint8_t>(n)) : U8(14).I32(n); }
};
