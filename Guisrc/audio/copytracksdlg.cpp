#include <audio/copytracksdlg.h>

#include <kelnapi/kelnapi.h>
#include <kelnui/buttonctrl.h>
#include <kelnui/dlgtemplate.h>
#include <kelnui/listctrl.h>
#include <kelnui/messages.h>
#include <kelnui/services.h>

#include <kelnaw32/utf8.h>

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <app/common/apptexts.h>
#include <app/common/commonids.h>
#include <app/common/textformat.h>
#include <app/dialogs/lvedit.h>
#include <audio/audioencodingsettingsdlg.h>
#include <audio/audiofileconverter.h>
#include <audio/audioids.h>
#include <audio/encodingpresets.h>
#include <audio/riplog.h>
#include <audio/trackimages.h>

namespace audio {

const int CCopyTracksDlg::IDD = IDD_COPY_TRACKS;

namespace {

using ui::Ctl;

constexpr int kStatusTimer = 20;
constexpr int kStatusIntervalMs = 200;
constexpr int kLookupTimer = 21;
constexpr int kLookupIntervalMs = 100;
constexpr const char* kConnectionText =
    "Couldn't connect to FreeDB, make sure you are connected to the Internet";
constexpr ui::Style kEdit = ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_AUTOHSCROLL;

// The buttons, the lookup and the album's texts at the top, the list under
// them, the encoding, the folder and the progress of a copy at the bottom.
const ui::DialogTemplate kTemplate{
    CCopyTracksDlg::IDD,
    "Copy Tracks From a Disc",
    400,
    266,
    ui::DS_CENTER,
    8,
    {
        {Ctl::Button, IDC_COPYTRACKS_REFRESH, "&Refresh Info", 7, 7, 70, 20, ui::WS_TABSTOP,
         app::IDS_REFRESH_INFO},
        {Ctl::Button, IDC_COPYTRACKS_COPY, "Copy &tracks", 83, 7, 70, 20, ui::WS_TABSTOP},
        {Ctl::Button, IDC_COPYTRACKS_CANCEL, "&Cancel", 159, 7, 70, 20,
         ui::WS_TABSTOP | ui::WS_DISABLED, app::IDS_CANCEL_MNEMONIC},
        {Ctl::Button, ui::IDOK, "Close", 333, 10, 60, 14, ui::WS_TABSTOP | ui::BS_DEFPUSHBUTTON,
         app::IDS_CLOSE},
        {Ctl::GroupBox, IDC_COPYTRACKS_DISC_GROUP, "", 7, 31, 386, 60, 0},
        {Ctl::ComboBox, IDC_COPYTRACKS_MATCH, "", 14, 40, 212, 80, ui::WS_TABSTOP | ui::WS_VSCROLL},
        {Ctl::Static, IDC_COPYTRACKS_CDTEXT_LABEL, "CDText:", 232, 43, 30, 8, 0},
        {Ctl::Button, IDC_COPYTRACKS_CDTEXT, "Off", 262, 40, 40, 14, ui::WS_TABSTOP},
        {Ctl::Static, IDC_COPYTRACKS_FREEDB_LABEL, "FreeDB:", 310, 43, 30, 8, 0},
        {Ctl::Button, IDC_COPYTRACKS_FREEDB, "Off", 346, 40, 40, 14, ui::WS_TABSTOP},
        {Ctl::Static, IDC_COPYTRACKS_ARTIST_LABEL, "&Artist:", 14, 60, 34, 8, 0},
        {Ctl::Edit, IDC_COPYTRACKS_ARTIST, "", 50, 58, 144, 12, kEdit},
        {Ctl::Static, IDC_COPYTRACKS_ALBUM_LABEL, "Al&bum:", 203, 60, 34, 8, 0},
        {Ctl::Edit, IDC_COPYTRACKS_ALBUM, "", 242, 58, 144, 12, kEdit},
        {Ctl::Static, IDC_COPYTRACKS_YEAR_LABEL, "&Year:", 14, 75, 34, 8, 0},
        {Ctl::Edit, IDC_COPYTRACKS_YEAR, "", 50, 73, 144, 12, kEdit},
        {Ctl::Static, IDC_COPYTRACKS_GENRE_LABEL, "&Genre:", 203, 75, 34, 8, 0},
        {Ctl::Edit, IDC_COPYTRACKS_GENRE, "", 242, 73, 144, 12, kEdit},
        {Ctl::ListView, IDC_COPYTRACKS_LIST, "", 7, 96, 386, 101,
         ui::WS_BORDER | ui::WS_TABSTOP | ui::LVS_SHOWSELALWAYS},
        {Ctl::GroupBox, IDC_COPYTRACKS_OUTPUT_GROUP, "", 7, 200, 386, 59, 0},
        {Ctl::Static, IDC_COPYTRACKS_FORMAT_LABEL, "Encoding format:", 14, 210, 64, 8, 0},
        {Ctl::Static, IDC_COPYTRACKS_FORMAT, "", 80, 210, 242, 8, 0},
        {Ctl::Button, IDC_COPYTRACKS_ENCODING, "&Settings...", 326, 212, 60, 14, ui::WS_TABSTOP},
        {Ctl::Static, IDC_COPYTRACKS_FOLDER_LABEL, "Output directory:", 14, 222, 64, 8, 0},
        {Ctl::Static, IDC_COPYTRACKS_FOLDER, "", 80, 222, 242, 8, ui::SS_NOPREFIX},
        {Ctl::Static, IDC_COPYTRACKS_STATUS, "Idle", 14, 234, 372, 8, ui::SS_NOPREFIX},
        {Ctl::Progress, IDC_COPYTRACKS_PROGRESS, "", 14, 245, 372, 9, 0},
    }};
const ui::TemplateRegistration kRegistration(kTemplate);

// How the controls follow the window's size: the list takes what the window
// grows by; the top stays, the bottom moves down and widens.
const std::vector<app::ControlAnchor> kAnchors = {
    {IDC_COPYTRACKS_LIST, app::kGrowX | app::kGrowY},
    {IDC_COPYTRACKS_DISC_GROUP, app::kGrowX},
    {IDC_COPYTRACKS_OUTPUT_GROUP, app::kGrowX | app::kMoveY},
    {IDC_COPYTRACKS_STATUS, app::kGrowX | app::kMoveY},
    {IDC_COPYTRACKS_PROGRESS, app::kGrowX | app::kMoveY},
    {IDC_COPYTRACKS_FOLDER, app::kGrowX | app::kMoveY},
    {IDC_COPYTRACKS_FORMAT_LABEL, app::kMoveY},
    {IDC_COPYTRACKS_FORMAT, app::kMoveY},
    {IDC_COPYTRACKS_FOLDER_LABEL, app::kMoveY},
    {IDC_COPYTRACKS_ENCODING, app::kMoveX | app::kMoveY},
};

constexpr int kCopyControls[] = {
    IDC_COPYTRACKS_LIST,   IDC_COPYTRACKS_MATCH,   IDC_COPYTRACKS_CDTEXT,   IDC_COPYTRACKS_FREEDB,
    IDC_COPYTRACKS_ARTIST, IDC_COPYTRACKS_ALBUM,   IDC_COPYTRACKS_YEAR,     IDC_COPYTRACKS_GENRE,
    IDC_COPYTRACKS_COPY,   IDC_COPYTRACKS_REFRESH, IDC_COPYTRACKS_ENCODING, ui::IDOK};
// The controls that take a lookup's answer: the titles, the matches, the
// album's texts, and Copy tracks, which would copy under the titles before it.
constexpr int kLookupControls[] = {
    IDC_COPYTRACKS_LIST, IDC_COPYTRACKS_MATCH, IDC_COPYTRACKS_ARTIST, IDC_COPYTRACKS_ALBUM,
    IDC_COPYTRACKS_YEAR, IDC_COPYTRACKS_GENRE, IDC_COPYTRACKS_COPY};

// The list's columns.
enum { kColTrack, kColTime, kColSize, kColType, kColTitle };
constexpr int kTitleEditChars = 200;
constexpr int kTitleKeptChars = 79;

std::string trackTypeText(const TKDiscTrack_t& track) {
  switch (track.trackMode) {
    case 0: {
      const int32_t packets = track.packetSize;
      return app::UiText(IDS_TRACK_KIND_MODE1) + (packets == 0  ? " - VPW"
                                                  : packets > 0 ? " - FPW"
                                                                : "");
    }
    case 1:
      return app::UiText(IDS_TRACK_KIND_AUDIO);
    case 2:
    case 3:
      return app::UiText(IDS_TRACK_KIND_MODE2);
    default:
      return {};
  }
}

// A row's item data tells the kind of its track by the hundreds (1 mode 1,
// 2 audio, 3 any other mode) and the track by the rest.
ui::LPARAM RowData(int track, int32_t trackMode) {
  const int kind = trackMode == 0 ? 100 : trackMode == 1 ? 200 : 300;
  return static_cast<ui::LPARAM>(track + kind);
}
int RowTrack(ui::LPARAM data) {
  return static_cast<int>(data % 100);
}

QIcon styleIcon(QStyle::StandardPixmap which) {
  return QApplication::style()->standardIcon(which);
}

bool hasCDTextTitles(const TKDiscInfoEx_t& disc) {
  const int count = std::min<int>(disc.trackCount, 99);
  for (int t = 1; t <= count; ++t)
    if (disc.tracks[t].title[0])
      return true;
  return false;
}

}  // namespace

CCopyTracksDlg::CCopyTracksDlg(const TKDiscInfoEx_t& disc, CopyTracksContext context,
                               ui::Wnd* parent)
    : ui::Dialog(IDD, parent),
      disc_(std::make_unique<TKDiscInfoEx_t>(disc)),
      context_(std::move(context)) {
  lookup_ = std::make_unique<FreeDBLookupJob>(std::make_unique<CFreeDBClient>(
      disc_.get(), context_.freeDBServer.empty() ? nullptr : context_.freeDBServer.c_str(),
      context_.freeDBScript.empty() ? nullptr : context_.freeDBScript.c_str(), context_.freeDB));
}

// A running copy or lookup is cancelled and joined by its job's destructor.
CCopyTracksDlg::~CCopyTracksDlg() = default;

bool CCopyTracksDlg::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  if (!context_.recorderName.empty())
    SetWindowText(app::UiText(app::IDS_DISC_INFO) + "  " + context_.recorderName);
  ui::ListCtrl list = ListView(IDC_COPYTRACKS_LIST);
  list.SetExtendedStyle(ui::LVS_EX_FULLROWSELECT | ui::LVS_EX_CHECKBOXES);
  // The first column holds the check box and the track's picture beside
  // its number: 60 pixels, or what the three need in this style and font.
  const QWidget* surface = list.widget();
  const int trackWidth =
      std::max(60, surface->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 16 +
                       surface->fontMetrics().horizontalAdvance("000") + 24);
  list.InsertColumn(kColTrack, app::UiText(app::IDS_TRACK), ui::LVCFMT_LEFT, trackWidth);
  list.InsertColumn(kColTime, app::UiText(IDS_COL_TIME), ui::LVCFMT_LEFT, 70);
  list.InsertColumn(kColSize, app::UiText(app::IDS_COL_SIZE), ui::LVCFMT_LEFT, 70);
  list.InsertColumn(kColType, app::UiText(app::IDS_COL_TRACK_KIND), ui::LVCFMT_LEFT, 90);
  list.InsertColumn(kColTitle, "Title", ui::LVCFMT_LEFT, 400);
  list.SetImageList(TrackImageList(), ui::LVSIL_SMALL);

