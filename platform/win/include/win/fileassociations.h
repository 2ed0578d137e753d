#pragma once
// File associations over the desktop's own mechanisms (the XDG rules that
// desktops follow): a desktop entry per association under
// $XDG_DATA_HOME/applications, a shared MIME package under
// $XDG_DATA_HOME/mime/packages for a type of the program's own (with the
// MIME database brought up to date), and the default application of the
// type in $XDG_CONFIG_HOME/mimeapps.list. Files are replaced atomically;
// lines of mimeapps.list that are not ours are kept as they are.

#include <filesystem>
#include <string>
#include <vector>

namespace keln::win {

struct XdgFolders {
  std::filesystem::path dataHome;    // $XDG_DATA_HOME, else ~/.local/share
  std::filesystem::path configHome;  // $XDG_CONFIG_HOME, else ~/.config
  static XdgFolders fromEnvironment();
};

struct FileAssociation {
  std::string desktopId;  // "keln-vol.desktop"
  std::string name;       // the entry's Name
  std::string mimeType;   // "application/x-keln-vol"
  // A type of the program's own: its glob ("*.vol") and description go into
  // a MIME package. Empty for a type the system already knows.
  std::string glob;
  std::string comment;
  // The program and its arguments; the file's name follows them.
  std::vector<std::string> command;
};

struct AssociationState {
  // The desktop entry that is the type's default application; empty: none.
  std::string defaultEntry;
  // The command of the entry `desktopId` (program and arguments before the
  // file name); empty when the entry does not exist.
  std::vector<std::string> command;
  // The entry exists and is the type's default.
  bool registered = false;
};

AssociationState queryAssociation(const XdgFolders& folders, const std::string& desktopId,
                                  const std::string& mimeType);

// Writes the entry, the MIME package (when the type has a glob) and the
// default. False when any file could not be written or the MIME database
// not be updated; what could be written stays.
[[nodiscard]] bool registerAssociation(const XdgFolders& folders,
                                       const FileAssociation& association);

// Removes the entry; the default and the program's MIME package only while
// the default is that entry, so another program's association stays.
// Missing files are no failure.
[[nodiscard]] bool unregisterAssociation(const XdgFolders& folders,
                                         const FileAssociation& association);

// The Exec value of a desktop entry for the command followed by the file
// ("%f"): every argument quoted as the desktop entry rules ask where needed.
std::string desktopExec(const std::vector<std::string>& command);
// The arguments of an Exec value, field codes left out; empty when the
// value's quoting is broken.
std::vector<std::string> parseDesktopExec(const std::string& exec);

}  // namespace keln::win
