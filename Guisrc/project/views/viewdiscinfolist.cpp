/*
 * Lists a drive's disc information in a list view that switches between modes: a message row, disc
 * properties, sessions, or the tracks of one session. ShowTracks keeps its own copy of the disc
 * and fills placeholder titles at once. It may then start a background FreeDB lookup, with a timer
 * running until OnLookupEnded writes the titles into the existing rows. Drive commands borrow a
 * recorder from the drive pool through WithRecorder for one call only. Title, artist and album
 * cells can be edited one at a time in place, or set for all rows through a dialog.
 */
#include <project/views/viewdiscinfolist.h>

#include <kelnapi/recorder.h>
#include <kelnui/menu.h>
#include <kelnui/messages.h>
#include <kelnui/services.h>
#include <resource/commands.h>

#include <QCursor>
#include <QGuiApplication>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <app/common/apptexts.h>
#include <app/dialogs/gettextdlg.h>
#include <app/dialogs/lvedit.h>
#include <app/jobs/backgroundjob.h>
#include <audio/trackimages.h>
#include <discops/discinforows.h>
#include <discops/discinfotexts.h>
#include <discops/discinfoviewrows.h>
#include <discops/discopsids.h>
#include <project/model/documentui.h>
#include <project/model/kelndoc.h>
#include <project/views/celleditor.h>
#include <project/views/projectviewids.h>

