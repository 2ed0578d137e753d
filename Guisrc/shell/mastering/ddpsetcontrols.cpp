#include <shell/mastering/ddpsetcontrols.h>

#include <app/common/apptexts.h>

namespace shell {

SetNameProblem ShowSetNameCheck(ui::Dialog& dlg, ui::CLabel& note, const SetNameControls& ids) {
  const SetNameProblem problem =
      CheckSetName(dlg.GetDlgItemText(ids.folder), dlg.GetDlgItemText(ids.name));
  if (problem == SetNameProblem::Fine)
    note.SetTextColor(ui::RGB(0, 0, 0)).SetText("");
  else
    note.SetTextColor(ui::RGB(255, 0, 0)).SetText(app::UiText(SetNameProblemText(problem)));
  dlg.EnableDlgItem(ui::IDOK, problem == SetNameProblem::Fine);
  return problem;
}

void InitDeliveryControls(ui::Dialog& dlg, const DeliveryControls& ids, bool ftpSettingsExist) {
  dlg.LimitText(ids.password, kZipPasswordMax);
  dlg.CheckDlgButton(ids.zip, 1);
  dlg.CheckDlgButton(ids.send, 0);
  ApplyDeliveryStates(dlg, ids, ftpSettingsExist);
}

void ApplyDeliveryStates(ui::Dialog& dlg, const DeliveryControls& ids, bool ftpSettingsExist) {
  const bool send = dlg.IsDlgButtonChecked(ids.send) != 0;
  const bool zip = dlg.IsDlgButtonChecked(ids.zip) != 0;
  dlg.EnableDlgItem(ids.automatic, send);
  dlg.EnableDlgItem(ids.zip, send);
  dlg.EnableDlgItem(ids.ftpSettings, send && ftpSettingsExist);
  dlg.EnableDlgItem(ids.password, send && zip);
  dlg.EnableDlgItem(ids.passwordLabel, send && zip);
}

void ApplyZipState(ui::Dialog& dlg, const DeliveryControls& ids) {
  const bool zip = dlg.IsDlgButtonChecked(ids.zip) != 0;
  dlg.EnableDlgItem(ids.password, zip);
  dlg.EnableDlgItem(ids.passwordLabel, zip);
}

DeliveryChoice ReadDelivery(ui::Dialog& dlg, const DeliveryControls& ids) {
  DeliveryChoice c;
  c.zipPassword = dlg.GetDlgItemText(ids.password).substr(0, kZipPasswordMax);
  c.sendFtp = dlg.IsDlgButtonChecked(ids.send) != 0;
  c.sendAutomatically = dlg.IsDlgButtonChecked(ids.automatic) != 0;
  c.zip = dlg.IsDlgButtonChecked(ids.zip) != 0;
  return c;
}

}  // namespace shell