  ui::ButtonCtrl(*this, IDC_COPYTRACKS_REFRESH).SetIcon(styleIcon(QStyle::SP_BrowserReload), false);
  ui::ButtonCtrl(*this, IDC_COPYTRACKS_COPY).SetIcon(styleIcon(QStyle::SP_DialogSaveButton), false);
  ui::ButtonCtrl(*this, IDC_COPYTRACKS_CANCEL)
      .SetIcon(styleIcon(QStyle::SP_DialogCancelButton), false);
  // The dialog's window and the template's buttons.
  (void)tips_.Create(*this);
  (void)tips_.AddTool(IDC_COPYTRACKS_REFRESH, app::UiText(app::IDS_REFRESH_INFO));
  (void)tips_.AddTool(IDC_COPYTRACKS_COPY, "Copy tracks");
  (void)tips_.AddTool(IDC_COPYTRACKS_CANCEL, app::UiText(app::IDS_CANCEL));
  (void)tips_.AddTool(IDC_COPYTRACKS_CDTEXT, "CDText");
  (void)tips_.AddTool(IDC_COPYTRACKS_FREEDB, "FreeDB");

  On(ui::BN_CLICKED, IDC_COPYTRACKS_CDTEXT, [this] { OnCDTextSwitch(); });
  On(ui::BN_CLICKED, IDC_COPYTRACKS_FREEDB, [this] { OnFreeDBSwitch(); });
  On(ui::BN_CLICKED, IDC_COPYTRACKS_COPY, [this] { OnCopy(); });
  On(ui::BN_CLICKED, IDC_COPYTRACKS_CANCEL, [this] {
    if (job_)
      job_->Cancel();
    else
      lookup_->Cancel();
  });
  On(ui::BN_CLICKED, IDC_COPYTRACKS_REFRESH, [this] {
    if (job_)
      return;
    StopLookup();
    refresh_ = true;
    EndDialog(ui::IDOK);
  });
  On(ui::BN_CLICKED, IDC_COPYTRACKS_ENCODING, [this] { OnEncodingSettings(); });
  On(ui::CBN_SELCHANGE, IDC_COPYTRACKS_MATCH, [this] { OnMatchChanged(); });
  OnNotify(ui::NM_DBLCLK, IDC_COPYTRACKS_LIST, [this](ui::NotifyInfo& n) { OnListDblClk(n); });
  OnMessage(ui::WM_CELLEDIT_DONE, &CCopyTracksDlg::OnEndTitleEdit);
  freeDBChosen_ = context_.useFreeDB && !context_.cdText;
  SetSwitch(IDC_COPYTRACKS_CDTEXT, context_.cdText);
  SetSwitch(IDC_COPYTRACKS_FREEDB, freeDBChosen_);
  ShowEncoding();
  FillMatchCombo();
  ShowAlbumFields();
  FillTrackList();
  // The server is asked whichever switch is on, so that its matches are
  // there when the user turns to them; the CD-Text switch only decides
  // which titles show.
  if (LookupApplies())
    Lookup();

