/*
 * Registers, queries and removes a per-user file association in the freedesktop layout: a hidden
 * desktop entry under the data folder's applications, an optional shared-mime-info package
 * followed by an update-mime-database run, and two groups of mimeapps.list in the config folder.
 * KeyFile edits these INI-style files line by line, so other groups and lines survive. desktopExec
 * and parseDesktopExec turn a command into an Exec value and back. In registerAssociation and
 * unregisterAssociation, later steps still run after an earlier one fails, and the result is false
 * if any of them failed.
 */
#include <win/atomicfile.h>

#include <kelnaw32/remover.h>
#include <kelnaw32/wholefile.h>
#include <win/fileassociations.h>
#include <win/knownfolders.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <system_error>

// posix_spawnp passes this on, so update-mime-database gets the current environment.
extern char** environ;

namespace keln::win {
namespace fs = std::filesystem;

namespace {

// Group names in mimeapps.list.
constexpr char kDefaults[] = "Default Applications";
constexpr char kAdded[] = "Added Associations";

// The text of a desktop file; empty when there is no such file to read.
std::string readText(const fs::path& file) {
  std::string text;
  (void)keln::readWholeFile(file, keln::kMaxTextBytes, text,
                            keln::FileLinks::Follow);  // a file not read holds no association
  return text;
}

// Missing folders are made first. An error there is ignored and shows up as a failed atomic write.
bool writeText(const fs::path& file, const std::string& text) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  return WriteFileAtomically(file, text, 0644).ok;
}

bool removeFile(const fs::path& file) {
  return keln::removeFile(file).ok();
}

// The value-level escapes of a desktop entry's string.
std::string escapeValue(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      // Blanks are left as they are; unescapeValue also reads \s as a space, which this side never
      // writes.
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string unescapeValue(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // A lone trailing backslash is kept. An unknown escape yields the character after the
    // backslash, so "a\\b" becomes "a\b".
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    switch (s[++i]) {
      case 's':
        out += ' ';
        break;
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      default:
        out += s[i];
    }
  }
  return out;
}

// Covers text content and double-quoted attributes, the only places it is used; the apostrophe is
// left alone.
std::string xmlEscape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Lines of an INI-style file; one group's keys set or removed in place.
struct KeyFile {
  // Lines without their line ends. text() writes each back with "\n", so a last line that had none
  // gains one.
  std::vector<std::string> lines;

  explicit KeyFile(const std::string& text) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
      lines.push_back(line);
  }
  std::string text() const {
    std::string out;
    for (const std::string& l : lines)
      out += l + "\n";
    return out;
  }
  // Empty for comments, group headers and lines without '='. Trailing blanks are cut from the key
  // but leading ones stay, so "a =b" has key "a".
  static std::string keyOf(const std::string& line) {
    size_t eq = line.find('=');
    if (eq == std::string::npos || line.empty() || line[0] == '#' || line[0] == '[')
      return {};
    std::string key = line.substr(0, eq);
    while (!key.empty() && (key.back() == ' ' || key.back() == '\t'))
      key.pop_back();
    return key;
  }
  // [begin, end) of the group's body; begin == npos when absent.
  std::pair<size_t, size_t> group(const std::string& name) const {
    // Headers match exactly, blanks included; only the first group of that name counts, and its
    // body ends at the next line starting with '['. For lines [A], x=1, [B] and name A the result
    // is {1, 2}.
    size_t begin = std::string::npos;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (!lines[i].empty() && lines[i][0] == '[') {
        if (begin != std::string::npos)
          return {begin, i};
        if (lines[i] == "[" + name + "]")
          begin = i + 1;
      }
    }
    return {begin, lines.size()};
  }
  std::string get(const std::string& groupName, const std::string& key) const {
    auto [b, e] = group(groupName);
    // The b check covers an absent group. The value is the raw text after the first '=',
    // untrimmed: "a = b" gives " b".
    for (size_t i = b; b != std::string::npos && i < e; ++i) {
      if (keyOf(lines[i]) == key)
        return lines[i].substr(lines[i].find('=') + 1);
    }
    return {};
  }
  void set(const std::string& groupName, const std::string& key, const std::string& value) {
    auto [b, e] = group(groupName);
    // An absent group is appended at the end, after a blank separator line unless the last line is
    // already blank.
    if (b == std::string::npos) {
      if (!lines.empty() && !lines.back().empty())
        lines.push_back("");
      lines.push_back("[" + groupName + "]");
      lines.push_back(key + "=" + value);
      return;
    }
    for (size_t i = b; i < e; ++i) {
      // The first matching key is replaced where it stands, keeping its position.
      if (keyOf(lines[i]) == key) {
        lines[i] = key + "=" + value;
        return;
      }
    }
    // A new key goes after the group's last non-blank line, so a blank line before the next header
    // stays between them.
    size_t at = e;
    while (at > b && lines[at - 1].empty())
      --at;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), key + "=" + value);
  }
  void remove(const std::string& groupName, const std::string& key) {
    auto [b, e] = group(groupName);
    // Only the first match goes; the group header stays even when its body empties.
    for (size_t i = b; b != std::string::npos && i < e; ++i) {
      if (keyOf(lines[i]) == key) {
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
    }
  }
};

