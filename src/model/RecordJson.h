#pragma once
#include <string>

#include "model/AnyRecord.h"

// A record graph as indented JSON: each record an object whose "class" is its class name,
// followed by its members under their own names in stream order.
class RecordJson {
 public:
  static std::string Dump(const AnyRecord& root);
};
