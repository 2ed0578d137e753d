#include <audio/copytracksdlg.h>

#include <kelnapi/kelnapi.h>
#include <kelnui/dlgtemplate.h>
#include <kelnui/listctrl.h>
#include <kelnui/services.h>

#include <kelnaw32/utf8.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <audio/audioids.h>

namespace audio {

const int CCopyTracksDlg::IDD = IDD_COPY_TRACKS;

namespace {

using ui::Ctl;

constexpr int kStatusTimer = 20;
constexpr int kStatusIntervalMs = 200;
constexpr const char* kUntitled = "Track Title";
constexpr const char* kConnectionText =
    "Couldn't connect to FreeDB, make sure you are connected to the Internet";
constexpr ui::Style kEdit = ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_AUTOHSCROLL;

const ui::DialogTemplate kTemplate{
    CCopyTracksDlg::IDD,
    "Copy Tracks",
    400,
    262,
    ui::DS_CENTER,
    8,
    {
        {Ctl::ListView, IDC_COPYTRACKS_LIST, "", 7, 7, 386, 110,
         ui::WS_BORDER | ui::WS_TABSTOP | ui::LVS_SHOWSELALWAYS | ui::LVS_EDITLABELS},
        {Ctl::ComboBox, IDC_COPYTRACKS_MATCH, "", 7, 122, 290, 80, ui::WS_TABSTOP | ui::WS_VSCROLL},
        {Ctl::CheckBox, IDC_COPYTRACKS_CDTEXT, "CD&Text", 303, 123, 44, 10, ui::WS_TABSTOP},
        {Ctl::CheckBox, IDC_COPYTRACKS_FREEDB, "&FreeDB", 349, 123, 44, 10, ui::WS_TABSTOP},
        {Ctl::Static, IDC_COPYTRACKS_ARTIST_LABEL, "&Artist:", 7, 142, 40, 8, 0},
        {Ctl::Edit, IDC_COPYTRACKS_ARTIST, "", 50, 140, 147, 12, kEdit},
        {Ctl::Static, IDC_COPYTRACKS_ALBUM_LABEL, "Al&bum:", 203, 142, 40, 8, 0},
        {Ctl::Edit, IDC_COPYTRACKS_ALBUM, "", 246, 140, 147, 12, kEdit},
        {Ctl::Static, IDC_COPYTRACKS_YEAR_LABEL, "&Year:", 7, 158, 40, 8, 0},
        {Ctl::Edit, IDC_COPYTRACKS_YEAR, "", 50, 156, 147, 12, kEdit},
        {Ctl::Static, IDC_COPYTRACKS_GENRE_LABEL, "&Genre:", 203, 158, 40, 8, 0},
        {Ctl::Edit, IDC_COPYTRACKS_GENRE, "", 246, 156, 147, 12, kEdit},
        {Ctl::Static, IDC_COPYTRACKS_FORMAT_LABEL, "Encoding format:", 7, 176, 70, 8, 0},
        {Ctl::Static, IDC_COPYTRACKS_FORMAT, "", 80, 176, 313, 8, 0},
        {Ctl::Static, IDC_COPYTRACKS_FOLDER_LABEL, "Output directory:", 7, 188, 70, 8, 0},
        {Ctl::Static, IDC_COPYTRACKS_FOLDER, "", 80, 188, 313, 8, 0},
        {Ctl::Static, IDC_COPYTRACKS_STATUS, "Idle", 7, 204, 386, 8, 0},
        {Ctl::Progress, IDC_COPYTRACKS_PROGRESS, "", 7, 216, 386, 10, 0},
        {Ctl::Button, IDC_COPYTRACKS_COPY, "Copy &tracks", 7, 241, 60, 14, ui::WS_TABSTOP},
        {Ctl::Button, IDC_COPYTRACKS_CANCEL, "&Cancel", 73, 241, 60, 14,
         ui::WS_TABSTOP | ui::WS_DISABLED},
        {Ctl::Button, ui::IDOK, "Close", 333, 241, 60, 14, ui::WS_TABSTOP | ui::BS_DEFPUSHBUTTON},
    }};
const ui::TemplateRegistration kRegistration(kTemplate);

constexpr int kCopyControls[] = {IDC_COPYTRACKS_LIST,   IDC_COPYTRACKS_MATCH,
                                 IDC_COPYTRACKS_CDTEXT, IDC_COPYTRACKS_FREEDB,
                                 IDC_COPYTRACKS_ARTIST, IDC_COPYTRACKS_ALBUM,
                                 IDC_COPYTRACKS_YEAR,   IDC_COPYTRACKS_GENRE,
                                 IDC_COPYTRACKS_COPY,   ui::IDOK};

std::string formatName(int32_t code) {
  switch (code) {
    case AUDIO_FORMAT_PCM:
      return "WAV";
    case AUDIO_FORMAT_MP3:
      return "MP3";
    case AUDIO_FORMAT_OGG:
      return "OGG Vorbis";
    case AUDIO_FORMAT_WMA:
      return "WMA";
    case AUDIO_FORMAT_MP2:
      return "MP2";
    default:
      return {};
  }
}

}  // namespace

CCopyTracksDlg::CCopyTracksDlg(const TKDiscInfoEx_t& disc, CopyTracksContext context,
                               ui::Wnd* parent)
    : ui::Dialog(IDD, parent),
      disc_(std::make_unique<TKDiscInfoEx_t>(disc)),
      context_(std::move(context)) {
  client_ = std::make_unique<CFreeDBClient>(
      disc_.get(), context_.freeDBServer.empty() ? nullptr : context_.freeDBServer.c_str(),
      context_.freeDBScript.empty() ? nullptr : context_.freeDBScript.c_str(), context_.freeDB);
}

// A running copy is cancelled and joined by its job's destructor.
CCopyTracksDlg::~CCopyTracksDlg() = default;

bool CCopyTracksDlg::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  if (!context_.recorderName.empty())
    SetWindowText("Copy Tracks  " + context_.recorderName);
  ui::ListCtrl list = ListView(IDC_COPYTRACKS_LIST);
  list.SetExtendedStyle(ui::LVS_EX_FULLROWSELECT | ui::LVS_EX_CHECKBOXES);
  list.InsertColumn(0, "Title", ui::LVCFMT_LEFT, 330);
  list.InsertColumn(1, "Track", ui::LVCFMT_LEFT, 60);
  list.InsertColumn(2, "Time", ui::LVCFMT_LEFT, 70);
  list.InsertColumn(3, "Type", ui::LVCFMT_LEFT, 90);
  On(ui::BN_CLICKED, IDC_COPYTRACKS_CDTEXT, [this] { OnCDTextSwitch(); });
  On(ui::BN_CLICKED, IDC_COPYTRACKS_FREEDB, [this] { OnFreeDBSwitch(); });
  On(ui::BN_CLICKED, IDC_COPYTRACKS_COPY, [this] { OnCopy(); });
  On(ui::BN_CLICKED, IDC_COPYTRACKS_CANCEL, [this] {
    if (job_)
      job_->Cancel();
  });
  On(ui::CBN_SELCHANGE, IDC_COPYTRACKS_MATCH, [this] { OnMatchChanged(); });
  OnNotify(ui::LVN_ENDLABELEDIT, IDC_COPYTRACKS_LIST,
           [this](ui::NotifyInfo& n) { OnEndTitleEdit(n); });
  CheckDlgButton(IDC_COPYTRACKS_CDTEXT, context_.cdText ? 1 : 0);
  CheckDlgButton(IDC_COPYTRACKS_FREEDB, context_.useFreeDB && !context_.cdText ? 1 : 0);
  SetDlgItemText(IDC_COPYTRACKS_FORMAT, formatName(context_.settings.formatCode));
  SetDlgItemText(IDC_COPYTRACKS_FOLDER, context_.outputFolder);
  if (context_.useFreeDB && !context_.cdText && (disc_->discKind == 0 || disc_->discKind == 4))
    Lookup();
  FillMatchCombo();
  ShowAlbumFields();
  FillTrackList();
  return true;
}

