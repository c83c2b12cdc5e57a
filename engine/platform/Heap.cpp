/*
 * Wraps glibc's malloc controls and Linux's process statistics, with harmless fallbacks elsewhere.
 */
#include "engine/platform/Heap.h"

#include <cstdio>

#if defined(__linux__)
#include <unistd.h>
#endif

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Engine::Heap {

void LimitArenas(int arenas) {
#if defined(__GLIBC__)
    if (arenas > 0) mallopt(M_ARENA_MAX, arenas);
#else
    (void)arenas;
#endif
}

bool ReturnFreePages() {
#if defined(__GLIBC__)
    malloc_trim(0);
    // True means the call exists here, not that any pages were released.
    return true;
#else
    return false;
#endif
}

std::size_t ResidentKilobytes() {
#if defined(__linux__)
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    unsigned long pages = 0, resident = 0;
    const int read = std::fscanf(f, "%lu %lu", &pages, &resident);
    std::fclose(f);
    if (read != 2) return 0;
    const long pageBytes = sysconf(_SC_PAGESIZE);
    // The second statm field counts resident pages: 2500 pages of 4096 bytes give 10000 kilobytes.
    return pageBytes > 0 ? static_cast<std::size_t>(resident) * static_cast<std::size_t>(pageBytes) / 1024 : 0;
#else
    return 0;
#endif
}

}  // namespace Engine::Heap
