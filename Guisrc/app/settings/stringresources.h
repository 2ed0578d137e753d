#pragma once
// The program's string resources (resource/strings.h) as texts: nullopt
// for a number the program has no string for.
#include <optional>
#include <string>

namespace app {

std::optional<std::string> LoadStringResource(int id);

}  // namespace app
