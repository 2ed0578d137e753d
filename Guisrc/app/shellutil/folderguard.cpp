/*
 * Decides whether a folder may be chosen by comparing it, made canonical, against a list of
 * protected folders also made canonical, and normalises a folder typed as text. Canonical and
 * IsAtOrBelow serve only FindProtectedFolder, and TypedFolder stands apart from them. No call
 * order or shared state is needed beyond the list that ProtectedSystemFolders builds once.
 */
#include <app/shellutil/folderguard.h>

#include <filesystem>
#include <system_error>

namespace app {

namespace fs = std::filesystem;

namespace {

fs::path Canonical(const std::string& path) {
  std::error_code ec;
  // Symbolic links in the part that exists are resolved. If that fails, the path is only
  // normalised by its text, so links go unresolved.
  fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
  if (ec)
    p = fs::absolute(path).lexically_normal();
  // weakly_canonical keeps a trailing separator; "/usr/" is "/usr".
  if (!p.has_filename() && p.has_relative_path())
    p = p.parent_path();
  return p;
}

// True when `inner` is `outer` or lies below it, compared by whole components.
bool IsAtOrBelow(const fs::path& inner, const fs::path& outer) {
  // A missing or differing component rejects the path. For example, "/usr2" against "/usr"
  // compares "usr2" with "usr" and fails.
  auto i = inner.begin();
  for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
    if (i == inner.end() || *i != *o)
      return false;
  }
  return true;
}

}  // namespace

const std::vector<std::string>& ProtectedSystemFolders() {
  static const std::vector<std::string> kFolders = {"/",     "/bin",   "/boot",  "/dev",    "/etc",
                                                    "/lib",  "/lib32", "/lib64", "/libx32", "/proc",
                                                    "/sbin", "/sys",   "/usr"};
  return kFolders;
}

std::optional<std::string> FindProtectedFolder(const std::string& folder,
                                               const std::vector<std::string>& protectedFolders) {
  // An empty folder is never refused.
  if (folder.empty())
    return std::nullopt;
  const fs::path chosen = Canonical(folder);
  for (const std::string& p : protectedFolders) {
    const fs::path guarded = Canonical(p);
    // "/" is canonically its own root, so it refuses only itself. "/etc/ssh" against "/etc" is
    // refused as lying below it.
    const bool refused =
        guarded == guarded.root_path() ? chosen == guarded : IsAtOrBelow(chosen, guarded);
    // The folder is answered as the list writes it, not in its canonical form.
    if (refused)
      return p;
  }
  return std::nullopt;
}

std::optional<std::string> TypedFolder(const std::string& text) {
  // Only spaces and tabs are trimmed.
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos)
    return std::nullopt;
  const size_t last = text.find_last_not_of(" \t");
  // "  /tmp/ " gives first 2 and last 6, so five characters are kept: "/tmp/".
  const std::filesystem::path typed(text.substr(first, last - first + 1));
  std::error_code ec;
  // Relative text is rejected before the disk is touched. Errors from is_directory count as "no
  // folder".
  if (!typed.is_absolute() || !std::filesystem::is_directory(typed, ec))
    return std::nullopt;
  std::string plain = typed.lexically_normal().string();
  // This turns "/tmp/" into "/tmp" and leaves "/" as it is.
  while (plain.size() > 1 && plain.back() == '/')
    plain.pop_back();
  return plain;
}

}  // namespace app
