/*
 * Finds the user's home, program, config, data, documents and music folders as absolute paths, and
 * returns nullopt for any folder it cannot work out. Home comes from HOME when that variable holds
 * an absolute path, and otherwise from the password database. The config and data folders use
 * their XDG variable when it is absolute, and otherwise a fixed place below home. Documents and
 * music first look for their key in user-dirs.dirs inside the config folder, then fall back to a
 * fixed name below home. With create set, ensured makes the folder and its parents and gives
 * nullopt unless a directory then exists.
 */
#include <win/knownfolders.h>

#include <kelnaw32/wholefile.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace keln::win {
namespace {

std::optional<fs::path> absoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  // An unset, empty or relative value (one not starting with '/') is treated as absent.
  if (!value || value[0] != '/')
    return std::nullopt;
  return fs::path(value);
}

std::optional<fs::path> ensured(fs::path folder, bool create) {
  if (create) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The error from create_directories is not checked. Success is judged only by whether a
    // directory stands there afterwards, so a folder that already existed also counts.
    if (!fs::is_directory(folder, ec))
      return std::nullopt;
  }
  return folder;
}

// The value of one entry of the user-dirs file: a double-quoted text that
// starts with "$HOME/" or "/", with backslash escapes. nullopt when the
// file has no usable entry.
std::optional<fs::path> userDirsEntry(std::string_view key, const fs::path& home) {
  // The config folder is looked up without creating it; when it cannot be found, home/.config is
  // used instead.
  fs::path file = appDataFolder(false).value_or(home / ".config") / "user-dirs.dirs";
  std::string lines;
  (void)keln::readWholeFile(file, keln::kMaxTextBytes, lines,
                            keln::FileLinks::Follow);  // a file not read has no entry
  std::istringstream in(lines);
  std::string line;
  while (std::getline(in, line)) {
    std::string_view text(line);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
      text.remove_prefix(1);
    // Only lines of the form KEY="... match. For example, for XDG_MUSIC_DIR the line
    // XDG_MUSIC_DIR="$HOME/Music" passes, and the value starts after the quote.
    if (!text.starts_with(key) || text.substr(key.size(), 2) != "=\"")
      continue;
    text.remove_prefix(key.size() + 2);
    std::string value;
    bool closed = false;
    for (size_t i = 0; i < text.size(); ++i) {
      // A backslash makes the next character literal. A lone backslash at the very end fails this
      // test and is kept as itself.
      if (text[i] == '\\' && i + 1 < text.size()) {
        value += text[++i];
      } else if (text[i] == '"') {
        closed = true;
        break;
      } else {
        value += text[i];
      }
    }
    // A value with no closing quote is skipped, and later lines are still tried.
    if (!closed)
      continue;
    // For example, "$HOME/Music" becomes home / "Music". A value that is neither under $HOME nor
    // absolute falls through to the next line.
    if (value.starts_with("$HOME/"))
      return home / value.substr(6);
    if (value == "$HOME")
      return home;
    if (value.starts_with('/'))
      return fs::path(value);
  }
  return std::nullopt;
}

std::optional<fs::path> userFolder(std::string_view key, const char* fallback, bool create) {
  std::optional<fs::path> home = homeFolder();
  if (!home)
    return std::nullopt;
  std::optional<fs::path> folder = userDirsEntry(key, *home);
  // The folder given in user-dirs.dirs wins; otherwise the fixed name below home is used, and
  // either one is created only when asked.
  return ensured(folder ? *folder : *home / fallback, create);
}

}  // namespace

std::optional<fs::path> programFolder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || !exe.is_absolute())
    return std::nullopt;
  return exe.parent_path();
}

std::optional<fs::path> homeFolder() {
  if (std::optional<fs::path> home = absoluteEnv("HOME"))
    return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
    return fs::path(pw->pw_dir);
  return std::nullopt;
}

namespace {

std::optional<fs::path> xdgFolder(const char* variable, const char* belowHome, bool create) {
  if (std::optional<fs::path> folder = absoluteEnv(variable))
    return ensured(*folder, create);
  std::optional<fs::path> home = homeFolder();
  if (!home)
    return std::nullopt;
  return ensured(*home / belowHome, create);
}

}  // namespace

std::optional<fs::path> appDataFolder(bool create) {
  return xdgFolder("XDG_CONFIG_HOME", ".config", create);
}

std::optional<fs::path> dataHomeFolder(bool create) {
  return xdgFolder("XDG_DATA_HOME", ".local/share", create);
}

std::optional<fs::path> documentsFolder(bool create) {
  return userFolder("XDG_DOCUMENTS_DIR", "Documents", create);
}

std::optional<fs::path> musicFolder(bool create) {
  return userFolder("XDG_MUSIC_DIR", "Music", create);
}

}  // namespace keln::win
