#pragma once

namespace engine {

// Hands the heap pages freed by an unloaded scene back to the system. A level creates and
// frees thousands of objects; without this the C library keeps the freed pages, scattered
// between live blocks, and a long session's resident size creeps up although the live heap
// stays the same size.
void release_free_memory();

}  // namespace engine
