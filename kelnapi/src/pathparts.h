#pragma once
// Parts of a host path: "/" separates folders, and an extension is the last
// component's text from its last "." on, so a dotted folder name never
// counts as one.

#include <cstddef>
#include <string_view>

namespace kelnapi {

// Index of the first character of the last path component.
inline size_t lastComponentStart(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? 0 : slash + 1;
}

// Index of the last component's last "."; npos when it has none.
inline size_t extensionStart(std::string_view path) {
  const size_t dot = path.rfind('.');
  if (dot == std::string_view::npos || dot < lastComponentStart(path)) {
    return std::string_view::npos;
  }
  return dot;
}

}  // namespace kelnapi
