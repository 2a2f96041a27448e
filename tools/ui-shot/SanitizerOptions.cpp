// Mesa's EGL driver keeps a one-time allocation (made under pthread_once) for the life of the
// process; LeakSanitizer needs full stacks to see that it comes from there.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libEGL_mesa.so\n"
         "leak:swrast_dri.so\n"
         "leak:libgallium\n";
}
