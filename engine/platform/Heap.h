#pragma once

#include <cstddef>

namespace Engine::Heap {

// Caps the number of malloc arenas. Every thread that allocates (the GL rasteriser's drawing
// threads, the sound worker) otherwise gets an arena of its own, and each keeps its freed pages.
// Call at the very start of main, before any thread exists. Does nothing where the C library has
// no such setting.
void LimitArenas(int arenas = 2);

// Gives the pages of freed memory back to the system (what start-up used and let go of: the
// shader compiler's working memory, scratch buffers). Returns whether the C library could do it.
bool ReturnFreePages();

// The process's resident memory now, in kilobytes; 0 where it cannot be read.
std::size_t ResidentKilobytes();

}  // namespace Engine::Heap
