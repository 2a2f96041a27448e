#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>

// A stream that is not a readable MS-NRBF graph of the expected records; names the byte offset.
class NrbfError : public std::runtime_error {
 public:
  NrbfError(std::size_t offset, const std::string& what)
      : std::runtime_error(what + " at offset " + std::to_string(offset)), offset_(offset) {}
  std::size_t offset() const { return offset_; }

 private:
  std::size_t offset_;
};
