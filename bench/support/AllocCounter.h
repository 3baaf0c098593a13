#pragma once
// Counts heap allocations, so a benchmark can print how many a frame makes (the steady frame
// should make none). A benchmark that includes this header is linked with AllocCounter.cpp, which
// replaces the global operator new (bench/CMakeLists.txt sees the include).
#include <cstddef>

namespace bench_support {
// Heap allocations made so far by the calling thread.
size_t AllocationCount();
// And by every thread of the process.
size_t AllocationCountAllThreads();
}  // namespace bench_support
