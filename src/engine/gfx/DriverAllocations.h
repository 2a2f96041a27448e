#pragma once
// Sanitised builds check for leaks at exit. The GL driver keeps some memory for the life of the
// process (Mesa's llvmpipe compiles shader variants at its first draws and never frees them), so
// the driver calls that make such memory run with the check told to overlook them.
#if defined(__SANITIZE_ADDRESS__)
#define KORVALE_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVALE_LSAN 1
#endif
#endif
#ifdef KORVALE_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace engine::gfx {

// While one lives, allocations are not reported as leaks: only driver calls belong in its scope.
// Does nothing in builds without the leak checker.
class DriverAllocations {
 public:
#ifdef KORVALE_LSAN
  DriverAllocations() { __lsan_disable(); }
  ~DriverAllocations() { __lsan_enable(); }
#else
  // User-provided, so a guard that does nothing here is not an unused variable to the compiler.
  DriverAllocations() {}
  ~DriverAllocations() {}
#endif
  DriverAllocations(const DriverAllocations&) = delete;
  DriverAllocations& operator=(const DriverAllocations&) = delete;
};

}  // namespace engine::gfx
