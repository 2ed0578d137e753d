#include <shell/mastering/convertdiscdlg.h>

#include <kelnapi/kelnapi.h>
#include <kelnapi/recorder.h>
#include <kelnui/messages.h>
#include <kelnui/services.h>

#include <QComboBox>

#include <cstdio>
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
#include <discops/copydiscrules.h>
#include <shell/devicecommands/devicecommandids.h>
#include <shell/mastering/masteringhost.h>
#include <shell/mastering/masteringids.h>
#include <shell/mastering/masteringreport.h>

namespace shell {

namespace {

// Disc flags that make a disc a usable source even when its used size reads 0.
constexpr uint64_t kUsableSourceFlags = 0x20000000ull | 0x40000000ull;
constexpr uint64_t kDvdFlag = 0x10000000ull;
constexpr ui::COLORREF kRed = ui::RGB(255, 0, 0);
constexpr ui::COLORREF kBlack = ui::RGB(0, 0, 0);

}  // namespace

void AppendSourceTemplate(std::vector<ui::ControlTemplate>& controls, const ConvertDiscIds& ids,
                          const SourceTemplateIds& labels) {
  using ui::Ctl;
  constexpr ui::Style kTab = ui::WS_TABSTOP;
  constexpr ui::Style kReadOnly = ui::WS_BORDER | ui::ES_READONLY | ui::ES_AUTOHSCROLL;
  controls.insert(
      controls.end(),
      {
          {Ctl::Static, labels.sourceLabel, "S&ource drive", 7, 7, 140, 9, 0, IDS_SOURCE_DRIVE},
          {Ctl::ComboBox, ids.source, "", 7, 18, 140, 80, kTab},
          {Ctl::Static, labels.readSpeedLabel, "&Read speed", 152, 7, 56, 9, 0,
           IDS_COPY_READ_SPEED},
          {Ctl::ComboBox, ids.readSpeed, "", 152, 18, 56, 80, kTab},
          {Ctl::Button, ids.refresh, "R&efresh", 214, 17, 59, 14, kTab, IDS_REFRESH},
          {Ctl::GroupBox, labels.discGroup, "Disc Information", 7, 36, 266, 44, 0, IDS_DISC_INFO},
          {Ctl::Static, ids.discLine, "", 14, 49, 252, 10, 0},
          {Ctl::Static, labels.sizeLabel, "Disc Size:", 14, 64, 60, 9, 0, IDS_DISC_SIZE},
          {Ctl::Edit, ids.size, "", 76, 62, 80, 12, kReadOnly},
          {Ctl::Button, ids.sourceSettings, "&Settings", 200, 61, 66, 14, kTab,
           IDS_SETTINGS_BUTTON},
          {Ctl::CheckBox, ids.scanIndexes, "Scan all track &index points before copying", 7, 86,
           266, 10, kTab, devicesettings::IDS_SCAN_INDEXES},
          {Ctl::CheckBox, ids.rwSubcode, "Include R-W subcode data (for CD+G)", 7, 99, 266, 10,
           kTab, IDS_RW_SUBCODE},
      });
}

DiscSummary SummarizeDisc(bool infoValid, const TKDiscInfoEx_t& disc) {
  DiscSummary s;
  if (!infoValid) {
    s.text = app::UiText(IDS_NO_DISC_LOADED);
    return s;
  }
  if (disc.discKind == 1) {
    s.text = app::UiText(IDS_EMPTY_DISC);
    return s;
  }
  char line[128];
  std::snprintf(line, sizeof line, app::UiText(IDS_DISC_SUMMARY).c_str(), disc.sessionCount,
                disc.trackCount);
  s.text = line;
  s.usable = disc.firstWritable != 0 || (disc.mediaFlags & kUsableSourceFlags) != 0;
  return s;
}

CConvertDiscDlg::CConvertDiscDlg(int templateId, MasteringHost& host, const ConvertDiscIds& ids,
                                 ui::Wnd* parent)
    : app::CKelnDialog(templateId, parent),
      host_(host),
      ids_(ids),
      table_(host.Devices()),
      disc_(std::make_unique<TKDiscInfoEx_t>()) {
  if (table_)
    table_->LockFreeRecorders(locked_, false, false, true);
  On(ui::CBN_SELCHANGE, ids_.source, [this] { RefreshSource(); });
  On(ui::BN_CLICKED, ids_.refresh, [this] { RefreshSource(); });
  On(ui::CBN_SELCHANGE, ids_.readSpeed, [this] {
    ui::ComboBox speeds = Combo(ids_.readSpeed);
    const int sel = speeds.GetCurSel();
    if (sel >= 0)
      readSpeed_ = static_cast<uint16_t>(speeds.GetItemData(sel));
  });
  On(ui::BN_CLICKED, ids_.sourceSettings, [this] { OnSourceSettings(); });
  OnMessage(ui::WM_FIRST_SHOW, [this](ui::WPARAM, ui::LPARAM) {
    OnFirstShowMessage();
    return ui::LRESULT{0};
  });
}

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
  ui::DDX_Control(dx, ids_.discLine, status_);
}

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
    PostMessage(ui::WM_FIRST_SHOW);
}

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

