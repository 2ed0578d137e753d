#pragma once
// No C++ exception crosses the engine's C boundary. An entry point runs its
// work inside guarded(), which turns whatever escapes into a filled error
// record and the function's failure value.

#include <kelntk32/records.h>

#include <exception>
#include <new>
#include <utility>

namespace keln::tk {

// Fills `err` for an exception that escaped `function`. Allocates nothing, so
// it also works when memory ran out.
void failEscaped(TKError_t* err, const char* function, std::exception_ptr escaped) noexcept;

// Runs `work`; when it throws, fills `err` and returns `onFailure`.
template <typename Result, typename Work>
Result guarded(const char* function, TKError_t* err, Result onFailure, Work&& work) noexcept {
  try {
    return std::forward<Work>(work)();
  } catch (...) {
    failEscaped(err, function, std::current_exception());
    return onFailure;
  }
}

// The same for entry points that have no error record or no result.
template <typename Work>
void guardedVoid(const char* function, Work&& work) noexcept {
  try {
    std::forward<Work>(work)();
  } catch (...) {
    failEscaped(nullptr, function, std::current_exception());
  }
}

}  // namespace keln::tk
