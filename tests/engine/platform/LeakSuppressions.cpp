// Mesa's driver and SDL keep a few small allocations (driver screens, EGL display state) until
// exit by design. Mesa loads its driver with dlopen and unloads it when the last window goes;
// LeakSanitizer, reporting at exit, then sees only "<unknown module>" frames that no suppression
// can match. Pinning the loaded libraries keeps their names in the report.
#include "tests/engine/platform/LeakSuppressions.h"

#include <cstring>
#include <dlfcn.h>
#include <link.h>

extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\n"
         "leak:libgallium\n"
         "leak:libEGL_mesa.so\n"
         "leak:libGLX_mesa.so\n"
         "leak:libLLVM\n"
         "leak:libd3d12.so\n"
         "leak:libSDL2-2.0.so\n";
}

namespace engine::render::testing {

void pinGraphicsDrivers() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const char* name = info->dlpi_name;
        if (name && *name &&
            (std::strstr(name, "dri") || std::strstr(name, "EGL") || std::strstr(name, "GL") ||
             std::strstr(name, "LLVM") || std::strstr(name, "d3d12"))) {
          // RTLD_NOLOAD with RTLD_NODELETE marks an already loaded library as never unloaded.
          dlopen(name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
        }
        return 0;
      },
      nullptr);
}

}  // namespace engine::render::testing
