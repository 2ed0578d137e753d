#pragma once
// The system folders start-up asks for, as replaceable functions, so tests
// give folders of their own (or none) without touching the environment.
// Each takes "create when missing" and gives nullopt when the folder cannot
// be found (or made).

#include <filesystem>
#include <functional>
#include <optional>

namespace app {

struct SystemFolders {
  using Query = std::function<std::optional<std::filesystem::path>(bool create)>;
  Query appData;
  Query documents;
  Query music;

  // The platform's folders (XDG configuration, documents and music).
  static SystemFolders real();
};

}  // namespace app
