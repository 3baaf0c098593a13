// The replacement operators live in their own file: defined next to the code they count, the
// compiler inlines them there and then takes its own operator delete's free() for a mismatch with
// the operator new that returned the block.
#include "support/AllocCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench_support {
namespace {
std::atomic<size_t> gAllocations{0};
}  // namespace
size_t AllocationCount() { return gAllocations.load(std::memory_order_relaxed); }
}  // namespace bench_support

void* operator new(size_t n) {
    bench_support::gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
