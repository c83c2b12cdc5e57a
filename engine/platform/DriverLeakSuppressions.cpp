// Linked only into sanitized programs that open a GL context (the GL tests, and the game in the
// sanitizer build); it defines the leak checker's default suppressions.
// Mesa, LLVM (llvmpipe's JIT) and the display libraries keep process-lifetime allocations that leak
// detection reports at exit; they are not ours. Our own code stays fully checked.
//
// The GL driver libraries are loaded with dlopen and unloaded again before the leak check runs, so
// their frames would print as "<unknown module>" and no suppression could name them. Pinning them
// in memory first (RTLD_NODELETE) keeps their names on the stacks.
#include <dlfcn.h>

#include <initializer_list>

extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libLLVM\n"
           "leak:libgallium\n"
           "leak:swrast_dri\n"
           "leak:libEGL_mesa\n"
           "leak:libGLX_mesa\n"
           "leak:libglapi\n"
           "leak:libX11\n"
           "leak:libxcb\n"
           "leak:libdbus\n"
           "leak:libSDL2\n";
}

namespace {
struct PinGlDrivers {
    PinGlDrivers() {
        for (const char* lib :
             {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
            dlopen(lib, RTLD_LAZY | RTLD_GLOBAL | RTLD_NODELETE);
    }
} pinGlDrivers;
}  // namespace
