#pragma once
// The checks a folder the user names must pass, wherever it is named: in
// the folder chooser (its tree or its path field) or in a dialog's path
// field beside a Browse button, so that typing a path is never a way round
// what the button's chooser refuses.
#include <string>

namespace app {

// Why a folder cannot be taken; None when it can.
enum class FolderRefusal { None, NoFolder, SystemFolder };

struct FolderCheck {
  std::string folder;  // the folder as it is taken: absolute and plain
  FolderRefusal refusal = FolderRefusal::None;
  std::string systemFolder;  // for SystemFolder: the protected folder it is or lies in
};

// A folder chosen in the chooser's tree, named exactly as it is: no system
// folder, unless the caller allows those.
FolderCheck CheckChosenFolder(const std::string& folder, bool allowSystemFolders);
// A path typed into a path field, the chooser's or a dialog's: it must name
// an existing folder (TypedFolder: absolute, blanks around it dropped),
// which is then checked as a chosen one.
FolderCheck CheckTypedFolder(const std::string& text, bool allowSystemFolders);

// What a refusal tells the user about `path`. `noFolderText` is the UI text
// (one "%s", the path) for a path that names no folder: the chooser points
// at its tree, a path field at the button beside it.
std::string FolderRefusalText(const FolderCheck& check, const std::string& path, int noFolderText);

}  // namespace app