  // The template's size is the smallest the window takes.
  window()->setMinimumSize(window()->size());
  window()->setSizeGripEnabled(true);
  anchors_.Attach(*this, kAnchors);
  return true;
}

bool CCopyTracksDlg::LookupApplies() const {
  return context_.useFreeDB && (disc_->discKind == 0 || disc_->discKind == 4);
}

void CCopyTracksDlg::SetSwitch(int id, bool on) {
  ui::ButtonCtrl button(*this, id);
  button.SetCheck(on ? 1 : 0);
  button.SetIcon(styleIcon(on ? QStyle::SP_DialogYesButton : QStyle::SP_DialogNoButton), false);
  button.SetWindowText(on ? "On" : "Off");
}

void CCopyTracksDlg::ShowEncoding() {
  SetDlgItemText(IDC_COPYTRACKS_FORMAT, DescribeEncodingSettings(context_.settings));
  SetDlgItemText(IDC_COPYTRACKS_FOLDER, context_.outputFolder);
}

void CCopyTracksDlg::OnEncodingSettings() {
  if (job_)
    return;
  app::AudioEncoderPresets_t presets = context_.presets;
  CAudioEncodingSettingsDlg dlg(presets, context_.outputFolder, this);
  if (dlg.DoModal() != ui::IDOK)
    return;
  context_.presets = presets;
  context_.settings = dlg.GetSelectedSettings();
  context_.outputFolder = dlg.GetOutputFolder();
  ShowEncoding();
}

