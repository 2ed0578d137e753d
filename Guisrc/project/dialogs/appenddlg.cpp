/*
 * Lets the user pick an existing track on a disc to append after, the type of the new track and,
 * for some tracks, a project name. The recorder constructor wraps the engine's disc information
 * read in a reader function. OnInitDialog reads the disc once and may end at once with
 * kCannotAppend after asking about a single-session, blank or unreadable disc; otherwise it fills
 * the combo with target rows. OnSelchangeTarget then decodes session and track from the selected
 * row's item data and enables the allowed track types and the name. OnOK validates and may warn
 * before ending, and GetAppendTarget turns session_, track_, mode_, choice_ and name_ into the
 * caller's result.
 */
#include <project/dialogs/appenddlg.h>

#include <kelnapi/recorder.h>
#include <kelnui/dlgtemplate.h>
#include <kelnui/services.h>
#include <resource/strings.h>

#include <app/callbacks/enginecallbacks.h>
#include <app/common/apptexts.h>
#include <app/common/commonids.h>
#include <app/settings/stringresources.h>
#include <project/dialogs/appendrules.h>
#include <project/dialogs/projectdialogids.h>

namespace project {

const int CAppendDlg::IDD = IDD_APPEND;

namespace {

using ui::Ctl;

// CBS_SORT sorts the combo, so its row order need not match AppendTargetRows; this is why rows are
// found through their item data. The name label and edit start disabled until a target needs a
// name.
const ui::DialogTemplate kTemplate{
    CAppendDlg::IDD,
    "Append Track (advanced)",
    288,
    138,
    ui::DS_CENTER,
    8,
    {
        {Ctl::Static, IDC_APPEND_TARGET_LABEL, "&Existing track on the disc to append to", 7, 7,
         274, 10, 0, IDS_APPEND_TARGET},
        {Ctl::ComboBox, IDC_APPEND_TARGET, "", 7, 19, 274, 100, ui::WS_TABSTOP | ui::CBS_SORT},
        {Ctl::GroupBox, IDC_APPEND_TYPE_GROUP, "New &track type to create", 7, 38, 274, 50, 0,
         IDS_APPEND_TYPE_GROUP},
        {Ctl::RadioButton, IDC_APPEND_MODE1, "Data mode &1 (CD-ROM)", 14, 50, 200, 10,
         ui::WS_GROUP | ui::WS_TABSTOP, IDS_APPEND_MODE1},
        {Ctl::RadioButton, IDC_APPEND_MODE2, "Data mode &2 (CD-ROM XA)", 14, 62, 200, 10, 0,
         IDS_APPEND_MODE2},
        {Ctl::RadioButton, IDC_APPEND_AUDIO, "&Audio", 14, 74, 200, 10, 0, IDS_APPEND_AUDIO},
        {Ctl::Static, IDC_APPEND_NAME_LABEL, "New &project filename:", 7, 97, 100, 10,
         ui::WS_DISABLED, IDS_APPEND_NAME},
        {Ctl::Edit, IDC_APPEND_NAME, "", 110, 95, 171, 12,
         ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_AUTOHSCROLL | ui::WS_DISABLED},
        {Ctl::Button, ui::IDOK, "&OK", 118, 117, 50, 14, ui::WS_TABSTOP | ui::BS_DEFPUSHBUTTON,
         app::IDS_OK_MNEMONIC},
        {Ctl::Button, ui::IDCANCEL, "&Cancel", 174, 117, 50, 14, ui::WS_TABSTOP,
         app::IDS_CANCEL_MNEMONIC},
        {Ctl::Button, ui::ID_HELP, "&Help", 230, 117, 50, 14, ui::WS_TABSTOP},
    },
    IDS_APPEND_TEMPLATE_CAPTION};
// Makes kTemplate known under IDD_APPEND at static initialisation, before any CAppendDlg is
// created.
const ui::TemplateRegistration kRegistration(kTemplate);

}  // namespace

// A null recorder makes the reader report failure, which OnInitDialog treats as no disc
// information; a nonzero mf_DiscInfo result counts as success.
CAppendDlg::CAppendDlg(CRecorder* recorder, ui::Wnd* parent)
    : CAppendDlg(
          [recorder](TKDiscInfoEx_t& info) {
            TKError_t err{};
            return recorder && recorder->mf_DiscInfo(&info, &err, 0, 0x1000) != 0;
          },
          parent) {}

CAppendDlg::CAppendDlg(DiscReader reader, ui::Wnd* parent)
    : CKelnDialog(IDD, parent),
      reader_(std::move(reader)),
      info_(std::make_unique<TKDiscInfoEx_t>()) {
  // Each change of the target row runs OnSelchangeTarget again, so session, track, mode and the
  // enabled controls follow the row.
  On(ui::CBN_SELCHANGE, IDC_APPEND_TARGET, [this] { OnSelchangeTarget(); });
}

CAppendDlg::~CAppendDlg() = default;

// Installed engine callbacks answer directly. Otherwise type 1 shows OK only and any other type
// shows OK and Cancel, with OK mapped to 2 and Cancel to 3, the codes the callers test.
int CAppendDlg::AskDisc(int textId, int type) {
  const std::string text = app::UiText(textId);
  if (app::EngineCallbacks* c = app::EngineCallbacks::Current())
    return c->MessageDialog(text.c_str(), type, 2, nullptr);
  const int answer = ui::AfxMessageBox(text, type == 1 ? ui::MB_OK : ui::MB_OKCANCEL);
  return answer == ui::IDCANCEL ? 3 : 2;
}

bool CAppendDlg::OnInitDialog() {
  ShowDlgItem(ui::ID_HELP, false);
  // A failed read leaves the record empty rather than stale.
  *info_ = TKDiscInfoEx_t{};
  if (reader_ && reader_(*info_)) {
    // firstWritable of -1 makes an OK answer end the dialog; without callbacks that box offers
    // only OK, so the dialog always ends.
    if (info_->firstWritable == -1) {
      if (AskDisc(IDS_APPEND_SINGLE_SESSION, 1) == 2) {
        EndDialog(kCannotAppend);
        return false;
      }
    } else if (info_->firstWritable == 0 && AskDisc(IDS_APPEND_BLANK_DISC, 2) == 3) {
      EndDialog(kCannotAppend);
      return false;
    }
  } else {
    *info_ = TKDiscInfoEx_t{};
    if (AskDisc(IDS_NO_DISC_INFO, 2) == 3) {
      EndDialog(kCannotAppend);
      return false;
    }
  }
  LimitText(IDC_APPEND_NAME, kAppendNameLimit);
  // SetCurSel sends no CBN_SELCHANGE, so OnSelchangeTarget is called directly to set session,
  // track, mode and the controls for the default row.
  FillTargetList();
  SelectDefaultTarget();
  OnSelchangeTarget();
  SetWindowText(app::UiText(IDS_APPEND_CAPTION));
  return CKelnDialog::OnInitDialog();
}

void CAppendDlg::FillTargetList() {
  ui::ComboBox targets = Combo(IDC_APPEND_TARGET);
  targets.ResetContent();
  for (const AppendRow& row : AppendTargetRows(*info_)) {
    // AddString returns a negative index on failure, and only rows that were added get their item
    // data.
    const int at = targets.AddString(row.text);
    if (at >= 0)
      targets.SetItemData(at, row.data);
  }
  // Without a row there is nothing to append after.
  EnableDlgItem(ui::IDOK, targets.GetCount() > 0);
}

void CAppendDlg::SelectDefaultTarget() {
  ui::ComboBox targets = Combo(IDC_APPEND_TARGET);
  // The first row is the fallback and -1 clears the selection for an empty list;
  // DefaultAppendTarget overrides this only if its data is found among the rows.
  targets.SetCurSel(targets.GetCount() > 0 ? 0 : -1);
  if (const std::optional<std::intptr_t> data = DefaultAppendTarget(*info_)) {
    const int row = targets.FindItemData(*data);
    if (row >= 0)
      targets.SetCurSel(row);
  }
}

int32_t CAppendDlg::SelectedRawMode() const {
  // session_ is 0 only when no row is selected, and then the raw mode is 0 rather than a track's
  // mode.
  return session_ == 0 ? 0 : DiscTrackMode(*info_, track_);
}

void CAppendDlg::OnSelchangeTarget() {
  ui::ComboBox targets = Combo(IDC_APPEND_TARGET);
  const int row = targets.GetCurSel();
  if (row >= 0) {
    const std::intptr_t data = targets.GetItemData(row);
    // Item data packs the session in the low 16 bits and the track above them: 0x30002 gives
    // session 2 and track 3.
    session_ = static_cast<int>(data & 0xFFFF);
    track_ = static_cast<int>(data >> 16);
    const int32_t raw = DiscTrackMode(*info_, track_);
    // Only data mode 1, mode 2 and mode 2 XA are kept as mode_; any other mode of the track
    // becomes 1.
    mode_ = (raw == TK_MODE_DATA1 || raw == TK_MODE_2 || raw == TK_MODE_2_XA) ? raw : 1;
  } else {
    session_ = track_ = 0;
    mode_ = 0;
  }

  // The track-type and name controls are shown only for CD discs, and the radios are enabled only
  // if the disc is a CD and the track's raw mode allows them.
  const bool cd = IsCDDisc(*info_);
  for (int id : {IDC_APPEND_MODE1, IDC_APPEND_MODE2, IDC_APPEND_AUDIO, IDC_APPEND_TYPE_GROUP,
                 IDC_APPEND_NAME_LABEL, IDC_APPEND_NAME})
    ShowDlgItem(id, cd);
  const int32_t raw = SelectedRawMode();
  const TrackTypeChoice allowed = TrackTypeChoiceFor(raw);
  EnableDlgItem(IDC_APPEND_MODE1, cd && allowed.mode1);
  EnableDlgItem(IDC_APPEND_MODE2, cd && allowed.mode2);
  EnableDlgItem(IDC_APPEND_AUDIO, cd && allowed.audio);
  // choice_ is replaced on each row change, so the radio exchange in DoDataExchange picks up the
  // allowed default.
  choice_ = allowed.choice;

  nameRequired_ = AppendNameRequired(raw);
  EnableDlgItem(IDC_APPEND_NAME_LABEL, nameRequired_);
  EnableDlgItem(IDC_APPEND_NAME, nameRequired_);
}

// The radio index is exchanged both ways. On load the edit receives name_. On save an invalid name
// fails the exchange with its message and leaves name_ as it was.
void CAppendDlg::DoDataExchange(ui::DataExchange& dx) {
  CKelnDialog::DoDataExchange(dx);
  ui::DDX_Radio(dx, IDC_APPEND_MODE1, choice_);
  if (!dx.Prepare(IDC_APPEND_NAME))
    return;
  if (!dx.save) {
    SetDlgItemText(IDC_APPEND_NAME, name_);
    return;
  }
  const std::optional<std::string> name = ValidateAppendVolumeName(GetDlgItemText(IDC_APPEND_NAME));
  if (!name) {
    dx.Fail(app::UiText(IDS_APPEND_NAME_INVALID));
    return;
  }
  name_ = *name;
}

void CAppendDlg::OnOK() {
  // A failed exchange keeps the dialog open, with the message already shown by the exchange.
  if (!UpdateData(true))
    return;
  if (nameRequired_ && name_.empty()) {
    ui::AfxMessageBox(app::UiText(IDS_APPEND_NAME_REQUIRED), ui::MB_OK | ui::MB_ICONEXCLAMATION,
                      app::LoadStringResource(res::IDS_CAPTION_ERROR).value_or(""));
    return;
  }
  // AppendWarningTextId returns 0 when there is nothing to warn about; otherwise any answer but
  // Yes keeps the dialog open.
  const bool compatible = IsTrackTypeCompatible(SelectedRawMode(), SelectedTrackMode(choice_));
  const bool safe = IsAppendPositionSafe(*info_, session_, track_);
  if (const int question = AppendWarningTextId(compatible, safe)) {
    if (ui::AfxMessageBox(app::UiText(question), ui::MB_YESNO | ui::MB_ICONINFORMATION,
                          app::LoadStringResource(res::IDS_CAPTION_WARNING).value_or("")) !=
        ui::IDYES)
      return;
  }
  EndDialog(ui::IDOK);
}

AppendTarget CAppendDlg::GetAppendTarget() const {
  AppendTarget t;
  t.sessionValue = session_;
  t.trackValue = track_;
  // volumeName is filled only when the selected track's mode is audio, and keeps its default
  // otherwise.
  if (mode_ == TK_MODE_AUDIO)
    t.volumeName = name_;
  t.trackType = AppendTrackType(SelectedTrackMode(choice_));
  return t;
}

}  // namespace project
