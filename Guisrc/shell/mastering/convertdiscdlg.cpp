/*
 * Shared base of the disc conversion dialogs. The constructor locks the free recorders into
 * locked_ and wires the source controls, and ReleaseRecorders gives them back once, from OnOK,
 * OnCancel or the destructor. The slow start runs after the window is shown: OnShowWindow posts
 * WM_FIRST_SHOW and its handler runs FirstShow a single time, which fills the source list and
 * calls RefreshSource. RefreshSource reads the chosen source's disc into disc_, shows its summary,
 * fills the read speeds and sets which controls are enabled. OnOK asks about an unscanned audio
 * disc, lets the target refuse, then calls Convert under a progress window and AfterConversion
 * after it.
 */
#include <shell/mastering/convertdiscdlg.h>

#include <kelnapi/kelnapi.h>
#include <kelnapi/recorder.h>
#include <kelnapi/tape.h>
#include <kelnui/messages.h>
#include <kelnui/services.h>

#include <QComboBox>

#include <memory>

#include <app/common/apptexts.h>
#include <app/progress/operationscope.h>
#include <app/progress/progressids.h>
#include <app/progress/waitcursor.h>
#include <devices/devicemanager.h>
#include <devices/savedrecorderparams.h>
#include <devicesettings/cdrset.h>
#include <devicesettings/devicesettingsids.h>
#include <devicesettings/speedcombo.h>
#include <devicesettings/tapeset.h>
#include <discops/copydiscrules.h>
#include <shell/devicecommands/devicecommandids.h>
#include <shell/mastering/masteringhost.h>
#include <shell/mastering/masteringids.h>
#include <shell/mastering/masteringreport.h>