// The lookup runs on its job; its answer fills the matches, the album's
// texts and the titles when it has ended (OnLookupEnded).
void CCopyTracksDlg::Lookup() {
  matches_ = {};
  if (!lookup_->StartLookup())
    return;
  Combo(IDC_COPYTRACKS_MATCH).ResetContent();
  EnableForLookup(true);
  SetTimer(kLookupTimer, kLookupIntervalMs);
}

void CCopyTracksDlg::ReadMatch(int match) {
  if (!lookup_->StartRead(matches_, match))
    return;
  EnableForLookup(true);
  SetTimer(kLookupTimer, kLookupIntervalMs);
}

void CCopyTracksDlg::OnLookupEnded() {
  (void)KillTimer(kLookupTimer);  // one that is not running is stopped as well
  FreeDBLookupOutcome outcome = lookup_->Take();
  EnableForLookup(false);
  if (outcome.queried) {
    matches_ = std::move(outcome.matches);
    entryRead_ = false;
    if (outcome.cancelled) {
      // Stopped by the user: the dialog goes on without the titles, silently.
    } else if (!outcome.queryOk) {
      const int code = outcome.queryCode;
      ui::AfxMessageBox(code < 0 ? kConnectionText : CFreeDBClient::GetQueryResultText(code),
                        ui::MB_OK, code < 0 ? "FreeDB Connection" : "FreeDB Query Response");
    } else {
      entryRead_ = ReadStepSucceeded(outcome);
    }
    FillMatchCombo();
  } else if (!outcome.cancelled) {
    // A chosen match: the entry-read flag stays as the first read left it,
    // and a read that failed has been told.
    (void)ReadStepSucceeded(outcome);
  }
  ShowAlbumFields();
  FillTrackList();
}

