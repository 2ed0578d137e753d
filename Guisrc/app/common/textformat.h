#pragma once
// Fills the conversions of a text that comes from a language module
// ("Unable to load %s (%lu).") with arguments given as texts. The module's
// text is never handed to printf as a format: each %s, %d, %u, %c, %ld and
// %lu takes the next argument, "%%" is one percent sign, and a conversion
// without an argument (or one this formatter does not know) stays as it
// stands.

#include <initializer_list>
#include <string>
#include <string_view>

namespace app {

std::string FormatText(std::string_view format, std::initializer_list<std::string_view> args);

}  // namespace app
