#pragma once
// The coroutine library under one name. Standard libraries that predate C++20's <coroutine>
// (the one the web toolchain bundles, for instance) ship the same types in
// <experimental/coroutine>; the compiler looks them up there. Sequences use eng::coro, so they
// read the same either way.
#if __has_include(<coroutine>)
#include <coroutine>
namespace eng::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace eng::coro
#else
#include <experimental/coroutine>
namespace eng::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace eng::coro
#endif
