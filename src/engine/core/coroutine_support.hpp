#pragma once
// C++20 coroutines under the standard header where the library has it. The WebAssembly toolchain's libc++
// ships them only as <experimental/coroutine> (its compiler looks for them in std::experimental there); the
// names the engine uses are brought into std so that the rest of the code is the same everywhere.

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
