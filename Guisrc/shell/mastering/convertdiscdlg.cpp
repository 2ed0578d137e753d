#include <shell/mastering/convertdiscdlg.h>

#include <kelnapi/kelnapi.h>
#include <kelnapi/recorder.h>
#include <kelnui/services.h>

#include <cstdio>

#include <app/common/apptexts.h>
#include <app/progress/operationscope.h>
#include <app/progress/progressids.h>
#include <app/progress/waitcursor.h>
#include <devices/devicemanager.h>
#include <devicesettings/devicesettingsids.h>
#include <shell/devicecommands/devicecommandids.h>
#include <shell/mastering/masteringhost.h>
#include <shell/mastering/masteringids.h>

namespace shell {

namespace {

// Disc flags that make a disc a usable source even when its used size reads 0.
constexpr uint64_t kUsableSourceFlags = 0x20000000ull | 0x40000000ull;

}  // namespace

void AppendSourceTemplate(std::vector<ui::ControlTemplate>& controls, const ConvertDiscIds& ids,
                          const SourceTemplateIds& labels) {
  using ui::Ctl;
  constexpr ui::Style kTab = ui::WS_TABSTOP;
  constexpr ui::Style kReadOnly = ui::WS_BORDER | ui::ES_READONLY | ui::ES_AUTOHSCROLL;
  controls.insert(
      controls.end(),
      {
          {Ctl::Static, labels.sourceLabel, "S&ource drive", 7, 7, 200, 9, 0, IDS_SOURCE_DRIVE},
          {Ctl::ComboBox, ids.source, "", 7, 18, 200, 80, kTab},
          {Ctl::Button, ids.refresh, "R&efresh", 214, 17, 59, 14, kTab, IDS_REFRESH},
          {Ctl::GroupBox, labels.discGroup, "Disc Information", 7, 36, 266, 44, 0, IDS_DISC_INFO},
          {Ctl::Edit, ids.discLine, "", 14, 48, 252, 12, kReadOnly},
          {Ctl::Static, labels.sizeLabel, "Disc Size:", 14, 64, 60, 9, 0, IDS_DISC_SIZE},
          {Ctl::Edit, ids.size, "", 76, 62, 80, 12, kReadOnly},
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

bool CConvertDiscDlg::OnInitDialog() {
  CKelnDialog::OnInitDialog();
  FillSources();
  RefreshSource();
  return true;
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
  SetDlgItemText(ids_.size, "");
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
    SetDlgItemText(ids_.discLine, summary.text);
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
  EnableDlgItem(ui::IDOK, usable && TargetAcceptsOK());
  EnableDlgItem(ids_.targetSettings, usable);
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
  {
    app::ProgressWindowScope progress(ids_.progress, this);
    source_->mf_SetScanIndexes(scan ? 1 : 0);
    const char* name = table_ ? table_->GetRecorderName(source_) : nullptr;
    progress.Window().SetDlgItemText(app::IDC_WRITECD_ACTION, name ? name : "");
    host_.SetBusy(true);
    TKError_t err{};
    converted = Convert(source_->mf_GetDeviceHandle(), rwSubcode, err);
    host_.SetBusy(false);
  }
  host_.ResetStatusTargets();
  converted_ = converted != 0;
  ShowWindow(false);
  AfterConversion(converted_);
  ReleaseRecorders();
  EndDialog(ui::IDOK);
}

void CConvertDiscDlg::OnCancel() {
  ReleaseRecorders();
  CKelnDialog::OnCancel();
}

}  // namespace shell
