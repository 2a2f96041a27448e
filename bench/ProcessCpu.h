#pragma once
// The process's CPU time in milliseconds, every thread counted (ours and the GL driver's
// rasteriser threads): a loaded machine disturbs it less than the wall clock.
#include <sys/resource.h>

namespace bench_cpu {

inline double ProcessCpuMs() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
  return ms(ru.ru_utime) + ms(ru.ru_stime);
}

}  // namespace bench_cpu