namespace shell {

namespace {

// Tested against disc_->mediaFlags to hide the CD copy options, to pick the DVD read-speed setters
// and to show the DVD settings pages.
constexpr uint64_t kDvdFlag = TK_MEDIA_LO_DVD;
// ShowStatus paints notes and problems in kRed and a described disc in kBlack.
constexpr ui::COLORREF kRed = ui::RGB(255, 0, 0);
constexpr ui::COLORREF kBlack = ui::RGB(0, 0, 0);
// The mode the conversion dialogs read a tape's or DDP writer's parameters in.
constexpr uint16_t kTapeParamsMode = 4096;

}  // namespace

void AppendSourceTemplate(std::vector<ui::ControlTemplate>& controls, const ConvertDiscIds& ids,
                          const SourceTemplateIds& labels) {
  using ui::Ctl;
  constexpr ui::Style kTab = ui::WS_TABSTOP;
  constexpr ui::Style kReadOnly = ui::WS_BORDER | ui::ES_READONLY | ui::ES_AUTOHSCROLL;
  controls.insert(
      controls.end(),
      {
          // The source's name has the whole width: a recorder's name with
          // its drive, kind, maker, model and revision is long.
          {Ctl::Static, labels.sourceLabel, "S&ource drive", 7, 7, 266, 9, 0, IDS_SOURCE_DRIVE},
          {Ctl::ComboBox, ids.source, "", 7, 18, 266, 80, kTab},
          {Ctl::Static, labels.readSpeedLabel, "&Read speed", 7, 37, 56, 9, 0, IDS_COPY_READ_SPEED},
          {Ctl::ComboBox, ids.readSpeed, "", 65, 35, 56, 80, kTab},
          {Ctl::Button, ids.refresh, "R&efresh", 214, 34, 59, 14, kTab, IDS_REFRESH},
          {Ctl::GroupBox, labels.discGroup, "Disc Information", 7, 54, 266, 44, 0, IDS_DISC_INFO},
          {Ctl::Static, ids.discLine, "", 14, 67, 252, 10, 0},
          {Ctl::Static, ids.sizeLabel, "Disc Size:", 14, 82, 60, 9, 0, IDS_DISC_SIZE},
          {Ctl::Edit, ids.size, "", 76, 80, 52, 12, kReadOnly},
          {Ctl::Edit, ids.time, "", 132, 80, 60, 12, kReadOnly},
          {Ctl::Button, ids.sourceSettings, "&Settings", 200, 79, 66, 14, kTab,
           IDS_SETTINGS_BUTTON},
          {Ctl::CheckBox, ids.scanIndexes, "Scan all track &index points before copying", 7, 104,
           266, 10, kTab, devicesettings::IDS_SCAN_INDEXES},
          {Ctl::CheckBox, ids.rwSubcode, "Include R-W subcode data (for CD+G)", 7, 117, 266, 10,
           kTab, IDS_RW_SUBCODE},
      });
}

// table_ may be null; every later use checks it, and a null table leaves locked_ empty, so the
// source list stays empty and OK stays disabled.
CConvertDiscDlg::CConvertDiscDlg(int templateId, MasteringHost& host, const ConvertDiscIds& ids,
                                 ui::Wnd* parent)
    : app::CKelnDialog(templateId, parent),
      host_(host),
      ids_(ids),
      table_(host.Devices()),
      disc_(std::make_unique<TKDiscInfoEx_t>()),
      targetParams_(host.Api()) {
  // The recorders are locked for the whole life of the dialog, not only while converting.
  if (table_)
    table_->LockFreeRecorders(locked_, false, false, true);
  // Choosing another source and pressing Refresh both re-read the disc from scratch.
  On(ui::CBN_SELCHANGE, ids_.source, [this] { RefreshSource(); });
  On(ui::BN_CLICKED, ids_.refresh, [this] { RefreshSource(); });
  // Each read-speed item carries its speed as item data; with no selection (-1) the last chosen
  // speed is kept.
  On(ui::CBN_SELCHANGE, ids_.readSpeed, [this] {
    ui::ComboBox speeds = Combo(ids_.readSpeed);
    const int sel = speeds.GetCurSel();
    if (sel >= 0)
      readSpeed_ = static_cast<uint16_t>(speeds.GetItemData(sel));
  });
  On(ui::BN_CLICKED, ids_.sourceSettings, [this] { OnSourceSettings(); });
  // Posted by OnShowWindow, so the handler runs only after the show has been processed and the
  // window can paint before the slow device reads.
  OnMessage(ui::WM_FIRST_SHOW, [this](ui::WPARAM, ui::LPARAM) {
    OnFirstShowMessage();
    return ui::LRESULT{0};
  });
}

// ReleaseRecorders is guarded by released_, so the release here is skipped when OnOK or OnCancel
// already gave the recorders back.
CConvertDiscDlg::~CConvertDiscDlg() {
  ReleaseRecorders();
}

void CConvertDiscDlg::ReleaseRecorders() {
  if (released_ || !table_)
    return;
  released_ = true;
  table_->ReleaseRecorders(locked_, false);
}

void CConvertDiscDlg::DoDataExchange(ui::DataExchange& dx) {
  CKelnDialog::DoDataExchange(dx);
  // Binds status_ to the disc line so ShowStatus can set both its colour and its text.
  ui::DDX_Control(dx, ids_.discLine, status_);
}

// OK and both settings buttons stay disabled until RefreshSource has read a source and decided.
bool CConvertDiscDlg::OnInitDialog() {
  CKelnDialog::OnInitDialog();
  ShowStatus(app::UiText(IDS_INITIALIZING_DEVICES), true);
  EnableDlgItem(ui::IDOK, false);
  EnableDlgItem(ids_.targetSettings, false);
  EnableDlgItem(ids_.sourceSettings, false);
  return true;
}

void CConvertDiscDlg::OnShowWindow(bool show) {
  CKelnDialog::OnShowWindow(show);
  // Reading the devices takes a while: the window is up first.
  if (show && firstShow_)
    (void)PostMessage(ui::WM_FIRST_SHOW);  // the window is showing
}

// firstShow_ is cleared only after FirstShow returns; a second queued WM_FIRST_SHOW then finds it
// false and does nothing.
void CConvertDiscDlg::OnFirstShowMessage() {
  if (!firstShow_)
    return;
  ShowStatus(app::UiText(IDS_INITIALIZING_DEVICES), true);
  FirstShow();
  firstShow_ = false;
}

void CConvertDiscDlg::FirstShow() {
  FillSources();
  RefreshSource();
}

void CConvertDiscDlg::ShowStatus(const std::string& text, bool red) {
  status_.SetTextColor(red ? kRed : kBlack);
  status_.SetText(text);
}

// Each item's data is the CRecorder pointer itself, read back by RefreshSource. The selection
// falls on the recorder the device manager has selected, else on index 0; an empty list gets no
// selection, so RefreshSource finds -1 and reads nothing.
void CConvertDiscDlg::FillSources() {
  ui::ComboBox sources = Combo(ids_.source);
  sources.ResetContent();
  int selected = 0;
  for (CRecorder* r : locked_) {
    const char* name = table_ ? table_->GetRecorderName(r) : nullptr;
    const int index = sources.AddString(name ? name : "");
    sources.SetItemData(index, reinterpret_cast<std::intptr_t>(r));
    if (table_ && table_->IsSelectedRecorder(r))
      selected = index;
  }
  if (sources.GetCount() > 0)
    sources.SetCurSel(selected);
}

// Every result of the last reading is cleared first, so a failed or missing read leaves the dialog
// with no usable source and OK disabled.
void CConvertDiscDlg::RefreshSource() {
  app::WaitCursor wait;
  discValid_ = false;
  usable_ = false;
  source_ = nullptr;
  readSpeed_ = 0;
  SetDlgItemText(ids_.size, "");
  SetDlgItemText(ids_.time, "");
  ShowDlgItem(ids_.sizeLabel, false);
  ShowStatus(app::UiText(ids_.readingText), true);
  ui::ComboBox sources = Combo(ids_.source);
  const int sel = sources.GetCurSel();
  if (sel >= 0) {
    source_ = reinterpret_cast<CRecorder*>(sources.GetItemData(sel));
    TKError_t err{};
    // The same mode FillReadSpeeds uses: the source's command mode with bit 0x10 added.
    const uint16_t mode = source_->mf_GetCommandMode() | 0x10;
    *disc_ = TKDiscInfoEx_t{};
    discValid_ = source_->mf_DiscInfo(disc_.get(), &err, 0, mode) != 0;
    ShowSummary(discValid_);
  }
  // Runs after ShowSummary because ChooseReadSpeed takes the usable_ it just set.
  FillReadSpeeds();
  // The CD copy options mean nothing for a DVD.
  const bool dvd = usable_ && (disc_->mediaFlags & kDvdFlag) != 0;
  ShowDlgItem(ids_.scanIndexes, !dvd);
  ShowDlgItem(ids_.rwSubcode, !dvd && ShowsRwSubcode());
  // OK needs both a usable source and the target's consent through TargetAcceptsOK.
  EnableDlgItem(ui::IDOK, usable_ && TargetAcceptsOK());
  EnableDlgItem(ids_.targetSettings, usable_);
  EnableDlgItem(ids_.sourceSettings, source_ != nullptr);
  // Called last so the target sees the final source, disc and enabled state.
  SourceRead();
}

void CConvertDiscDlg::ShowSummary(bool discValid) {
  // The disc copy's own summary: the two dialogs describe a disc alike.
  const discops::SourceDiscSummary summary = discops::SummarizeSourceDisc(discValid, *disc_);
  // No disc or a blank one is a note in red; a disc is described in black.
  ShowStatus(summary.line, summary.IsStatus());
  // The size label is shown only beside a described disc; a red note hides it.
  ShowDlgItem(ids_.sizeLabel, !summary.IsStatus());
  SetDlgItemText(ids_.size, summary.size);
  SetDlgItemText(ids_.time, summary.time);
  usable_ = summary.usable;
}

// Rebuilds the speed list from the source's saved parameters and its speed lists. When the
// parameters or the info cannot be read the list stays empty.
void CConvertDiscDlg::FillReadSpeeds() {
  ui::ComboBox speeds = Combo(ids_.readSpeed);
  speeds.ResetContent();
  if (!source_)
    return;
  TKError_t err{};
  const uint16_t mode = source_->mf_GetCommandMode() | 0x10;
  devices::SavedRecorderParams params;
  auto info = std::make_unique<RecorderInfoEx_t>();
  if (!source_->mf_GetParams(&params.head, &err, mode) || !source_->mf_GetInfo(info.get(), mode))
    return;
  // choice.list picks which of the source's speed lists is offered and choice.current is the speed
  // to preselect.
  const discops::ReadSpeedChoice choice = discops::ChooseReadSpeed(usable_, *disc_, params.head);
  devicesettings::FillSpeedCombo(qobject_cast<QComboBox*>(GetDlgItem(ids_.readSpeed)),
                                 info->SpeedLists[choice.list], choice.current);
  const int sel = speeds.GetCurSel();
  // The combo's selection wins; choice.current is the fallback when the combo ended with no
  // selection.
  readSpeed_ = sel >= 0 ? static_cast<uint16_t>(speeds.GetItemData(sel)) : choice.current;
}

// A readSpeed_ of 0 means no speed was chosen and the drive keeps its own.
void CConvertDiscDlg::ApplySourceReadSpeed() {
  if (!source_ || !readSpeed_)
    return;
  const uint64_t flags = disc_->mediaFlags;
  // The speed is a wish: one the drive refuses leaves its own, and the
  // disc is read all the same.
  if (flags & kDvdFlag) {
    // Bit 0x2 of the media flags selects the RW setters; for a CD both the data and the audio read
    // speed are set to the same value.
    if (flags & 0x2)
      (void)source_->mf_SetReadDVDRWSpeed(readSpeed_);
    else
      (void)source_->mf_SetReadDVDSpeed(readSpeed_);
  } else if (flags & 0x2) {
    (void)source_->mf_SetReadCDRWSpeedData(readSpeed_);
    (void)source_->mf_SetReadCDRWSpeedAudio(readSpeed_);
  } else {
    (void)source_->mf_SetReadCDSpeedData(readSpeed_);
    (void)source_->mf_SetReadCDSpeedAudio(readSpeed_);
  }
}

void CConvertDiscDlg::OnSourceSettings() {
  if (!source_)
    return;
  const char* name = table_ ? table_->GetRecorderName(source_) : nullptr;
  devicesettings::RecorderSheetOptions options;
  options.devicesReady = true;
  options.trackWriteKind = 0;
  options.quiet = true;
  options.readSettingsOnly = true;
  // The sheet opens in read-settings-only mode for the source under the host's settings profile.
  devicesettings::CCDRSet sheet(source_, name ? name : "", this, 0, options,
                                {host_.SettingsProfile(), name ? name : "", nullptr});
  (void)sheet.Run();  // the sheet tells the user of every failure itself
  // The sheet may have changed the source's read speeds.
  FillReadSpeeds();
}

// showCD and showDVD follow the disc last read; with no disc read neither flag is set.
void CConvertDiscDlg::RunTargetSettings(CTape* target, bool useCurrentParams, bool tapeOptions) {
  devicesettings::TapeSheetOptions options;
  options.useCurrentParams = useCurrentParams;
  options.showCD = (disc_->mediaFlags & TK_MEDIA_LO_CD) != 0;
  options.showDVD = (disc_->mediaFlags & kDvdFlag) != 0;
  options.showSCSI = false;
  options.tapeOptions = tapeOptions;
  devicesettings::CTapeSet sheet(app::UiText(devicesettings::IDS_MASTERING_SETTINGS), target, this,
                                 0, options, host_.SettingsProfile());
  (void)sheet.Run();  // the sheet tells the user of every failure itself
  // The sheet may have given the target new parameters; the dialog keeps
  // what the target holds now (a closed target gives none, as before).
  (void)ReadTargetParams(target);
  // Set whatever the sheet's outcome, so a cancelled sheet still counts as opened.
  targetSettingsChanged_ = true;
}

// False for a null target, a missing record or an engine refusal, in that order of checks.
bool CConvertDiscDlg::ReadTargetParams(CTape* target) {
  TKError_t err{};
  return target && targetParams_.get() &&
         target->mf_GetParams(targetParams_.get(), &err, kTapeParamsMode) != 0;
}

// Returns with the dialog still open when there is no usable source.
void CConvertDiscDlg::OnOK() {
  if (!source_ || !usable_)
    return;
  const bool scan = IsDlgButtonChecked(ids_.scanIndexes) != 0;
  const int rwSubcode = IsDlgButtonChecked(ids_.rwSubcode) != 0 ? 1 : 0;
  // discKind 0 with index scanning unchecked asks the question; Cancel there ends the whole dialog
  // as IDCANCEL, releasing the recorders first.
  if (disc_->discKind == 0 && !scan) {
    ui::MessageBoxRequest box;
    box.text = app::UiText(ids_.audioQuestion);
    box.caption = ui::AppName();
    box.type = ui::MB_OKCANCEL | ui::MB_ICONWARNING;
    if (ui::Services().messageBoxes->Show(window(), box) != ui::IDOK) {
      ReleaseRecorders();
      EndDialog(ui::IDCANCEL);
      return;
    }
  }
  // A target that is not ready keeps the dialog open; it has already told the user why.
  if (!TargetReady())
    return;
  int converted = 0;
  TKError_t err{};
  // Made before the progress window with the dialog's title, and handed to AfterConversion once
  // the window has gone.
  const MasteringReport report(host_, host_.MainWidget(), GetWindowText());
  {
    app::ProgressWindowScope progress(ids_.progress, this);
    // The read speed and index scanning are applied only now, right before Convert, under the
    // progress window.
    ApplySourceReadSpeed();
    // Both values are always valid: only a recorder that is no longer open
    // refuses, and then the conversion below fails and is reported.
    (void)source_->mf_SetScanIndexes(scan ? 1 : 0);
    const char* name = table_ ? table_->GetRecorderName(source_) : nullptr;
    progress.Window().SetDlgItemText(app::IDC_WRITECD_ACTION, name ? name : "");
    host_.SetBusy(true);
    converted = Convert(source_->mf_GetDeviceHandle(), rwSubcode, err);
    host_.SetBusy(false);
  }
  host_.ResetStatusTargets();
  converted_ = converted != 0;
  // The dialog is hidden before the target reports, released after, and ends with IDOK even when
  // the conversion failed; Converted() tells which.
  ShowWindow(false);
  AfterConversion(converted_, err, report);
  ReleaseRecorders();
  EndDialog(ui::IDOK);
}

void CConvertDiscDlg::OnCancel() {
  ReleaseRecorders();
  CKelnDialog::OnCancel();
}

}  // namespace shell
