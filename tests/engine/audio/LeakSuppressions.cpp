// SDL keeps a few small allocations of its audio drivers until exit by design.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libSDL2-2.0.so\n";
}
