/*
 * Trims the heap where __GLIBC__ is defined, otherwise does nothing.
 */
#include "engine/core/free_memory.hpp"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void release_free_memory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace engine
