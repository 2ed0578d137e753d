/*
 * Helpers the DDP dialogs share for the set name and the FTP transfer group. ShowSetNameCheck
 * checks the set name against the destination folder, shows the result in a coloured label and
 * enables OK only when the check passes. TakeDestination accepts the destination field's text
 * either as the value the dialog placed there or after the typed-folder check. The delivery
 * helpers work from the checkbox states. InitDeliveryControls sets zip on and send off before
 * ApplyDeliveryStates derives the enabled controls from them, and ReadDelivery reads the boxes
 * back with the password cut to kZipPasswordMax characters.
 */
#include <shell/mastering/ddpsetcontrols.h>

#include <kelnui/services.h>

#include <system_error>

#include <app/common/apptexts.h>
#include <app/shellutil/folderchoice.h>
#include <app/shellutil/shellutilids.h>
#include <shell/mastering/masteringids.h>

namespace shell {

// Both edits are read afresh on each call, so it must run again after either one changes. Only the
// Unreadable text is a template, filled with the lookup error's message; the other problems show
// their text as it is.
SetNameProblem ShowSetNameCheck(ui::Dialog& dlg, ui::CLabel& note, const SetNameControls& ids) {
  std::error_code lookup;
  const SetNameProblem problem =
      CheckSetName(dlg.GetDlgItemText(ids.folder), dlg.GetDlgItemText(ids.name), &lookup);
  // Fine resets the note to black and empty, so an earlier red message does not stay after the
  // name is corrected.
  if (problem == SetNameProblem::Fine)
    note.SetTextColor(ui::RGB(0, 0, 0)).SetText("");
  else if (problem == SetNameProblem::Unreadable)
    note.SetTextColor(ui::RGB(255, 0, 0))
        .SetText(app::FillText(app::UiText(SetNameProblemText(problem)), lookup.message()));
  else
    note.SetTextColor(ui::RGB(255, 0, 0)).SetText(app::UiText(SetNameProblemText(problem)));
  // OK follows the latest check, so the dialog cannot be confirmed while any problem other than
  // Fine stands.
  dlg.EnableDlgItem(ui::IDOK, problem == SetNameProblem::Fine);
  return problem;
}

// On refusal the user sees a warning box and the focus returns to the field, and the caller gets
// nullopt.
std::optional<std::string> TakeDestination(ui::Dialog& dlg, int folderId, const std::string& put) {
  const std::string text = dlg.GetDlgItemText(folderId);
  // This is exact string equality: any edit to the placed folder, even one added character, sends
  // the text through the typed-folder check.
  if (text == put)
    return put;
  const app::FolderCheck check = app::CheckTypedFolder(text, false);
  // The checker's folder is returned, not the raw text, so the caller gets the path in the form
  // the check produced.
  if (check.refusal == app::FolderRefusal::None)
    return check.folder;
  ui::AfxMessageBox(app::FolderRefusalText(check, text, app::IDS_FOLDER_FIELD_NO_FOLDER),
                    ui::MB_OK | ui::MB_ICONEXCLAMATION);
  dlg.GotoDlgCtrl(folderId);
  return std::nullopt;
}

// Coordinates are offsets from (x, y) in dialog units. The label spans y+48 to y+76 and the
// password edit sits at y+78 with a height of 12, ending at 90, inside the group height of 96.
void AppendDeliveryTemplate(std::vector<ui::ControlTemplate>& controls, const DeliveryControls& ids,
                            int groupId, int x, int y) {
  using ui::Ctl;
  // The group box and the label get no tab stop, so tabbing moves only between the boxes, the
  // button and the edit.
  constexpr ui::Style kTab = ui::WS_TABSTOP;
  controls.insert(controls.end(), {
                                      {Ctl::GroupBox, groupId, "DDP image transfer", x, y, 266,
                                       kDeliveryGroupHeight, 0, IDS_DDP_TRANSFER},
                                      {Ctl::CheckBox, ids.send, "Send DDP image using FTP", x + 7,
                                       y + 11, 180, 10, kTab, IDS_DDP_SEND_FTP},
                                      {Ctl::Button, ids.ftpSettings, "FTP Settings", x + 193, y + 9,
                                       66, 14, kTab, IDS_DDP_FTP_SETTINGS},
                                      {Ctl::CheckBox, ids.automatic,
                                       "Automatically send the image after conversion", x + 17,
                                       y + 24, 242, 10, kTab, IDS_DDP_AUTO_SEND},
                                      {Ctl::CheckBox, ids.zip, "ZIP the image before sending",
                                       x + 17, y + 36, 242, 10, kTab, IDS_DDP_ZIP},
                                      {Ctl::Static, ids.passwordLabel, "ZIP password:", x + 17,
                                       y + 48, 242, 28, 0, IDS_DDP_ZIP_PASSWORD},
                                      {Ctl::Edit, ids.password, "", x + 17, y + 78, 120, 12,
                                       ui::WS_BORDER | kTab | ui::ES_PASSWORD | ui::ES_AUTOHSCROLL},
                                  });
}

// With send unchecked, the ApplyDeliveryStates call that follows disables the automatic, zip, FTP
// settings and password controls until send is ticked.
void InitDeliveryControls(ui::Dialog& dlg, const DeliveryControls& ids, bool ftpSettingsExist) {
  dlg.LimitText(ids.password, kZipPasswordMax);
  dlg.CheckDlgButton(ids.zip, 1);
  dlg.CheckDlgButton(ids.send, 0);
  ApplyDeliveryStates(dlg, ids, ftpSettingsExist);
}

// Example: send=1, zip=1 and ftpSettingsExist=false enable automatic, zip, password and its label,
// but leave FTP settings disabled.
void ApplyDeliveryStates(ui::Dialog& dlg, const DeliveryControls& ids, bool ftpSettingsExist) {
  const bool send = dlg.IsDlgButtonChecked(ids.send) != 0;
  const bool zip = dlg.IsDlgButtonChecked(ids.zip) != 0;
  dlg.EnableDlgItem(ids.automatic, send);
  dlg.EnableDlgItem(ids.zip, send);
  dlg.EnableDlgItem(ids.ftpSettings, send && ftpSettingsExist);
  dlg.EnableDlgItem(ids.password, send && zip);
  dlg.EnableDlgItem(ids.passwordLabel, send && zip);
}

// The send box is not consulted here; this relies on the zip box being clickable only while send
// is checked.
void ApplyZipState(ui::Dialog& dlg, const DeliveryControls& ids) {
  const bool zip = dlg.IsDlgButtonChecked(ids.zip) != 0;
  dlg.EnableDlgItem(ids.password, zip);
  dlg.EnableDlgItem(ids.passwordLabel, zip);
}

DeliveryChoice ReadDelivery(ui::Dialog& dlg, const DeliveryControls& ids) {
  DeliveryChoice c;
  // substr caps the text at kZipPasswordMax characters even if the edit holds more, and shorter
  // text is kept whole. The password is read even when zip is off.
  c.zipPassword = dlg.GetDlgItemText(ids.password).substr(0, kZipPasswordMax);
  c.sendFtp = dlg.IsDlgButtonChecked(ids.send) != 0;
  c.sendAutomatically = dlg.IsDlgButtonChecked(ids.automatic) != 0;
  c.zip = dlg.IsDlgButtonChecked(ids.zip) != 0;
  return c;
}

}  // namespace shell
