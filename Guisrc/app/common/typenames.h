#pragma once
// Display names of project and track types. Some names are UI texts (they
// follow the language), the rest are fixed; the UI text function is the
// caller's, so the names can be checked without a loaded module.
#include <langmod/textfunc.h>

#include <cstdint>
#include <string>

namespace app {

// The name of a project type; "Unknown Type" (UI text 54) for any code
// without a name of its own, the marks 100 (external image) and 300
// (project being opened) included.
std::string ProjectTypeName(int32_t projectType, TxtGetFn uiText);

// The name of a track type. Type 25 is named after the project it is in:
// audio in a DVD-Audio project (type 7), video otherwise. False and an empty
// name for a type without a name.
[[nodiscard]] bool TrackTypeName(int32_t trackType, int32_t projectType, TxtGetFn uiText,
                                 std::string* name);

}  // namespace app