void CCopyTracksDlg::Lookup() {
  int code = -1;
  matches_ = {};
  if (!client_->Query(matches_, code)) {
    ui::AfxMessageBox(code < 0 ? kConnectionText : CFreeDBClient::GetQueryResultText(code),
                      ui::MB_OK, code < 0 ? "FreeDB Connection" : "FreeDB Query Response");
    return;
  }
  entryRead_ = ReadMatch(0);
}

bool CCopyTracksDlg::ReadMatch(int match) {
  if (match >= matches_.MatchCount())
    return false;
  int code = -1;
  entry_ = {};
  const FreeDBMatch_t& m = matches_.matches[static_cast<size_t>(match)];
  if (client_->Read(m.category, m.discId, entry_, code))
    return true;
  ui::AfxMessageBox(code < 0 ? kConnectionText : CFreeDBClient::GetReadResultText(code),
                    ui::MB_OK | ui::MB_ICONEXCLAMATION,
                    code < 0 ? "FreeDB Connection" : "FreeDB Read Response");
  return false;
}

void CCopyTracksDlg::FillTrackList() {
  ui::ListCtrl list = ListView(IDC_COPYTRACKS_LIST);
  list.DeleteAllItems();
  const int count = std::min<int>(disc_->trackCount, 99);
  for (int t = 1; t <= count; ++t) {
    const TKDiscTrack_t& track = disc_->tracks[t];
    std::string title = kUntitled;
    if (context_.cdText && track.title[0])
      title.assign(track.title, strnlen(track.title, sizeof track.title));
    else if (!context_.cdText && entryRead_ && t - 1 < entry_.trackTitleCount &&
             !entry_.trackTitles[static_cast<size_t>(t - 1)].empty())
      title = entry_.trackTitles[static_cast<size_t>(t - 1)];
    const int row = list.InsertItem(t - 1, title);
    list.SetItemData(row, t);
    list.SetCheck(row, true);
    list.SetItemText(row, 1, (t < 10 ? "0" : "") + std::to_string(t));
    uint16_t min = 0;
    uint8_t sec = 0, frame = 0;
    const int32_t length = track.length;  // a packed field is read by value
    CKELNApi::mf_SectorsToATime(static_cast<uint32_t>(std::max(length, 0)), 1, &min, &sec, &frame);
    char time[16];
    std::snprintf(time, sizeof time, "%02u:%02u.%02u", min, sec, frame);
    list.SetItemText(row, 2, time);
    list.SetItemText(row, 3, track.trackMode == 1 ? "Audio" : "Mode 1");
  }
}