// The appended ';' flushes the last item, and empty items are dropped: "a;;b" gives {a, b}, and ""
// gives none.
std::vector<std::string> splitList(const std::string& value) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : value + ";") {
    if (c == ';') {
      if (!cur.empty())
        out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  return out;
}

// Each item ends in ';': {a, b} gives "a;b;".
std::string joinList(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& i : items)
    out += i + ";";
  return out;
}

fs::path mimeAppsList(const XdgFolders& f) {
  return f.configHome / "mimeapps.list";
}
fs::path desktopFile(const XdgFolders& f, const std::string& id) {
  return f.dataHome / "applications" / id;
}
fs::path mimePackage(const XdgFolders& f, const std::string& id) {
  // The package takes the desktop id's stem: "org.x.App.desktop" gives "org.x.App.xml".
  return f.dataHome / "mime" / "packages" / (fs::path(id).stem().string() + ".xml");
}

// Runs update-mime-database (found through PATH) on the data folder's mime directory, with its
// output and errors sent to /dev/null. The result is true only when it started and exited with 0;
// waitpid is retried when interrupted by a signal.
bool updateMimeDatabase(const XdgFolders& f) {
  const std::string dir = (f.dataHome / "mime").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  char* argv[] = {const_cast<char*>("update-mime-database"), const_cast<char*>(dir.c_str()),
                  nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0)
    return false;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR)
      return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string desktopEntryValue(const std::string& text, const std::string& key) {
  return KeyFile(text).get("Desktop Entry", key);
}

}  // namespace

XdgFolders XdgFolders::fromEnvironment() {
  // A folder that cannot be found becomes an empty path, which registerAssociation and
  // unregisterAssociation refuse.
  return {dataHomeFolder(false).value_or(fs::path()), appDataFolder(false).value_or(fs::path())};
}

std::string desktopExec(const std::vector<std::string>& command) {
  static const std::string kReserved = " \t\n\"'\\><~|&;$*?#()`";
  std::string exec;
  for (const std::string& arg : command) {
    std::string a;
    for (char c : arg)
      a += c == '%' ? std::string("%%") : std::string(1, c);
    if (a.empty() || a.find_first_of(kReserved) != std::string::npos) {
      std::string q = "\"";
      for (char c : a) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
          q += '\\';
        q += c;
      }
      a = q + "\"";
    }
    exec += a + " ";
  }
  return escapeValue(exec + "%f");
}

// Reverses desktopExec. The string escapes are undone first. Arguments then split at unquoted
// blanks, tabs and newlines, and inside quotes a backslash takes the next character as it is.
std::vector<std::string> parseDesktopExec(const std::string& execValue) {
  const std::string exec = unescapeValue(execValue);
  std::vector<std::string> args;
  std::string cur;
  bool inArg = false, quoted = false;
  for (size_t i = 0; i < exec.size(); ++i) {
    const char c = exec[i];
    if (quoted) {
      if (c == '\\' && i + 1 < exec.size()) {
        cur += exec[++i];
      } else if (c == '"') {
        quoted = false;
      } else {
        cur += c;
      }
    } else if (c == '"') {
      // Setting inArg here keeps an empty quoted argument: "" %f yields one empty argument.
      quoted = inArg = true;
    } else if (c == ' ' || c == '\t' || c == '\n') {
      if (inArg)
        args.push_back(cur);
      cur.clear();
      inArg = false;
    } else {
      cur += c;
      inArg = true;
    }
  }
  // An unclosed quote makes the whole value unusable: the result is empty.
  if (quoted)
    return {};
  if (inArg)
    args.push_back(cur);
  std::vector<std::string> out;
  for (const std::string& a : args) {
    // A field code embedded in a longer argument, such as --file=%f, is kept as it is.
    if (a.size() == 2 && a[0] == '%' && a[1] != '%')
      continue;  // a field code
    std::string plain;
    for (size_t i = 0; i < a.size(); ++i) {
      plain += a[i];
      // "%%" collapses to a single "%".
      if (a[i] == '%' && i + 1 < a.size() && a[i + 1] == '%')
        ++i;
    }
    out.push_back(plain);
  }
  return out;
}

