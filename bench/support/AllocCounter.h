#pragma once
// Counts heap allocations, so a benchmark can print how many a frame makes (the steady frame
// should make none). It replaces the global operator new: include it from exactly one file of a
// benchmark program.
#include <atomic>
#include <cstdlib>
#include <new>

namespace bench_support {
inline std::atomic<size_t> gAllocations{0};
inline size_t AllocationCount() { return gAllocations.load(std::memory_order_relaxed); }
}  // namespace bench_support

void* operator new(size_t n) {
    bench_support::gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