void CCopyTracksDlg::FillMatchCombo() {
  ui::ComboBox combo = Combo(IDC_COPYTRACKS_MATCH);
  combo.ResetContent();
  if (entryRead_) {
    for (int i = 0; i < matches_.MatchCount(); ++i) {
      const FreeDBMatch_t& m = matches_.matches[static_cast<size_t>(i)];
      combo.SetItemData(combo.InsertString(i, m.artist + " / " + m.title), i);
    }
  } else {
    combo.InsertString(
        0, context_.useFreeDB ? "No FreeDB information available" : "FreeDB lookup is disabled");
  }
  combo.SetCurSel(0);
  EnableDlgItem(IDC_COPYTRACKS_MATCH, entryRead_ && matches_.MatchCount() > 1);
}

void CCopyTracksDlg::ShowAlbumFields() {
  SetDlgItemText(IDC_COPYTRACKS_ARTIST, entryRead_ ? entry_.artist : "Artist");
  SetDlgItemText(IDC_COPYTRACKS_ALBUM, entryRead_ ? entry_.title : "Album");
  SetDlgItemText(IDC_COPYTRACKS_YEAR, entryRead_ ? entry_.year : "");
  SetDlgItemText(IDC_COPYTRACKS_GENRE, entryRead_ ? entry_.genre : "");
}

void CCopyTracksDlg::OnCDTextSwitch() {
  context_.cdText = IsDlgButtonChecked(IDC_COPYTRACKS_CDTEXT) != 0;
  if (context_.cdText)
    CheckDlgButton(IDC_COPYTRACKS_FREEDB, 0);
  FillTrackList();
}

