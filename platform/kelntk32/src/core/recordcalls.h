#pragma once
// The shape shared by the calls that copy a record between the caller and
// the engine's state: start check, record check, copy.

#include "core/enginecore.h"
#include "core/errorrecord.h"

#include <type_traits>

namespace keln::tk {

// A record is complete when the blocks it must point to are there.
template <typename T>
[[nodiscard]] bool complete(const T&) {
  return true;
}
[[nodiscard]] inline bool complete(const RecParamsEx_t& rec) {
  return rec.Interface != nullptr;
}
[[nodiscard]] inline bool complete(const TKTapeParams_t& rec) {
  return rec.Interface != nullptr;
}

inline int missingRecord(TKError_t* err, const char* function) {
  return fail(err, TK_CLASS_ENGINE, TK_ERR_INVALID_ARGUMENT,
              format("%s: the record or a block it points to is missing", function));
}

// Runs a copy step; a step that returns nothing always succeeds, one that
// returns int may refuse (0, with the error filled).
template <typename Step, typename... Args>
int runStep(Step& step, Args&... args) {
  if constexpr (std::is_void_v<std::invoke_result_t<Step&, Args&...>>) {
    step(args...);
    return 1;
  } else {
    return step(args...);
  }
}

// Fills the caller's record: read(state, record).
template <typename T, typename Read>
int readRecord(const char* function, TKError_t* err, T* rec, Read read) {
  return EngineCore::instance().run(function, err, [&](EngineState& s) {
    if (!rec || !complete(*rec))
      return missingRecord(err, function);
    return runStep(read, s, *rec);
  });
}

// Takes the caller's record into the engine: write(state, record).
template <typename T, typename Write>
int writeRecord(const char* function, TKError_t* err, const T* rec, Write write) {
  return EngineCore::instance().run(function, err, [&](EngineState& s) {
    if (!rec || !complete(*rec))
      return missingRecord(err, function);
    return runStep(write, s, *rec);
  });
}

}  // namespace keln::tk