bool CCopyTracksDlg::ReadStepSucceeded(const FreeDBLookupOutcome& outcome) {
  if (!outcome.readTried)
    return false;
  entry_ = outcome.entry;
  if (outcome.readOk)
    return true;
  const int code = outcome.readCode;
  ui::AfxMessageBox(code < 0 ? kConnectionText : CFreeDBClient::GetReadResultText(code),
                    ui::MB_OK | ui::MB_ICONEXCLAMATION,
                    code < 0 ? "FreeDB Connection" : "FreeDB Read Response");
  return false;
}

// While a lookup runs, the controls that take its answer wait for it and
// Cancel stops it; the busy pointer says the window works meanwhile.
void CCopyTracksDlg::EnableForLookup(bool lookingUp) {
  for (int id : kLookupControls)
    EnableDlgItem(id, !lookingUp);
  EnableDlgItem(IDC_COPYTRACKS_CANCEL, lookingUp);
  if (lookingUp) {
    window()->setCursor(Qt::BusyCursor);
  } else {
    window()->unsetCursor();
    EnableDlgItem(IDC_COPYTRACKS_MATCH, MatchChoosable());
  }
}

// A dialog that ends stops its lookup, whose answer nobody would see.
void CCopyTracksDlg::StopLookup() {
  if (!lookup_->Running())
    return;
  (void)KillTimer(kLookupTimer);  // one that is not running is stopped as well
  lookup_->Cancel();
  lookup_->Take();
}

