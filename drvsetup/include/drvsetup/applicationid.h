#pragma once
// The installing application's id: a GUID string, with or without its
// braces ("{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}"). It names the
// application's record, so nothing else is taken.

#include <string_view>

namespace keln::drvsetup {

bool isGuidString(std::string_view text);

}  // namespace keln::drvsetup