void CConvertDiscDlg::RefreshSource() {
  app::WaitCursor wait;
  discValid_ = false;
  usable_ = false;
  source_ = nullptr;
  readSpeed_ = 0;
  SetDlgItemText(ids_.size, "");
  ShowStatus(app::UiText(ids_.readingText), true);
  ui::ComboBox sources = Combo(ids_.source);
  const int sel = sources.GetCurSel();
  bool usable = false;
  if (sel >= 0) {
    source_ = reinterpret_cast<CRecorder*>(sources.GetItemData(sel));
    TKError_t err{};
    const uint16_t mode = source_->mf_GetCommandMode() | 0x10;
    *disc_ = TKDiscInfoEx_t{};
    discValid_ = source_->mf_DiscInfo(disc_.get(), &err, 0, mode) != 0;
    const DiscSummary summary = SummarizeDisc(discValid_, *disc_);
    // A disc that can be converted is described in black; no disc or a
    // blank one is a note in red.
    ShowStatus(summary.text, !summary.usable);
    usable = summary.usable;
    if (usable) {
      uint64_t sectors = 0;
      for (int t = 1; t <= disc_->trackCount && t < 100; ++t) {
        // A copy: the packed record's field may be misaligned for a reference.
        const int32_t length = disc_->tracks[t].length;
        sectors += length > 0 ? static_cast<uint64_t>(length) : 0;
      }
      char size[64];
      std::snprintf(size, sizeof size, "%llu MB",
                    static_cast<unsigned long long>(sectors * 2048 / 1048576 + 1));
      SetDlgItemText(ids_.size, size);
    }
  }
  usable_ = usable;
  FillReadSpeeds();
  // The CD copy options mean nothing for a DVD.
  const bool dvd = usable && (disc_->mediaFlags & kDvdFlag) != 0;
  ShowDlgItem(ids_.scanIndexes, !dvd);
  ShowDlgItem(ids_.rwSubcode, !dvd && ShowsRwSubcode());
  EnableDlgItem(ui::IDOK, usable && TargetAcceptsOK());
  EnableDlgItem(ids_.targetSettings, usable);
  EnableDlgItem(ids_.sourceSettings, source_ != nullptr);
  SourceRead();
}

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
  const discops::ReadSpeedChoice choice = discops::ChooseReadSpeed(usable_, *disc_, params.head);
  devicesettings::FillSpeedCombo(qobject_cast<QComboBox*>(GetDlgItem(ids_.readSpeed)),
                                 info->SpeedLists[choice.list], choice.current);
  const int sel = speeds.GetCurSel();
  readSpeed_ = sel >= 0 ? static_cast<uint16_t>(speeds.GetItemData(sel)) : choice.current;
}

void CConvertDiscDlg::ApplySourceReadSpeed() {
  if (!source_ || !readSpeed_)
    return;
  const uint64_t flags = disc_->mediaFlags;
  if (flags & kDvdFlag) {
    if (flags & 0x2)
      source_->mf_SetReadDVDRWSpeed(readSpeed_);
    else
      source_->mf_SetReadDVDSpeed(readSpeed_);
  } else if (flags & 0x2) {
    source_->mf_SetReadCDRWSpeedData(readSpeed_);
    source_->mf_SetReadCDRWSpeedAudio(readSpeed_);
  } else {
    source_->mf_SetReadCDSpeedData(readSpeed_);
    source_->mf_SetReadCDSpeedAudio(readSpeed_);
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
  devicesettings::CCDRSet sheet(source_, name ? name : "", this, 0, options,
                                {host_.SettingsProfile(), name ? name : "", nullptr});
  sheet.Run();
  // The sheet may have changed the source's read speeds.
  FillReadSpeeds();
}

void CConvertDiscDlg::OnOK() {
  if (!source_ || !usable_)
    return;
  const bool scan = IsDlgButtonChecked(ids_.scanIndexes) != 0;
  const int rwSubcode = IsDlgButtonChecked(ids_.rwSubcode) != 0 ? 1 : 0;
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
  if (!TargetReady())
    return;
  int converted = 0;
  TKError_t err{};
  const MasteringReport report(host_, host_.MainWidget(), GetWindowText());
  {
    app::ProgressWindowScope progress(ids_.progress, this);
    ApplySourceReadSpeed();
    source_->mf_SetScanIndexes(scan ? 1 : 0);
    const char* name = table_ ? table_->GetRecorderName(source_) : nullptr;
    progress.Window().SetDlgItemText(app::IDC_WRITECD_ACTION, name ? name : "");
    host_.SetBusy(true);
    converted = Convert(source_->mf_GetDeviceHandle(), rwSubcode, err);
    host_.SetBusy(false);
  }
  host_.ResetStatusTargets();
  converted_ = converted != 0;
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
