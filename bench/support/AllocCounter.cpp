// The replacement operators live in their own file: defined next to the code they count, the
// compiler inlines them there and then takes its own operator delete's free() for a mismatch with
// the operator new that returned the block.
#include "support/AllocCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace bench_support {
namespace {
// Per thread: a frame's count is the game thread's. The sounds a first start renders on worker
// threads (a second or more of work that runs on while the game plays) allocate as they go, and
// counted with the game's they made a steady frame read anywhere from 0.05 to 0.25 allocations
// depending on how far the renders had got.
thread_local size_t tAllocations = 0;
std::atomic<size_t> gAllocations{0};
}  // namespace
size_t AllocationCount() { return tAllocations; }
size_t AllocationCountAllThreads() { return gAllocations.load(std::memory_order_relaxed); }
}  // namespace bench_support

void* operator new(size_t n) {
    ++bench_support::tAllocations;
    bench_support::gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
