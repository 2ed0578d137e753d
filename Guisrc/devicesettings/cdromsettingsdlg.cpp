/*
 * Edits one recorder's copy-reading settings, which the recorder engine keeps as its defaults.
 * OnInitDialog reads the defaults into params_ and turns them into a CopyReadSettings.
 * DoDataExchange moves that value to and from the copy-read controls shared with the settings
 * sheet. OnOK checks the controls, writes the value back into params_ and hands params_ to
 * mf_SetDefaults. With no recorder nothing is read or written, and OK just closes.
 */
#include <devicesettings/cdromsettingsdlg.h>

#include <kelnapi/recorder.h>
#include <kelnui/dlgtemplate.h>
#include <kelnui/services.h>

#include <app/common/apptexts.h>
#include <devicesettings/copyreadcontrols.h>
#include <devicesettings/devicesettingsids.h>

namespace devicesettings {

const int CCDROMSettingsDlg::IDD = IDD_CDROM_SETTINGS;

namespace {

const CopyReadIds kIds{IDC_CDROMSET_SCAN,        IDC_CDROMSET_ATIME,         IDC_CDROMSET_CRC,
                       IDC_CDROMSET_POSTGAP,     IDC_CDROMSET_RETRIES_LABEL, IDC_CDROMSET_RETRIES,
                       IDC_CDROMSET_RETRIES_SPIN};

// The shared controls end at y 84 (the retries edit starts at 72 and is 12 high), so OK and Cancel
// at y 98 sit below all of them.
std::vector<ui::ControlTemplate> Controls() {
  std::vector<ui::ControlTemplate> controls = CopyReadControls(kIds);
  controls.push_back(
      {ui::Ctl::Button, ui::IDOK, "OK", 70, 98, 50, 14, ui::WS_TABSTOP | ui::BS_DEFPUSHBUTTON});
  controls.push_back({ui::Ctl::Button, ui::IDCANCEL, "Cancel", 130, 98, 50, 14, ui::WS_TABSTOP});
  return controls;
}

const ui::DialogTemplate kTemplate{
    CCDROMSettingsDlg::IDD, "CD-ROM Settings", 250, 120, ui::DS_CENTER, 8, Controls(),
    IDS_CDROM_SETTINGS};
const ui::TemplateRegistration kRegistration(kTemplate);

// The recorder's own command mode.
constexpr uint16_t kOwnMode = 4096;

}  // namespace

CCDROMSettingsDlg::CCDROMSettingsDlg(CRecorder* recorder, ui::Wnd* parent)
    : app::CKelnDialog(IDD, parent), recorder_(recorder) {
  // The engine record reaches the interface and changer records through these pointers into this
  // object, so a copied dialog would point at the old object's members.
  params_.Interface = &interface_;
  params_.MediumChanger = &changer_;
}

bool CCDROMSettingsDlg::OnInitDialog() {
  TKError_t err{};
  // A null recorder counts as read. The values then come from the zero-initialised params_, and OK
  // stays enabled.
  const bool read = !recorder_ || recorder_->mf_GetDefaults(&params_, &err, kOwnMode);
  // The value is taken even when the read failed, so the controls show what params_ holds, which
  // is zeros unless the engine wrote part of it.
  values_ = CopyReadSettings::From(params_);
  // The spin uses the same bounds that ExchangeCopyRead checks, so the arrows cannot step to a
  // count that validation then rejects.
  Spin(IDC_CDROMSET_RETRIES_SPIN).SetRange(kC2RetriesRange.lo, kC2RetriesRange.hi);
  const bool shown = app::CKelnDialog::OnInitDialog();
  if (!read) {
    // Settings that were never read are not written back over the engine's.
    ShowEngineRefusal(IDS_RECORDER_PARAMS_UNREADABLE, err);
    // Only Cancel can close the dialog now.
    EnableDlgItem(ui::IDOK, false);
  }
  return shown;
}

void CCDROMSettingsDlg::DoDataExchange(ui::DataExchange& dx) {
  ExchangeCopyRead(dx, kIds, values_);
}

void CCDROMSettingsDlg::OnOK() {
  // Fails when a control does not validate, for example 1001 read retries. params_ is not touched
  // then, and the dialog stays open.
  if (!UpdateData(true))
    return;
  // params_ still holds every other field of the defaults read at start, and all of them go back
  // with the edited values.
  values_.StoreInto(params_);
  TKError_t err{};
  // With no recorder the write is skipped and the dialog closes as accepted.
  if (recorder_ && !recorder_->mf_SetDefaults(&params_, &err, kOwnMode)) {
    ShowEngineRefusal(IDS_RECORDER_PARAMS_REFUSED, err);
    return;
  }
  EndDialog(ui::IDOK);
}

// The engine's text follows a blank line only when it is not empty. The caption is the dialog's
// own title text.
void CCDROMSettingsDlg::ShowEngineRefusal(int textId, const TKError_t& err) {
  std::string text = app::UiText(textId);
  if (err.ErrorText[0] != '\0')
    text += std::string("\n\n") + err.ErrorText;
  ui::AfxMessageBox(text, ui::MB_OK | ui::MB_ICONEXCLAMATION, app::UiText(IDS_CDROM_SETTINGS));
}

}  // namespace devicesettings
