#include "core/barrier.h"

#include "core/usertext.h"

#include <kelnaw32/utf8.h>
#include <kelntk32/errors.h>

#include <cstdio>

namespace keln::tk {

void failEscaped(TKError_t* err, const char* function, std::exception_ptr escaped) noexcept {
  if (!err)
    return;
  err->ErrorClass = TK_CLASS_ENGINE;
  err->ErrorExtra = 0;
  if (const char* words = operationWords(function))
    function = words;
  try {
    std::rethrow_exception(escaped);
  } catch (const std::bad_alloc&) {
    err->ErrorCode = TK_ERR_OUT_OF_MEMORY;
    std::snprintf(err->ErrorText, sizeof err->ErrorText, "%s: out of memory", function);
  } catch (const std::exception& e) {
    err->ErrorCode = TK_ERR_INTERNAL;
    // The reason may name a path: cut at a character boundary, and without
    // allocating on the way out of a failure.
    const int n =
        std::snprintf(err->ErrorText, sizeof err->ErrorText, "%s: internal error: ", function);
    if (n > 0 && static_cast<std::size_t>(n) < sizeof err->ErrorText)
      keln::copyField(err->ErrorText + n, sizeof err->ErrorText - static_cast<std::size_t>(n),
                      e.what());
  } catch (...) {
    err->ErrorCode = TK_ERR_INTERNAL;
    std::snprintf(err->ErrorText, sizeof err->ErrorText, "%s: internal error", function);
  }
}

}  // namespace keln::tk
