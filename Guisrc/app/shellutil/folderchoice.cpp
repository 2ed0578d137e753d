/*
 * Both kinds of folder choice end in CheckChosenFolder's system-folder guard. A typed path must
 * first resolve through TypedFolder to an existing folder. FolderRefusalText turns the resulting
 * check into the text shown to the user.
 */
#include <app/shellutil/folderchoice.h>

#include <optional>

#include <app/common/apptexts.h>
#include <app/shellutil/folderguard.h>

namespace app {

namespace {

constexpr char kSystemFolderFormat[] =
    "It is not allowed to select: %s\nor a sub-directory of this directory";

}  // namespace

FolderCheck CheckChosenFolder(const std::string& folder, bool allowSystemFolders) {
  FolderCheck check;
  // When system folders are allowed, any folder is taken exactly as given.
  if (!allowSystemFolders) {
    if (std::optional<std::string> refused = FindProtectedFolder(folder)) {
      check.refusal = FolderRefusal::SystemFolder;
      check.systemFolder = *refused;
      return check;
    }
  }
  check.folder = folder;
  return check;
}

FolderCheck CheckTypedFolder(const std::string& text, bool allowSystemFolders) {
  const std::optional<std::string> folder = TypedFolder(text);
  // A NoFolder refusal leaves both folder and systemFolder empty.
  if (!folder) {
    FolderCheck check;
    check.refusal = FolderRefusal::NoFolder;
    return check;
  }
  return CheckChosenFolder(*folder, allowSystemFolders);
}

std::string FolderRefusalText(const FolderCheck& check, const std::string& path, int noFolderText) {
  switch (check.refusal) {
    case FolderRefusal::None:
      return {};
    case FolderRefusal::NoFolder:
      return FillText(UiText(noFolderText), path);
    case FolderRefusal::SystemFolder:
      return FillText(kSystemFolderFormat, check.systemFolder);
  }
  // Reached only for a refusal value outside the enumerators.
  return {};
}

}  // namespace app
