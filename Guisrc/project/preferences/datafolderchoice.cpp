/*
 * Picks a data folder. ChooseDataFolder runs the directory dialog and passes the selection to
 * UseDataFolderBase, which makes or checks the folder name inside the base and explains any
 * failure; the chooser shows that explanation in a message box.
 */
#include <project/preferences/datafolderchoice.h>

#include <kelnui/services.h>

#include <app/common/apptexts.h>
#include <app/common/folderhelpers.h>
#include <app/shellutil/dirselectiondlg.h>
#include <app/shellutil/shellutilids.h>
#include <project/preferences/preferencerules.h>

namespace project {

std::optional<std::string> ChooseDataFolder(const std::string& prompt, const std::string& name,
                                            const std::string& initialBase) {
  app::CDirSelectionDlg dlg(app::UiText(app::IDS_DIR_SELECTION), prompt, true, false);
  dlg.SetInitialDir(initialBase);
  // Cancel and an empty selection both return nothing and show no message.
  if (dlg.DoModal() != ui::IDOK || dlg.GetSelectedDir().empty())
    return std::nullopt;
  std::string why;
  std::optional<std::string> folder = UseDataFolderBase(dlg.GetSelectedDir(), name, &why);
  // Cancel and failure return the same empty result; only a failure shows a message, captioned
  // with the folder name.
  if (!folder)
    ui::AfxMessageBox(why, ui::MB_OK | ui::MB_ICONEXCLAMATION, name + " Folder Creation");
  return folder;
}

std::optional<std::string> UseDataFolderBase(const std::string& base, const std::string& name,
                                             std::string* why) {
  const std::string folder = DataFolderIn(base, name);
  // CreateSubFolder answers false alike for both failures; whether the
  // folder was there before tells them apart.
  const bool existed = app::PathExists(folder);
  bool created = false, writable = false;
  if (app::CreateSubFolder(base, name, &created, &writable))
    return folder;
  // why may be null when the caller only needs the result; the text depends on whether the folder
  // existed before the attempt.
  if (why)
    *why = existed ? "The '" + name +
                         "' folder already exists in the selected folder but you don't have write "
                         "permissions.\nThe folder could not be changed."
                   : "Couldn't create new '" + name +
                         "' folder.\nYou may not have permission to use the selected folder.";
  return std::nullopt;
}

}  // namespace project