void CCopyTracksDlg::OnFreeDBSwitch() {
  const bool on = IsDlgButtonChecked(IDC_COPYTRACKS_FREEDB) != 0;
  if (on) {
    context_.cdText = false;
    CheckDlgButton(IDC_COPYTRACKS_CDTEXT, 0);
    if (!entryRead_ && context_.useFreeDB) {
      Lookup();
      FillMatchCombo();
      ShowAlbumFields();
    }
  }
  FillTrackList();
}

void CCopyTracksDlg::OnMatchChanged() {
  ui::ComboBox combo = Combo(IDC_COPYTRACKS_MATCH);
  const int row = combo.GetCurSel();
  if (row < 0)
    return;
  ReadMatch(static_cast<int>(combo.GetItemData(row)));
  FillTrackList();
  ShowAlbumFields();
}

void CCopyTracksDlg::OnEndTitleEdit(ui::NotifyInfo& n) {
  // The list keeps the typed title; at most 79 characters of it.
  n.result = n.text.has_value() ? 1 : 0;
  if (n.text && n.text->size() > 79)
    n.text->resize(keln::utf8CutLength(*n.text, 79));
}

void CCopyTracksDlg::OnCopy() {
  if (job_)
    return;
  std::vector<RipRow> rows;
  ui::ListCtrl list = ListView(IDC_COPYTRACKS_LIST);
  for (int row = 0; row < list.GetItemCount(); ++row)
    rows.push_back(
        {static_cast<int>(list.GetItemData(row)), list.GetCheck(row), list.GetItemText(row, 0)});
  RipJob_t plan =
      BuildRipJob(*disc_, rows, context_.outputFolder, GetDlgItemText(IDC_COPYTRACKS_ARTIST),
                  GetDlgItemText(IDC_COPYTRACKS_ALBUM), GetDlgItemText(IDC_COPYTRACKS_GENRE),
                  GetDlgItemText(IDC_COPYTRACKS_YEAR), context_.settings);
  if (plan.tracks.empty() || !context_.reader)
    return;
  job_ = StartRipJob(std::move(plan), context_.tempFolder, context_.reader);
  if (!job_)
    return;
  SetDlgItemText(IDC_COPYTRACKS_STATUS, "Starting thread");
  EnableForCopy(true);
  SetTimer(kStatusTimer, kStatusIntervalMs);
}

void CCopyTracksDlg::EnableForCopy(bool copying) {
  for (int id : kCopyControls)
    EnableDlgItem(id, !copying);
  EnableDlgItem(IDC_COPYTRACKS_CANCEL, copying);
  if (!copying)
    EnableDlgItem(IDC_COPYTRACKS_MATCH, entryRead_ && matches_.MatchCount() > 1);
}

void CCopyTracksDlg::OnTimer(int id) {
  if (id != kStatusTimer || !job_)
    return;
  const app::JobStatus s = job_->Status();
  Progress(IDC_COPYTRACKS_PROGRESS).SetPos(s.totalPercent);
  if (!s.Ended()) {
    SetDlgItemText(IDC_COPYTRACKS_STATUS,
                   s.itemName.empty() ? "Starting thread" : "Saving file: " + s.itemName);
    return;
  }
  job_->Join();
  last_ = job_->Status();
  job_.reset();
  KillTimer(kStatusTimer);
  Progress(IDC_COPYTRACKS_PROGRESS).SetPos(0);
  EnableForCopy(false);
  if (last_.state == app::JobState::Failed && last_.code > 0) {
    const std::string text =
        std::to_string(last_.code) + " track(s) could not be copied:\n" + last_.detail;
    SetDlgItemText(IDC_COPYTRACKS_STATUS,
                   "Idle - " + std::to_string(last_.code) + " track(s) could not be copied");
    ui::AfxMessageBox(text, ui::MB_OK | ui::MB_ICONEXCLAMATION);
  } else {
    SetDlgItemText(IDC_COPYTRACKS_STATUS, "Idle");
  }
}

void CCopyTracksDlg::OnOK() {
  if (!job_)
    EndDialog(ui::IDOK);
}

void CCopyTracksDlg::OnCancel() {
  if (!job_)
    EndDialog(ui::IDCANCEL);
}

}  // namespace audio
