// Counts the heap allocations of a test program, to show that a hot routine
// allocates nothing: include this header in exactly one source file of the
// test program (it replaces the global operator new and delete), then compare
// heap_allocations() before and after the call.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

namespace brevanto::testing {
inline long g_heap_allocations = 0;
inline long heap_allocations() { return g_heap_allocations; }
}  // namespace brevanto::testing

void* operator new(std::size_t n) {
  ++brevanto::testing::g_heap_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// The replacement new takes its memory from malloc, so free is the matching
// release; GCC cannot see that once it inlines a delete of a new'd object.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
