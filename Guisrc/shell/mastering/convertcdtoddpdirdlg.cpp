/*
 * Converts the disc in a recorder to a DDP set in a chosen folder, building on CConvertDiscDlg for
 * the source half of the window. CheckName runs on every edit of the name or the folder, after a
 * browse, at start-up, and once more in TargetReady. Its result in problem_ decides both
 * TargetAcceptsOK and TargetReady. Convert takes the set name and the delivery choices at the
 * moment of writing and calls the writer. AfterConversion reports on the same name and, when
 * sending was chosen and the host can send, passes the set to the host's delivery.
 */
#include <shell/mastering/convertcdtoddpdirdlg.h>

#include <kelnapi/tape.h>
#include <kelnui/dataexchange.h>
#include <kelnui/dlgtemplate.h>

#include <filesystem>
#include <optional>

#include <app/common/apptexts.h>
#include <app/common/commonids.h>
#include <app/progress/progressids.h>
#include <app/settings/guisettings.h>
#include <app/shellutil/dirselectiondlg.h>
#include <app/shellutil/shellutilids.h>
#include <shell/mastering/masteringhost.h>
#include <shell/mastering/masteringids.h>
#include <shell/mastering/masteringreport.h>

namespace shell {

const int CConvertCDToDDPDirDlg::IDD = IDD_DISC_TO_DDP;

namespace {

using ui::Ctl;
constexpr ui::Style kTab = ui::WS_TABSTOP;

// These are the same fields the tape dialog fills, here with this dialog's ids and texts.
constexpr ConvertDiscIds kIds{IDC_DISCDDP_SOURCE,
                              IDC_DISCDDP_DISC_LINE,
                              IDC_DISCDDP_SIZE_LABEL,
                              IDC_DISCDDP_SIZE,
                              IDC_DISCDDP_TIME,
                              IDC_DISCDDP_SCAN_INDEXES,
                              IDC_DISCDDP_RW_SUBCODE,
                              IDC_DISCDDP_REFRESH,
                              IDC_DISCDDP_SETTINGS,
                              IDS_ASK_AUDIO_NO_INDEXES_DDP,
                              kProgressDiscToDdp,
                              IDC_DISCDDP_READ_SPEED,
                              IDC_DISCDDP_SOURCE_SETTINGS,
                              IDS_READING_DISC_INFO_WAIT};
// The folder edit and the name edit that ShowSetNameCheck checks together.
constexpr SetNameControls kName{IDC_DISCDDP_FOLDER, IDC_DISCDDP_SET_NAME};
constexpr DeliveryControls kDelivery{IDC_DISCDDP_SEND_FTP, IDC_DISCDDP_SEND_AUTO,
                                     IDC_DISCDDP_ZIP,      IDC_DISCDDP_FTP_SETTINGS,
                                     IDC_DISCDDP_PASSWORD, IDC_DISCDDP_PASSWORD_LABEL};

// The template is built once: the shared source part, then the target rows, then the delivery
// group from y 198, then the buttons at y 298 in a window 316 units high.
const ui::DialogTemplate kTemplate = [] {
  ui::DialogTemplate t{CConvertCDToDDPDirDlg::IDD,
                       "Converting CD/DVD disc to DDP image",
                       280,
                       316,
                       ui::DS_CENTER,
                       8,
                       {},
                       app::IDS_PROGRESS_DISC_TO_DDP};
  AppendSourceTemplate(
      t.controls, kIds,
      {IDC_DISCDDP_SOURCE_LABEL, IDC_DISCDDP_DISC_GROUP, IDC_DISCDDP_READ_SPEED_LABEL});
  t.controls.insert(
      t.controls.end(),
      {
          {Ctl::Static, IDC_DISCDDP_TARGET_LABEL, "&Destination drive", 7, 133, 200, 9, 0,
           IDS_TARGET_DRIVE},
          {Ctl::Edit, IDC_DISCDDP_FOLDER, "", 7, 144, 180, 12,
           ui::WS_BORDER | kTab | ui::ES_AUTOHSCROLL},
          {Ctl::Button, IDC_DISCDDP_BROWSE, "..", 190, 143, 18, 14, kTab},
          {Ctl::Button, IDC_DISCDDP_SETTINGS, "&Settings", 214, 143, 59, 14, kTab,
           IDS_SETTINGS_BUTTON},
          {Ctl::Edit, IDC_DISCDDP_SET_NAME, "", 7, 161, 180, 12, ui::WS_BORDER | kTab},
          // Two lines: the note on a name that is not one folder name wraps.
          {Ctl::Static, IDC_DISCDDP_NAME_NOTE, "", 7, 176, 266, 18, 0},
      });
  // The group starts at y 198, just below the two-line note, which ends at 176 + 18 = 194.
  AppendDeliveryTemplate(t.controls, kDelivery, IDC_DISCDDP_TRANSFER_GROUP, 7, 198);
  t.controls.insert(
      t.controls.end(),
      {
          {Ctl::Button, ui::IDOK, "OK", 98, 298, 55, 14, kTab | ui::BS_DEFPUSHBUTTON, app::IDS_OK},
          {Ctl::Button, ui::IDCANCEL, "Cancel", 158, 298, 55, 14, kTab, app::IDS_CANCEL},
          {Ctl::Button, ui::ID_HELP, "Help", 218, 298, 55, 14, kTab, app::IDS_HELP},
      });
  return t;
}();
const ui::TemplateRegistration kRegistration(kTemplate);

}  // namespace

// The writer is not owned here. The result of ReadTargetParams is not kept.
CConvertCDToDDPDirDlg::CConvertCDToDDPDirDlg(MasteringHost& host, CTape* writer, bool writerOpen,
                                             ui::Wnd* parent)
    : CConvertDiscDlg(IDD, host, kIds, parent), writer_(writer), writerOpen_(writerOpen) {
  // What the writer holds as the dialog opens; its settings read it again.
  // A closed writer gives none; the dialog's own choices do not depend on it.
  (void)ReadTargetParams(writer_);
  // Every keystroke in the name rechecks it, so the note and OK follow the text as it is typed.
  On(ui::EN_CHANGE, IDC_DISCDDP_SET_NAME, [this] { CheckName(); });
  // A typed folder is checked against the name as a chosen one is.
  On(ui::EN_CHANGE, IDC_DISCDDP_FOLDER, [this] { CheckName(); });
  On(ui::BN_CLICKED, IDC_DISCDDP_BROWSE, [this] { OnBrowse(); });
  On(ui::BN_CLICKED, IDC_DISCDDP_SETTINGS, [this] { OnSettings(); });
  // Ticking or unticking sending recomputes the delivery controls. The FTP settings button follows
  // whether the host allows editing them.
  On(ui::BN_CLICKED, IDC_DISCDDP_SEND_FTP,
     [this] { ApplyDeliveryStates(*this, kDelivery, host_.CanEditFtpSettings()); });
  On(ui::BN_CLICKED, IDC_DISCDDP_ZIP, [this] { ApplyZipState(*this, kDelivery); });
  On(ui::BN_CLICKED, IDC_DISCDDP_FTP_SETTINGS, [this] { host_.EditFtpSettings(); });
}

void CConvertCDToDDPDirDlg::DoDataExchange(ui::DataExchange& dx) {
  CConvertDiscDlg::DoDataExchange(dx);
  ui::DDX_Control(dx, IDC_DISCDDP_NAME_NOTE, note_);
}

bool CConvertCDToDDPDirDlg::OnInitDialog() {
  const app::SGuiSettings* settings = host_.Settings();
  // The folder starts as the working directory from the settings, or empty when the host has no
  // settings.
  folder_ = settings ? settings->WorkingDirectory : "";
  CConvertDiscDlg::OnInitDialog();
  SetDlgItemText(IDC_DISCDDP_FOLDER, folder_);
  SetDlgItemText(IDC_DISCDDP_SET_NAME, FreeDiscSetName(folder_));
  InitDeliveryControls(*this, kDelivery, host_.CanEditFtpSettings());
  // A first check, so the note and OK match the proposed name from the start.
  CheckName();
  return true;
}

void CConvertCDToDDPDirDlg::CheckName() {
  // problem_ keeps the result that TargetAcceptsOK and TargetReady test.
  problem_ = ShowSetNameCheck(*this, note_, kName);
  // A source that cannot be converted keeps OK disabled whatever the name.
  if (!SourceUsable())
    EnableDlgItem(ui::IDOK, false);
}

void CConvertCDToDDPDirDlg::OnBrowse() {
  app::CDirSelectionDlg chooser(app::UiText(app::IDS_DIR_SELECTION),
                                app::UiText(app::IDS_DIR_SELECTION_PROMPT), true, false, this);
  // The chooser opens at whatever folder is typed, not only the last one chosen.
  chooser.SetInitialDir(GetDlgItemText(IDC_DISCDDP_FOLDER));
  // A cancelled or empty choice leaves the folder unchanged.
  if (chooser.DoModal() != ui::IDOK || chooser.GetSelectedDir().empty())
    return;
  folder_ = chooser.GetSelectedDir();
  SetDlgItemText(IDC_DISCDDP_FOLDER, folder_);
  // A name that was free in the old folder may be taken in the new one.
  CheckName();
}

void CConvertCDToDDPDirDlg::OnSettings() {
  RunTargetSettings(writer_, writerOpen_, false);
}

bool CConvertCDToDDPDirDlg::TargetReady() {
  // TakeDestination gives either the folder to use or nothing. With nothing, the dialog is not
  // ready and folder_ is kept.
  const std::optional<std::string> folder = TakeDestination(*this, IDC_DISCDDP_FOLDER, folder_);
  if (!folder)
    return false;
  folder_ = *folder;
  // The name is checked once more: the folder may have changed on disk.
  CheckName();
  // A writer is needed as well as a fine name. A null writer refuses even a good name, and Convert
  // relies on this because it dereferences writer_.
  return problem_ == SetNameProblem::Fine && writer_ != nullptr;
}

int CConvertCDToDDPDirDlg::Convert(TKHandle handle, int rwSubcode, TKError_t& err) {
  // The name and delivery choices are read at conversion time, so AfterConversion reports and
  // sends exactly what was written.
  setName_ = GetDlgItemText(IDC_DISCDDP_SET_NAME);
  delivery_ = ReadDelivery(*this, kDelivery);
  return writer_->mf_ConvertCDToDDPDir(folder_.c_str(), setName_.c_str(), rwSubcode, &err, handle,
                                       0);
}

void CConvertCDToDDPDirDlg::AfterConversion(bool converted, const TKError_t& err,
                                            const MasteringReport& report) {
  // The set's path joins the folder and the name. For example, "/data/out" and "SET1" give
  // "/data/out/SET1".
  const std::filesystem::path set = std::filesystem::path(folder_) / setName_;
  // A set about to be sent is told in the log only, as by the project's command.
  if (converted)
    report.Success(MadeText(IDS_DDP_SET_MADE, set), delivery_.sendFtp && host_.CanSendDDP());
  else
    report.Failure(app::FillText(app::UiText(IDS_DDP_SET_NOT_MADE), set.string()), err);
  // Nothing is sent after a failure, when sending was not chosen, or when the host cannot send.
  if (!converted || !delivery_.sendFtp || !host_.CanSendDDP())
    return;
  DdpDelivery d;
  // This is the same path with a trailing slash, for example "/data/out/SET1/".
  d.setFolder = (std::filesystem::path(folder_) / setName_).string() + "/";
  d.destination = folder_;
  d.setName = setName_;
  d.zipPassword = delivery_.zipPassword;
  d.zip = delivery_.zip;
  d.automatic = delivery_.sendAutomatically;
  host_.SendDDPImage(d);
}

}  // namespace shell
