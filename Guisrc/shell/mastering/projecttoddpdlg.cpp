/*
 * Dialog that asks where the open project's DDP set is made and under what name, and how it is
 * delivered. Its layout is a template built once and registered under IDD, and the shared set-name
 * and delivery helpers work through the control ids in kName and kDelivery. The constructor
 * connects the control notifications; OnInitDialog fills the folder and a free set name and runs
 * the name check once. Every later edit, browse and OK runs the check again, storing its result in
 * problem_. OnOK copies the choices into choice_ only when the folder is accepted and the name is
 * fine.
 */
#include <shell/mastering/projecttoddpdlg.h>

#include <kelnui/dataexchange.h>
#include <kelnui/dlgtemplate.h>

#include <optional>

#include <app/common/apptexts.h>
#include <app/common/commonids.h>
#include <app/shellutil/dirselectiondlg.h>
#include <app/shellutil/shellutilids.h>
#include <devicesettings/devicesettingsids.h>
#include <devicesettings/tapeset.h>
#include <shell/mastering/masteringids.h>

namespace shell {

const int CProjectToDDPDlg::IDD = IDD_PROJECT_TO_DDP;

namespace {

using ui::Ctl;
constexpr ui::Style kTab = ui::WS_TABSTOP;

// The destination edit comes before the name edit because the name is checked against entries in
// that folder.
constexpr SetNameControls kName{IDC_PRJDDP_DESTINATION, IDC_PRJDDP_SET_NAME};
constexpr DeliveryControls kDelivery{IDC_PRJDDP_SEND_FTP, IDC_PRJDDP_SEND_AUTO,
                                     IDC_PRJDDP_ZIP,      IDC_PRJDDP_FTP_SETTINGS,
                                     IDC_PRJDDP_PASSWORD, IDC_PRJDDP_PASSWORD_LABEL};

// Built during static initialisation and registered by kRegistration below, so the template exists
// before any dialog with this IDD is created.
const ui::DialogTemplate kTemplate = [] {
  ui::DialogTemplate t{CProjectToDDPDlg::IDD,
                       "Convert KELN project to DDP image",
                       280,
                       246,
                       ui::DS_CENTER,
                       8,
                       {},
                       IDS_PROJECT_TO_DDP_CAPTION};
  t.controls.insert(t.controls.end(),
                    {
                        {Ctl::GroupBox, IDC_PRJDDP_DESTINATION_GROUP, "Destination", 7, 7, 266, 92,
                         0, IDS_DDP_DESTINATION},
                        {Ctl::Static, IDC_PRJDDP_DESTINATION_LABEL,
                         "Save DDP image directory in:", 14, 19, 230, 9, 0, IDS_DDP_SAVE_IN},
                        {Ctl::Edit, IDC_PRJDDP_DESTINATION, "", 14, 30, 206, 12,
                         ui::WS_BORDER | kTab | ui::ES_AUTOHSCROLL},
                        {Ctl::Button, IDC_PRJDDP_BROWSE, "..", 226, 29, 20, 14, kTab},
                        {Ctl::Static, IDC_PRJDDP_SET_NAME_LABEL, "Directory name for DDP image:",
                         14, 47, 230, 9, 0, IDS_DDP_SET_NAME_LABEL},
                        {Ctl::Edit, IDC_PRJDDP_SET_NAME, "", 14, 58, 160, 12,
                         ui::WS_BORDER | kTab | ui::ES_AUTOHSCROLL},
                        {Ctl::Button, IDC_PRJDDP_DDP_SETTINGS, "DDP Settings", 180, 57, 66, 14,
                         kTab, IDS_DDP_SETTINGS},
                        // Two lines: the note on a name that is not one folder name wraps.
                        {Ctl::Static, IDC_PRJDDP_MESSAGE, "", 14, 75, 232, 18, 0},
                    });
  // The delivery block starts at 104, just below the destination group, which ends at 7 + 92 = 99.
  AppendDeliveryTemplate(t.controls, kDelivery, IDC_PRJDDP_TRANSFER_GROUP, 7, 104);
  t.controls.insert(
      t.controls.end(),
      {
          {Ctl::Button, ui::IDOK, "OK", 156, 226, 55, 14, kTab | ui::BS_DEFPUSHBUTTON, app::IDS_OK},
          {Ctl::Button, ui::IDCANCEL, "Cancel", 218, 226, 55, 14, kTab, app::IDS_CANCEL},
      });
  return t;
}();
const ui::TemplateRegistration kRegistration(kTemplate);

}  // namespace

CProjectToDDPDlg::CProjectToDDPDlg(const std::string& destination, const std::string& projectName,
                                   Context context, ui::Wnd* parent)
    : app::CKelnDialog(IDD, parent),
      destination_(destination),
      projectName_(projectName),
      context_(std::move(context)) {
  On(ui::EN_CHANGE, IDC_PRJDDP_SET_NAME, [this] { CheckName(); });
  // A typed folder is checked against the name as a chosen one is.
  On(ui::EN_CHANGE, IDC_PRJDDP_DESTINATION, [this] { CheckName(); });
  // The FTP settings button is enabled only when the context supplied an ftpSettings command.
  On(ui::BN_CLICKED, IDC_PRJDDP_SEND_FTP,
     [this] { ApplyDeliveryStates(*this, kDelivery, context_.ftpSettings != nullptr); });
  On(ui::BN_CLICKED, IDC_PRJDDP_ZIP, [this] { ApplyZipState(*this, kDelivery); });
  On(ui::BN_CLICKED, IDC_PRJDDP_BROWSE, [this] { OnBrowse(); });
  On(ui::BN_CLICKED, IDC_PRJDDP_DDP_SETTINGS, [this] { OnDdpSettings(); });
  // Guarded as well as disabled: an empty std::function would throw std::bad_function_call if
  // called.
  On(ui::BN_CLICKED, IDC_PRJDDP_FTP_SETTINGS, [this] {
    if (context_.ftpSettings)
      context_.ftpSettings();
  });
}

void CProjectToDDPDlg::DoDataExchange(ui::DataExchange& dx) {
  CKelnDialog::DoDataExchange(dx);
  // Binds message_ to the note control; the name check writes its text there.
  ui::DDX_Control(dx, IDC_PRJDDP_MESSAGE, message_);
}

bool CProjectToDDPDlg::OnInitDialog() {
  CKelnDialog::OnInitDialog();
  // Cleared first so that the check below leaves the note's text to the check's result.
  message_.SetText("");
  SetDlgItemText(IDC_PRJDDP_DESTINATION, destination_);
  // The name suggested is one that FreeProjectSetName derives from the project name and the
  // folder, so OK can start enabled.
  SetDlgItemText(IDC_PRJDDP_SET_NAME, FreeProjectSetName(destination_, projectName_));
  InitDeliveryControls(*this, kDelivery, context_.ftpSettings != nullptr);
  // Run once here because filling the edits above need not raise the EN_CHANGE handlers, and OK's
  // state and problem_ must be right before any user input.
  CheckName();
  return true;
}

void CProjectToDDPDlg::CheckName() {
  // problem_ is what OnOK and NameProblem read, so every path that changes the folder or name must
  // come through here.
  problem_ = ShowSetNameCheck(*this, message_, kName);
}

void CProjectToDDPDlg::OnBrowse() {
  app::CDirSelectionDlg chooser(app::UiText(app::IDS_DIR_SELECTION),
                                app::UiText(app::IDS_DIR_SELECTION_PROMPT), true, false, this);
  // Starts from the edit's current text, not destination_, so a folder the user typed is where the
  // browser opens.
  chooser.SetInitialDir(GetDlgItemText(IDC_PRJDDP_DESTINATION));
  // Cancel or an empty selection keeps the folder as it is.
  if (chooser.DoModal() != ui::IDOK || chooser.GetSelectedDir().empty())
    return;
  destination_ = chooser.GetSelectedDir();
  SetDlgItemText(IDC_PRJDDP_DESTINATION, destination_);
  // A name that was free in the old folder may exist in the new one.
  CheckName();
}

void CProjectToDDPDlg::OnDdpSettings() {
  devicesettings::TapeSheetOptions options;
  // The DDP settings sheet shows only the project medium's page and no SCSI or tape options, and
  // uses the writer's current parameters when the writer is open.
  options.useCurrentParams = context_.writerOpen;
  options.showCD = context_.cdMedium;
  options.showDVD = !context_.cdMedium;
  options.showSCSI = false;
  options.tapeOptions = false;
  devicesettings::CTapeSet sheet(app::UiText(devicesettings::IDS_MASTERING_SETTINGS),
                                 context_.writer, this, 0, options, context_.profile);
  (void)sheet.Run();  // the sheet tells the user of every failure itself
}

void CProjectToDDPDlg::OnOK() {
  // No value means the folder was not accepted; the dialog stays open.
  const std::optional<std::string> destination =
      TakeDestination(*this, IDC_PRJDDP_DESTINATION, destination_);
  if (!destination)
    return;
  // Checked again because an entry with the chosen name may have appeared since the last edit.
  CheckName();
  if (problem_ != SetNameProblem::Fine)
    return;
  // Assigning through the base reference fills only the DeliveryChoice part, leaving destination
  // and setName to the two lines below.
  static_cast<DeliveryChoice&>(choice_) = ReadDelivery(*this, kDelivery);
  choice_.destination = *destination;
  choice_.setName = GetDlgItemText(IDC_PRJDDP_SET_NAME);
  EndDialog(ui::IDOK);
}

}  // namespace shell