void CCopyTracksDlg::FillTrackList() {
  ui::ListCtrl list = ListView(IDC_COPYTRACKS_LIST);
  (void)list.DeleteAllItems();  // the template's list
  const int count = std::min<int>(disc_->trackCount, 99);
  const std::string mb = app::UiText(app::IDS_MEGABYTES);
  for (int t = 1; t <= count; ++t) {
    const TKDiscTrack_t& track = disc_->tracks[t];
    std::string title = UntitledTrackTitle(t);
    if (context_.cdText && track.title[0])
      title.assign(track.title, strnlen(track.title, sizeof track.title));
    else if (!context_.cdText && freeDBChosen_ && entryRead_ && t - 1 < entry_.trackTitleCount &&
             !entry_.trackTitles[static_cast<size_t>(t - 1)].empty())
      title = entry_.trackTitles[static_cast<size_t>(t - 1)];
    char number[16];
    std::snprintf(number, sizeof number, "%02d", t);
    const int row = list.InsertItem(t - 1, number, TrackImageOf(track.trackMode));
    // The row was just inserted, in a list of these columns.
    (void)list.SetItemData(row, RowData(t, track.trackMode));
    (void)list.SetCheck(row, true);
    uint16_t min = 0;
    uint8_t sec = 0, frame = 0;
    const int32_t length = track.length;  // a packed field is read by value
    // Past 65535 minutes, which no disc holds, the time shows as zero.
    (void)CKELNApi::mf_SectorsToATime(static_cast<uint32_t>(std::max(length, 0)), 1, &min, &sec,
                                      &frame);
    char time[16];
    std::snprintf(time, sizeof time, "%02u:%02u.%02u", min, sec, frame);
    (void)list.SetItemText(row, kColTime, time);
    (void)list.SetItemText(row, kColSize, TrackSizeText(length, track.trackMode, mb));
    (void)list.SetItemText(row, kColType, trackTypeText(track));
    (void)list.SetItemText(row, kColTitle, title);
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
  EnableDlgItem(IDC_COPYTRACKS_MATCH, MatchChoosable());
}

// Another match retitles the tracks only while FreeDB gives the titles.
bool CCopyTracksDlg::MatchChoosable() const {
  return freeDBChosen_ && entryRead_ && matches_.MatchCount() > 1;
}

void CCopyTracksDlg::ShowAlbumFields() {
  const AlbumTexts lookedUp{entry_.artist, entry_.title, entry_.year, entry_.genre};
  const AlbumTexts shown = StartingAlbumTexts(*disc_, context_.cdText,
                                              entryRead_ && freeDBChosen_ ? &lookedUp : nullptr);
  SetDlgItemText(IDC_COPYTRACKS_ARTIST, shown.artist);
  SetDlgItemText(IDC_COPYTRACKS_ALBUM, shown.album);
  SetDlgItemText(IDC_COPYTRACKS_YEAR, shown.year);
  SetDlgItemText(IDC_COPYTRACKS_GENRE, shown.genre);
}

// The titles and the album's texts always come from the switch that is on
// (the disc's own texts were read with it, so they show at once), and the
// status line says so: the other switch going off is never silent.
void CCopyTracksDlg::OnCDTextSwitch() {
  context_.cdText = IsDlgButtonChecked(IDC_COPYTRACKS_CDTEXT) != 0;
  SetSwitch(IDC_COPYTRACKS_CDTEXT, context_.cdText);
  if (context_.cdText) {
    freeDBChosen_ = false;
    SetSwitch(IDC_COPYTRACKS_FREEDB, false);
  }
  ShowAlbumFields();
  FillTrackList();
  EnableDlgItem(IDC_COPYTRACKS_MATCH, MatchChoosable());
  SayTitleSource();
}

void CCopyTracksDlg::OnFreeDBSwitch() {
  freeDBChosen_ = IsDlgButtonChecked(IDC_COPYTRACKS_FREEDB) != 0;
  SetSwitch(IDC_COPYTRACKS_FREEDB, freeDBChosen_);
  if (freeDBChosen_) {
    context_.cdText = false;
    SetSwitch(IDC_COPYTRACKS_CDTEXT, false);
    if (!entryRead_ && LookupApplies() && !LookingUp())
      Lookup();
  }
  ShowAlbumFields();
  FillTrackList();
  if (!LookingUp())
    EnableDlgItem(IDC_COPYTRACKS_MATCH, MatchChoosable());
  SayTitleSource();
}

void CCopyTracksDlg::SayTitleSource() {
  int text = IDS_COPYTRACKS_TITLES_NUMBERS;
  if (context_.cdText)
    text = hasCDTextTitles(*disc_) ? IDS_COPYTRACKS_TITLES_CDTEXT : IDS_COPYTRACKS_TITLES_NO_CDTEXT;
  else if (freeDBChosen_)
    text =
        entryRead_ || LookingUp() ? IDS_COPYTRACKS_TITLES_FREEDB : IDS_COPYTRACKS_TITLES_NO_FREEDB;
  SetDlgItemText(IDC_COPYTRACKS_STATUS, app::UiText(text));
}

void CCopyTracksDlg::OnMatchChanged() {
  ui::ComboBox combo = Combo(IDC_COPYTRACKS_MATCH);
  const int row = combo.GetCurSel();
  if (row < 0)
    return;
  // The rows and the album's texts follow when the read has ended.
  ReadMatch(static_cast<int>(combo.GetItemData(row)));
}

// A double click on a title of the focused row opens its editor, on another
// of its cells checks or unchecks the track; on any other row it focuses it.
void CCopyTracksDlg::OnListDblClk(const ui::NotifyInfo& n) {
  ui::ListCtrl list = ListView(IDC_COPYTRACKS_LIST);
  int column = -1;
  const int row = list.SubItemHitTest(n.point, &column);
  if (row < 0)
    return;
  const bool focused = (list.GetItemState(row, ui::LVIS_FOCUSED) & ui::LVIS_FOCUSED) != 0;
  if (!focused || column < 0) {
    (void)list.SetItemState(row, ui::LVIS_SELECTED | ui::LVIS_FOCUSED,  // the row hit
                            ui::LVIS_SELECTED | ui::LVIS_FOCUSED);
    return;
  }
  // An edit or a copy under way keeps the click from opening another.
  if (column == kColTitle)
    (void)BeginTitleEdit(row);
  else
    (void)list.SetCheck(row, !list.GetCheck(row));  // the row hit
}

bool CCopyTracksDlg::BeginTitleEdit(int row) {
  if (editor_ || job_)
    return false;
  ui::ListCtrl list = ListView(IDC_COPYTRACKS_LIST);
  const QRect cell = list.GetSubItemRect(row, kColTitle);
  // The editor is a child of the list over the cell, so that the focus
  // going back to the list ends the edit.
  QWidget* surface = list.widget();
  QPoint topLeft = cell.topLeft();
  for (QWidget* viewport : surface->findChildren<QWidget*>("qt_scrollarea_viewport")) {
    if (viewport->isVisibleTo(surface))
      topLeft = viewport->mapTo(surface, topLeft);
  }
  editor_ =
      new app::CLVEdit(this, list.GetItemText(row, kColTitle), row, kColTitle, false, surface);
  editor_->setMaxLength(kTitleEditChars);
  const int middle = topLeft.y() + cell.height() / 2;
  editor_->setGeometry(topLeft.x() + 3, middle - 8, std::max(cell.width() - 4, 20), 15);
  editor_->show();
  editor_->raise();
  editor_->selectAll();
  editor_->setFocus();
  return true;
}

ui::LRESULT CCopyTracksDlg::OnEndTitleEdit(ui::WPARAM, ui::LPARAM) {
  std::optional<app::CellEdit> edit = app::TakeCellEdit(editor_);
  if (!edit || !edit->accepted)
    return 0;
  edit->text.resize(keln::utf8CutLength(edit->text, kTitleKeptChars));
  // A row the list lost meanwhile has nothing to show.
  (void)ListView(IDC_COPYTRACKS_LIST).SetItemText(edit->row, kColTitle, edit->text);
  return 0;
}

void CCopyTracksDlg::OnCopy() {
  if (job_ || LookingUp())
    return;
  std::vector<RipRow> rows;
  ui::ListCtrl list = ListView(IDC_COPYTRACKS_LIST);
  for (int row = 0; row < list.GetItemCount(); ++row)
    rows.push_back(
        {RowTrack(list.GetItemData(row)), list.GetCheck(row), list.GetItemText(row, kColTitle)});
  RipJob_t plan =
      BuildRipJob(*disc_, rows, context_.outputFolder, GetDlgItemText(IDC_COPYTRACKS_ARTIST),
                  GetDlgItemText(IDC_COPYTRACKS_ALBUM), GetDlgItemText(IDC_COPYTRACKS_GENRE),
                  GetDlgItemText(IDC_COPYTRACKS_YEAR), context_.settings);
  if (plan.tracks.empty() || !context_.reader)
    return;
  for (RipTrack_t& track : plan.tracks)
    track.replace = context_.overwriteFiles;
  copying_.clear();
  for (const RipTrack_t& track : plan.tracks)
    copying_.push_back(track.track);
  albumFolder_ = plan.albumFolder;
  copied_ = 0;
  results_ = std::make_shared<RipResults>();
  job_ = StartRipJob(std::move(plan), context_.tempFolder, context_.reader, results_);
  if (!job_)
    return;
  SetDlgItemText(IDC_COPYTRACKS_STATUS, "Starting thread");
  EnableForCopy(true);
  SetTimer(kStatusTimer, kStatusIntervalMs);
}

bool CCopyTracksDlg::TagFileFromFields(const std::string& file, int row) {
  ui::ListCtrl list = ListView(IDC_COPYTRACKS_LIST);
  if (row < 0 || row >= list.GetItemCount())
    return false;
  const AlbumTexts album{GetDlgItemText(IDC_COPYTRACKS_ARTIST),
                         GetDlgItemText(IDC_COPYTRACKS_ALBUM), GetDlgItemText(IDC_COPYTRACKS_YEAR),
                         GetDlgItemText(IDC_COPYTRACKS_GENRE)};
  const AudioTagInfo_t tag =
      RipTagInfo(album, list.GetItemText(row, kColTitle), RowTrack(list.GetItemData(row)));
  return CAudioFileConverter().WriteTags(file, tag) != 0;
}

void CCopyTracksDlg::EnableForCopy(bool copying) {
  for (int id : kCopyControls)
    EnableDlgItem(id, !copying);
  EnableDlgItem(IDC_COPYTRACKS_CANCEL, copying);
  if (copying) {
    if (QWidget* cancel = GetDlgItem(IDC_COPYTRACKS_CANCEL))
      cancel->setFocus();
  } else {
    EnableDlgItem(IDC_COPYTRACKS_MATCH, MatchChoosable());
  }
}

void CCopyTracksDlg::TakeResults() {
  if (!results_)
    return;
  copied_ += LogRipResults(*results_, context_.logLine);
}

// Says how the copy ended and where its files are: in the status line
// always, in a message when it is done or some tracks failed (a stop was
// the user's own doing).
void CCopyTracksDlg::ReportCopyEnd() {
  const std::string count = std::to_string(copied_);
  if (last_.Succeeded()) {
    SetDlgItemText(IDC_COPYTRACKS_STATUS,
                   app::FormatText(app::UiText(IDS_COPYTRACKS_DONE_STATUS), {count, albumFolder_}));
    ui::AfxMessageBox(app::FormatText(app::UiText(IDS_COPYTRACKS_DONE), {count, albumFolder_}),
                      ui::MB_OK | ui::MB_ICONINFORMATION);
  } else if (last_.state == app::JobState::Cancelled) {
    SetDlgItemText(
        IDC_COPYTRACKS_STATUS,
        app::FormatText(app::UiText(IDS_COPYTRACKS_STOPPED_STATUS), {count, albumFolder_}));
  } else if (last_.state == app::JobState::Failed && last_.code > 0) {
    std::string text =
        std::to_string(last_.code) + " track(s) could not be copied:\n" + last_.detail;
    if (copied_ > 0)
      text +=
          "\n" + app::FormatText(app::UiText(IDS_COPYTRACKS_COPIED_PART), {count, albumFolder_});
    SetDlgItemText(IDC_COPYTRACKS_STATUS,
                   "Idle - " + std::to_string(last_.code) + " track(s) could not be copied");
    ui::AfxMessageBox(text, ui::MB_OK | ui::MB_ICONEXCLAMATION);
  } else {
    SetDlgItemText(IDC_COPYTRACKS_STATUS, "Idle");
  }
}

void CCopyTracksDlg::OnTimer(int id) {
  if (id == kLookupTimer && lookup_->Ended())
    OnLookupEnded();
  if (id != kStatusTimer || !job_)
    return;
  const app::JobStatus s = job_->Status();
  Progress(IDC_COPYTRACKS_PROGRESS).SetPos(s.totalPercent);
  TakeResults();
  if (!s.Ended()) {
    std::string text = "Starting thread";
    if (s.phase == kRipReading && s.item > 0 && s.item <= static_cast<int>(copying_.size()))
      text = "Reading track " + std::to_string(copying_[static_cast<size_t>(s.item - 1)]);
    else if (s.phase == kRipSaving)
      text = "Saving file: " + s.itemName;
    SetDlgItemText(IDC_COPYTRACKS_STATUS, text);
    return;
  }
  job_->Join();
  last_ = job_->Status();
  job_.reset();
  TakeResults();
  results_.reset();
  (void)KillTimer(kStatusTimer);  // one that is not running is stopped as well
  Progress(IDC_COPYTRACKS_PROGRESS).SetPos(0);
  EnableForCopy(false);
  if (context_.logLine)
    context_.logLine(RipEndLine(last_, copied_, albumFolder_));
  ReportCopyEnd();
}

void CCopyTracksDlg::OnOK() {
  if (job_)
    return;
  StopLookup();
  EndDialog(ui::IDOK);
}

void CCopyTracksDlg::OnCancel() {
  if (job_)
    return;
  StopLookup();
  EndDialog(ui::IDCANCEL);
}

}  // namespace audio