AssociationState queryAssociation(const XdgFolders& folders, const std::string& desktopId,
                                  const std::string& mimeType) {
  AssociationState state;
  // The default is the first entry of the type's Default Applications list; a missing
  // mimeapps.list reads as empty.
  const std::vector<std::string> defaults =
      splitList(KeyFile(readText(mimeAppsList(folders))).get(kDefaults, mimeType));
  if (!defaults.empty())
    state.defaultEntry = defaults.front();
  std::error_code ec;
  const fs::path entry = desktopFile(folders, desktopId);
  if (fs::is_regular_file(entry, ec))
    state.command = parseDesktopExec(desktopEntryValue(readText(entry), "Exec"));
  // Registered needs both an Exec that parses to a command and this desktop id as the type's first
  // default.
  state.registered = !state.command.empty() && state.defaultEntry == desktopId;
  return state;
}

bool registerAssociation(const XdgFolders& folders, const FileAssociation& a) {
  if (folders.dataHome.empty() || folders.configHome.empty())
    return false;
  bool ok = true;
  std::string entry = "[Desktop Entry]\nType=Application\n";
  entry += "Name=" + escapeValue(a.name) + "\n";
  entry += "Exec=" + desktopExec(a.command) + "\n";
  // MimeType gets no value escaping and ends in ';'.
  entry += "MimeType=" + a.mimeType + ";\n";
  entry += "NoDisplay=true\nTerminal=false\n";
  ok &= writeText(desktopFile(folders, a.desktopId), entry);

  // The MIME package is written only for a glob, and update-mime-database runs only after that
  // write succeeded.
  if (!a.glob.empty()) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    xml += "  <mime-type type=\"" + xmlEscape(a.mimeType) + "\">\n";
    xml += "    <comment>" + xmlEscape(a.comment) + "</comment>\n";
    xml += "    <glob pattern=\"" + xmlEscape(a.glob) + "\"/>\n";
    xml += "  </mime-type>\n</mime-info>\n";
    ok &= writeText(mimePackage(folders, a.desktopId), xml) && updateMimeDatabase(folders);
  }

  KeyFile apps(readText(mimeAppsList(folders)));
  // This id becomes the type's only default, replacing any other, and moves to the front of Added
  // Associations with the others kept: "b;a;" with id a becomes "a;b;".
  apps.set(kDefaults, a.mimeType, a.desktopId + ";");
  std::vector<std::string> added = splitList(apps.get(kAdded, a.mimeType));
  std::erase(added, a.desktopId);
  added.insert(added.begin(), a.desktopId);
  apps.set(kAdded, a.mimeType, joinList(added));
  ok &= writeText(mimeAppsList(folders), apps.text());
  return ok;
}

bool unregisterAssociation(const XdgFolders& folders, const FileAssociation& a) {
  if (folders.dataHome.empty() || folders.configHome.empty())
    return false;
  bool ok = removeFile(desktopFile(folders, a.desktopId));
  const fs::path listFile = mimeAppsList(folders);
  KeyFile apps(readText(listFile));
  const std::vector<std::string> defaults = splitList(apps.get(kDefaults, a.mimeType));
  // The default is removed only while this id comes first in it; a default naming another
  // application stays.
  const bool ours = !defaults.empty() && defaults.front() == a.desktopId;
  std::vector<std::string> added = splitList(apps.get(kAdded, a.mimeType));
  const size_t before = added.size();
  std::erase(added, a.desktopId);
  // Added Associations is changed only when it held this id, and the key is removed once no
  // entries are left.
  if (added.size() != before) {
    if (added.empty())
      apps.remove(kAdded, a.mimeType);
    else
      apps.set(kAdded, a.mimeType, joinList(added));
  }
  if (ours)
    apps.remove(kDefaults, a.mimeType);
  std::error_code ec;
  // The list is written only when something changed and the file exists, so unregistering never
  // creates a mimeapps.list.
  if ((ours || added.size() != before) && fs::exists(listFile, ec))
    ok &= writeText(listFile, apps.text());
  // The MIME package is removed only when this id was the default; otherwise it stays.
  if (ours && !a.glob.empty() && fs::exists(mimePackage(folders, a.desktopId), ec))
    ok &= removeFile(mimePackage(folders, a.desktopId)) && updateMimeDatabase(folders);
  return ok;
}

}  // namespace keln::win