namespace project {

namespace {

using app::UiText;
namespace d = discops;

// The columns of each list mode; the album heading has no historic text.
std::vector<std::pair<std::string, int>> ColumnsOf(CViewDiscInfoList::Mode mode) {
  using Mode = CViewDiscInfoList::Mode;
  switch (mode) {
    case Mode::Tracks:
      return {{UiText(app::IDS_TRACK), 60},    {UiText(app::IDS_COL_TRACK_KIND), 110},
              {UiText(app::IDS_COL_SIZE), 90}, {UiText(IDS_COL_TRACK_TIME), 90},
              {UiText(d::IDS_COL_START), 90},  {UiText(IDS_COL_TRACK_TITLE), 200},
              {UiText(IDS_COL_ARTIST), 200},   {UiText(d::IDS_COL_ALBUM), 200}};
    case Mode::Sessions:
      return {{UiText(d::IDS_PROP_SESSIONS), 120},
              {UiText(d::IDS_COL_TRACK_COUNT), 120},
              {UiText(d::IDS_COL_START), 120}};
    case Mode::Properties:
      // The empty zero-width first column puts labels and values in columns 1 and 2, where
      // ShowDiscInformation writes them.
      return {{"", 0}, {UiText(d::IDS_DISC_INFO), 180}, {UiText(d::IDS_COL_VALUE), 200}};
    case Mode::NoDisc:
    case Mode::DeviceLocked:
      return {{UiText(d::IDS_DISC_INFO), 200}};
    case Mode::None:
      break;
  }
  return {};
}

// How often, in milliseconds, the lookup timer fires while a FreeDB lookup runs.
constexpr int kLookupIntervalMs = 100;

// The wait cursor while a drive is read on the GUI thread.
struct ReadCursor {
  // The cursor is set on construction and restored in the destructor, so the pair holds on every
  // return path.
  ReadCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
  ~ReadCursor() { QGuiApplication::restoreOverrideCursor(); }
};

}  // namespace

// A busy window is shown only when the view's document is a CKelnDoc. It and the wait cursor are
// released when the function returns, after the read. The result is true when mf_DiscInfo returns
// nonzero.
bool ReadDiscWaiting(ui::View& view, CRecorder& recorder, TKDiscInfoEx_t& disc, uint32_t flags) {
  std::unique_ptr<BusyWindow> busy;
  if (auto* doc = dynamic_cast<CKelnDoc*>(view.GetDocument()))
    busy = doc->UI().ShowBusyWindow(BusyRequest("Discinfo.avi", UiText(d::IDS_DISC_INFO),
                                                UiText(d::IDS_READING_DISC_INFO), false, false, 0,
                                                Owner::Of(&view)));
  ReadCursor wait;
  TKError_t err{};
  return recorder.mf_DiscInfo(&disc, &err, flags, KELN_MODE_OWN) != 0;
}

void ShowTrayRefusal(const TKError_t& err, bool eject) {
  std::string caption = UiText(eject ? d::IDS_EJECT_TRAY : d::IDS_CLOSE_TRAY);
  // Ampersands that mark access keys in the menu text are removed before the text becomes the
  // caption.
  std::erase(caption, '&');
  // The error text is read only up to its first zero byte or the buffer's end, whichever comes
  // first.
  ui::AfxMessageBox(std::string(err.ErrorText, strnlen(err.ErrorText, sizeof err.ErrorText)),
                    ui::MB_OK | ui::MB_ICONEXCLAMATION, caption);
}

CViewDiscInfoList::CViewDiscInfoList() {
  // The drive's commands take its recorder, which a copy of tracks holds;
  // the texts for all tracks need the tracks shown, with their titles in.
  const auto drive = [this](ui::CmdUI& cmd) { cmd.Enable(!Copying()); };
  // The set-all commands need the track mode and no running lookup, because a finishing lookup
  // rewrites the title, artist and album cells.
  const auto tracks = [this](ui::CmdUI& cmd) {
    cmd.Enable(mode_ == Mode::Tracks && !LookingUp() && !Copying());
  };
  OnCommand(res::ID_DISCVIEW_REFRESH, &CViewDiscInfoList::OnRefresh);
  OnUpdateCommandUI(res::ID_DISCVIEW_REFRESH, drive);
  OnCommand(res::ID_DISCVIEW_EJECT, &CViewDiscInfoList::OnEject);
  OnUpdateCommandUI(res::ID_DISCVIEW_EJECT, drive);
  OnCommand(res::ID_DISCVIEW_RETRACT, &CViewDiscInfoList::OnRetract);
  OnUpdateCommandUI(res::ID_DISCVIEW_RETRACT, drive);
  OnCommand(res::ID_DISCVIEW_SET_ALBUM, &CViewDiscInfoList::OnSetAlbum);
  OnUpdateCommandUI(res::ID_DISCVIEW_SET_ALBUM, tracks);
  OnCommand(res::ID_DISCVIEW_SET_ARTIST, &CViewDiscInfoList::OnSetArtist);
  OnUpdateCommandUI(res::ID_DISCVIEW_SET_ARTIST, tracks);
  OnNotifyReflect(ui::LVN_BEGINDRAG, &CViewDiscInfoList::OnBeginDrag);
  // The cell editor's completion message commits or drops its edit through EndCellEdit.
  OnMessage(ui::WM_CELLEDIT_DONE, [this](ui::WPARAM, ui::LPARAM) -> ui::LRESULT {
    EndCellEdit();
    return 1;
  });
}

// A drop under way is cancelled and joined by its job's destructor before
// the recorder is given back.
CViewDiscInfoList::~CViewDiscInfoList() {
  if (dragging_)
    ui::ImageList::EndDrag();
  if (job_) {
    job_->Cancel();
    job_->Join();
    job_.reset();
  }
  // The recorder goes back only when both it and the pool are set.
  if (recorder_ && drives_)
    drives_->GiveBack(recorder_);
}

bool CViewDiscInfoList::PreCreateWindow(ui::CreateStruct& cs) {
  // Keeps the selection drawn while the list lacks focus, for example while a dialog is open.
  cs.style |= ui::LVS_SHOWSELALWAYS;
  return true;
}

void CViewDiscInfoList::SetMode(Mode mode) {
  // Any lookup is stopped first, since its titles would land in rows that are about to be deleted.
  StopLookup();
  ui::ListCtrl list = GetListCtrl();
  (void)list.DeleteAllItems();  // fails only without a list
  // The image list is made once, on the first call, and kept across modes.
  if (!images_.IsValid()) {
    images_ = audio::TrackImageList();
    list.SetImageList(images_, ui::LVSIL_SMALL);
  }
  // Rows are cleared on every call, but columns are rebuilt only when the mode changes; calling
  // with the current mode just empties the list.
  if (mode == mode_)
    return;
  // Columns are deleted from the last one down, so the indices still to delete stay valid.
  for (int c = list.GetColumnCount() - 1; c >= 0; --c)
    (void)list.DeleteColumn(c);  // a column of the list
  const auto columns = ColumnsOf(mode);
  for (size_t c = 0; c < columns.size(); ++c)
    list.InsertColumn(static_cast<int>(c), columns[c].first, ui::LVCFMT_LEFT, columns[c].second);
  if (mode == Mode::Tracks)
    list.SetExtendedStyle(list.GetExtendedStyle() | ui::LVS_EX_FULLROWSELECT |
                          ui::LVS_EX_GRIDLINES);
  mode_ = mode;
}

void CViewDiscInfoList::ShowMessage(Mode mode, const std::string& text) {
  SetMode(mode);
  // Message modes show one row, with the session picture in column 0.
  GetListCtrl().InsertItem(0, text, d::kImageSession);
}

void CViewDiscInfoList::ShowNoDisc() {
  ShowMessage(Mode::NoDisc, UiText(d::IDS_NO_DISC_LOADED));
}

void CViewDiscInfoList::ShowDeviceLocked() {
  ShowMessage(Mode::DeviceLocked, UiText(d::IDS_DEVICE_LOCKED_NO_INFO));
}

void CViewDiscInfoList::ShowDiscInformation(const TKDiscInfoEx_t& disc) {
  SetMode(Mode::Properties);
  ui::ListCtrl list = GetListCtrl();
  const std::vector<d::PropertyRow> rows = d::BuildViewPropertyRows(disc);
  for (size_t r = 0; r < rows.size(); ++r) {
    const int row = list.InsertItem(static_cast<int>(r), "");
    // The row was just inserted.
    (void)list.SetItemText(row, 1, rows[r].label);
    (void)list.SetItemText(row, 2, rows[r].value);
  }
}

void CViewDiscInfoList::ShowSessions(const TKDiscInfoEx_t& disc) {
  SetMode(Mode::Sessions);
  ui::ListCtrl list = GetListCtrl();
  const auto rows = d::BuildSessionRows(disc);
  for (size_t r = 0; r < rows.size(); ++r) {
    const int row = list.InsertItem(static_cast<int>(r), rows[r][0], d::kImageSession);
    for (size_t c = 1; c < rows[r].size(); ++c)
      (void)list.SetItemText(row, static_cast<int>(c), rows[r][c]);  // just inserted
  }
}

void CViewDiscInfoList::ShowTracks(const TKDiscInfoEx_t& disc, int session,
                                   const std::string& drivePath) {
  // Titles are marked stale and the drive is recorded before the session check, so a rejected
  // session still leaves an empty track list tied to this drive.
  freeDbValid_ = false;
  drivePath_ = drivePath;
  SetMode(Mode::Tracks);
  // Sessions count from 1 and index disc.sessions directly, and a firstTrack of 0 counts as no
  // tracks. For example, session 3 of a two-session disc leaves the list empty with its columns in
  // place.
  if (session < 1 || session > d::SessionCount(disc) || disc.sessions[session].firstTrack == 0)
    return;
  // Without a drive pool the default settings apply.
  const DiscInfoListSettings settings =
      drives_ ? drives_->DiscInfoSettings() : DiscInfoListSettings{};
  // The copy outlives the caller's disc, so FillTrackRows and the lookup's client can read it
  // later.
  shownDisc_ = std::make_unique<TKDiscInfoEx_t>(disc);
  shownSession_ = session;
  d::DiscTitles titles;
  // Only the disc id of the placeholder album: the client asks no server.
  titles.discId = audio::CFreeDBClient(&disc, nullptr, nullptr, settings.freeDB).GetDiscId();
  FillTrackRows(titles, false);
  // The lookup starts only after the placeholder rows exist, because its titles only overwrite
  // rows already there.
  if (d::LookupApplies(disc, settings.useFreeDB))
    Lookup(settings);
}

void CViewDiscInfoList::FillTrackRows(const d::DiscTitles& titles, bool titlesOnly) {
  ui::ListCtrl list = GetListCtrl();
  const std::vector<d::TrackRow> rows = d::BuildViewTrackRows(*shownDisc_, shownSession_, titles);
  for (size_t r = 0; r < rows.size(); ++r) {
    const int row = static_cast<int>(r);
    // In titles-only mode the other cells keep their values, and rows of the result beyond the
    // list's count are skipped.
    if (titlesOnly) {
      if (row >= list.GetItemCount())
        break;
      for (int c : {d::kColTitle, d::kColArtist, d::kColAlbum})
        (void)list.SetItemText(row, c, rows[r].cells[static_cast<size_t>(c)]);  // a row
      continue;
    }
    list.InsertItem(row, rows[r].cells[0], rows[r].image);
    // The row was just inserted.
    (void)list.SetItemData(row, rows[r].itemData);
    for (size_t c = 1; c < rows[r].cells.size(); ++c)
      (void)list.SetItemText(row, static_cast<int>(c), rows[r].cells[c]);
  }
}

// The query and the read of its first match run on the lookup's job; the
// rows keep their placeholders until it has ended (OnLookupEnded).
void CViewDiscInfoList::Lookup(const DiscInfoListSettings& settings) {
  // Empty server or script settings reach the client as null rather than as empty strings.
  lookup_ = std::make_unique<audio::FreeDBLookupJob>(std::make_unique<audio::CFreeDBClient>(
      shownDisc_.get(), settings.freeDBServer.empty() ? nullptr : settings.freeDBServer.c_str(),
      settings.freeDBScript.empty() ? nullptr : settings.freeDBScript.c_str(), settings.freeDB));
  entry_ = {};
  // A job that fails to start leaves no busy cursor and no timer, and the rows keep their
  // placeholders.
  if (!lookup_->StartLookup()) {
    lookup_.reset();
    return;
  }
  GetSafeHwnd()->setCursor(Qt::BusyCursor);
  SetTimer(kLookupTimer, kLookupIntervalMs);
}

void CViewDiscInfoList::OnLookupEnded() {
  (void)KillTimer(kLookupTimer);  // one that is not running is stopped as well
  // The outcome is taken before the job is destroyed, and the busy cursor set in Lookup is removed
  // on every path below.
  audio::FreeDBLookupOutcome outcome = lookup_->Take();
  lookup_.reset();
  GetSafeHwnd()->unsetCursor();
  if (outcome.cancelled)
    return;
  if (!outcome.queryOk) {
    // A negative code is reported as no connection; any other code is shown with the client's text
    // for that query result.
    if (outcome.queryCode < 0)
      ui::AfxMessageBox(UiText(d::IDS_FREEDB_NO_CONNECTION), ui::MB_OK,
                        UiText(d::IDS_FREEDB_CONNECTION));
    else
      ui::AfxMessageBox(audio::CFreeDBClient::GetQueryResultText(outcome.queryCode), ui::MB_OK,
                        UiText(d::IDS_FREEDB_QUERY_RESPONSE));
    return;
  }
  // A failed read leaves the titles empty.
  if (outcome.readTried && !outcome.readOk) {
    if (outcome.readCode < 0)
      ui::AfxMessageBox(UiText(d::IDS_FREEDB_NO_CONNECTION), ui::MB_OK | ui::MB_ICONWARNING,
                        UiText(d::IDS_FREEDB_CONNECTION));
    else
      ui::AfxMessageBox(audio::CFreeDBClient::GetReadResultText(outcome.readCode),
                        ui::MB_OK | ui::MB_ICONWARNING, UiText(d::IDS_FREEDB_READ_RESPONSE));
  }
  // This is reached after any good query, whether or not the read worked, so freeDbValid_ is set
  // and the rows are rewritten either way.
  freeDbValid_ = true;
  entry_ = std::move(outcome.entry);
  d::DiscTitles titles;
  titles.valid = true;
  titles.tracks = entry_.trackTitles;
  titles.artist = entry_.artist;
  // The entry's title fills the Album column.
  titles.album = entry_.title;
  FillTrackRows(titles, true);
}

// A lookup whose display has gone ends without a word; the cancel is seen
// within the fetch's short poll, so the join is brief.
void CViewDiscInfoList::StopLookup() {
  if (!lookup_)
    return;
  (void)KillTimer(kLookupTimer);  // one that is not running is stopped as well
  lookup_->Cancel();
  // The cancelled lookup's outcome is taken and dropped, so nothing of it reaches the rows.
  lookup_->Take();
  lookup_.reset();
  GetSafeHwnd()->unsetCursor();
}

// ---------------------------------------------------------------- commands

bool CViewDiscInfoList::WithRecorder(const std::function<void(CRecorder&)>& use) {
  if (Copying())
    return false;
  // The recorder is held only while use runs. When there is no pool, or the pool has no free
  // recorder for this drive, the locked-drive message replaces the list.
  CRecorder* recorder = drives_ ? drives_->TakeFreeRecorder(drivePath_) : nullptr;
  if (!recorder) {
    ShowDeviceLocked();
    return false;
  }
  use(*recorder);
  drives_->GiveBack(recorder);
  return true;
}

// WithRecorder has shown a locked drive; while tracks are copied the
// commands do nothing.
void CViewDiscInfoList::OnRefresh() {
  (void)WithRecorder([this](CRecorder& recorder) {
    auto disc = std::make_unique<TKDiscInfoEx_t>();
    // A refresh always shows the tracks of session 1.
    if (ReadDiscWaiting(*this, recorder, *disc, 0))
      ShowTracks(*disc, 1, drivePath_);
    else
      ShowNoDisc();
  });
}

void CViewDiscInfoList::OnEject() {
  (void)WithRecorder([this](CRecorder& recorder) {
    TKError_t err{};
    if (!recorder.mf_Eject(&err))
      ShowTrayRefusal(err, true);
    // The list shows no disc after any eject attempt, whether it failed or not.
    ShowNoDisc();
  });
}

void CViewDiscInfoList::OnRetract() {
  // OnRefresh takes a recorder of its own, so it runs only after WithRecorder has given this one
  // back.
  const bool retracted = WithRecorder([](CRecorder& recorder) {
    TKError_t err{};
    if (!recorder.mf_Retract(&err))
      ShowTrayRefusal(err, false);
  });
  // The disc is read again either way: it says what the drive holds.
  if (retracted)
    OnRefresh();
}

void CViewDiscInfoList::SetAllRows(int column, int caption, int prompt) {
  // A lookup in flight would overwrite these cells, so nothing happens until it ends.
  if (mode_ != Mode::Tracks || LookingUp())
    return;
  app::CGetTextDlg dlg(UiText(caption), UiText(prompt), this);
  dlg.SetMaxLength(255);
  if (dlg.DoModal() != ui::IDOK)
    return;
  const std::string text = dlg.GetText();
  ui::ListCtrl list = GetListCtrl();
  for (int row = 0; row < list.GetItemCount(); ++row)
    (void)list.SetItemText(row, column, text);  // a row of the list
}

void CViewDiscInfoList::OnSetAlbum() {
  SetAllRows(d::kColAlbum, d::IDS_SET_ALBUM_TITLE, d::IDS_SET_ALBUM_PROMPT);
}

void CViewDiscInfoList::OnSetArtist() {
  SetAllRows(d::kColArtist, d::IDS_SET_ARTIST_TITLE, d::IDS_SET_ARTIST_PROMPT);
}

void CViewDiscInfoList::OnContextMenu(int, QPoint screenPos) {
  if (Copying())
    return;
  ui::Menu menu;
  // A popup just made, which takes every item.
  (void)menu.CreatePopupMenu();
  (void)menu.AppendMenu(ui::MF_STRING, res::ID_DISCVIEW_REFRESH, UiText(d::IDS_REFRESH_INFO));
  (void)menu.AppendMenu(ui::MF_STRING, res::ID_DISCVIEW_EJECT, UiText(d::IDS_EJECT_TRAY));
  (void)menu.AppendMenu(ui::MF_STRING, res::ID_DISCVIEW_RETRACT, UiText(d::IDS_CLOSE_TRAY));
  (void)menu.AppendMenu(ui::MF_SEPARATOR, 0, "");
  (void)menu.AppendMenu(ui::MF_STRING, res::ID_DISCVIEW_SET_ALBUM,
                        UiText(d::IDS_MENU_SET_ALBUM_ALL));
  (void)menu.AppendMenu(ui::MF_STRING, res::ID_DISCVIEW_SET_ARTIST,
                        UiText(d::IDS_MENU_SET_ARTIST_ALL));
  // Only the set-all items are greyed here, by the same test their update rule uses; copying has
  // already returned above.
  const bool tracks = mode_ == Mode::Tracks && !LookingUp();
  menu.EnableMenuItem(res::ID_DISCVIEW_SET_ALBUM, tracks ? ui::MF_ENABLED : ui::MF_GRAYED);
  menu.EnableMenuItem(res::ID_DISCVIEW_SET_ARTIST, tracks ? ui::MF_ENABLED : ui::MF_GRAYED);
  QPoint at = screenPos;
  // (-1, -1) comes from a menu opened by the keyboard; the menu then opens at the view's top-left
  // corner.
  if (at == QPoint(-1, -1))
    at = GetSafeHwnd()->mapToGlobal(QPoint(0, 0));
  menu.TrackPopupMenu(ui::TPM_LEFTALIGN | ui::TPM_RIGHTBUTTON, at.x(), at.y(), this);
}

// ---------------------------------------------------------------- editing

void CViewDiscInfoList::OnLButtonDblClk(ui::UINT flags, QPoint point) {
  ui::ListCtrl list = GetListCtrl();
  int column = -1;
  const int row = list.SubItemHitTest(point, &column);
  if (row >= 0 && mode_ == Mode::Tracks) {
    // A double-click on a row without focus, or on column 0, only selects and focuses the row. A
    // double-click on another cell of the focused row tries to open the editor. The base handler
    // runs in every case.
    if (!(list.GetItemState(row, ui::LVIS_FOCUSED) & ui::LVIS_FOCUSED) || column <= 0)
      (void)list.SetItemState(row, ui::LVIS_SELECTED | ui::LVIS_FOCUSED,  // the row hit
                              ui::LVIS_SELECTED | ui::LVIS_FOCUSED);
    else
      (void)BeginCellEdit(row, column);  // a cell that takes no editor: nothing opens
  }
  ui::ListView::OnLButtonDblClk(flags, point);
}

bool CViewDiscInfoList::BeginCellEdit(int row, int column) {
  ui::ListCtrl list = GetListCtrl();
  // Only one editor may be open at a time, and none while a lookup may still rewrite the cells.
  if (editor_ || mode_ != Mode::Tracks || LookingUp() || row < 0 || row >= list.GetItemCount())
    return false;
  if (column != d::kColTitle && column != d::kColArtist && column != d::kColAlbum)
    return false;
  editor_ = OpenCellEditor(*this, row, column, list.GetItemText(row, column));
  // The editor's limit of 200 characters is below the set-all dialog's 255.
  editor_->setMaxLength(200);
  return true;
}

void CViewDiscInfoList::EndCellEdit() {
  const std::optional<app::CellEdit> edit = app::TakeCellEdit(editor_);
  // An edit that was cancelled, or that finishes after the list left track mode, changes nothing.
  if (!edit || !edit->accepted || mode_ != Mode::Tracks)
    return;
  const int column = edit->column;
  // Only the three title columns take the text, and it passes through EditedCellText before it is
  // written.
  if (column == d::kColTitle || column == d::kColArtist || column == d::kColAlbum)
    // A row the list lost meanwhile has nothing to show.
    (void)GetListCtrl().SetItemText(edit->row, column, d::EditedCellText(edit->text));
}

}  // namespace project
