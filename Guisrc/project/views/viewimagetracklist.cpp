// The track list's rows, its layouts and its commands on the selection.
#include <project/views/viewimagetracklist.h>

#include <kelnui/mdichildwnd.h>
#include <kelnui/messages.h>
#include <kelnui/notify.h>
#include <resource/commands.h>

#include <app/common/apptexts.h>
#include <app/common/typenames.h>
#include <app/dialogs/lvedit.h>
#include <project/dialogs/projectdialogids.h>
#include <project/model/kelndoc.h>
#include <project/model/projectrules.h>
#include <project/views/projectviewids.h>
#include <project/views/treerules.h>
#include <project/views/viewmenus.h>

namespace project {

namespace {}  // namespace

CViewImageTrackList::Hooks& CViewImageTrackList::hooks() {
  static Hooks h;
  return h;
}

void CViewImageTrackList::SetAudioEditor(AudioFileAction open) {
  hooks().editor = std::move(open);
}

void CViewImageTrackList::SetProjectWriter(std::function<void()> write) {
  hooks().writer = std::move(write);
}

void CViewImageTrackList::SetRecorderSettings(std::function<void()> open) {
  hooks().recorderSettings = std::move(open);
}

CViewImageTrackList::CViewImageTrackList() : self_(std::make_shared<CViewImageTrackList*>(this)) {
  BuildCommandMap();
  OnNotifyReflect(ui::LVN_BEGINDRAG, &CViewImageTrackList::OnBeginDrag);
  OnMessage(ui::WM_CELLEDIT_DONE, [this](ui::WPARAM, ui::LPARAM) -> ui::LRESULT {
    EndCellEdit();
    return 1;
  });
  OnMessage(ui::WM_AUDIOEDITOR_CLOSED, [this](ui::WPARAM track, ui::LPARAM) -> ui::LRESULT {
    OnAudioEditorClosed(static_cast<int>(track));
    return 1;
  });
}

CViewImageTrackList::~CViewImageTrackList() {
  *self_ = nullptr;
  if (editor_)
    editor_->Release();
  if (GetSafeHwnd())
    (void)GetListCtrl().SetRowSource(nullptr);  // the view's list is owner data
}

void CViewImageTrackList::OnInitialUpdate() {
  images_ = ProjectNodeImages();
  CKelnDoc* doc = GetKelnDoc();
  // Decided before the first fill, which resets the pauses unless the
  // volume is written disc-at-once.
  pauseEditable_ = doc && doc->GetVolumeWriteMethod() == 1;
  (void)GetListCtrl().SetRowSource(&source_);  // the view's list is owner data
  CKELNProjectListBase::OnInitialUpdate();
}

void CViewImageTrackList::OnUpdate(ui::View*, ui::LPARAM, ui::UpdateHint*) {
  Refresh();
}

void CViewImageTrackList::Refresh() {
  if (!GetSafeHwnd() || !GetKelnDoc())
    return;
  FillTracks();
  ShowFreeSpace();
}

void CViewImageTrackList::SetupColumns(bool audioLayout, bool cdMedium) {
  SetDragAcceptFiles(true);
  SetViewStyle(ui::LV_VIEW_DETAILS);
  RemoveAllColumns();
  GetListCtrl().SetExtendedStyle(audioLayout ? ui::LVS_EX_GRIDLINES | ui::LVS_EX_FULLROWSELECT
                                             : ui::LVS_EX_FULLROWSELECT);
  const struct {
    int text, width;
  } columns[] = {{IDS_TRACK, 60},          {IDS_COL_TRACK_KIND, 110}, {IDS_COL_LENGTH, 90},
                 {IDS_COL_TRACK_TIME, 90}, {IDS_COL_PAUSE, 90},       {IDS_COL_TRACK_TITLE, 220},
                 {IDS_COL_ARTIST, 110},    {IDS_COL_ISRC, 110}};
  const int count = audioLayout ? 8 : 4;
  for (int c = 0; c < count; ++c) {
    // Only a CD's sectors are a playing time: other media show them counted.
    const int text = c == TCOL_TIME && !cdMedium ? IDS_COL_SECTORS : columns[c].text;
    AddColumn(c, app::UiText(text), ui::LVCFMT_LEFT, columns[c].width, 0);
  }
  SetColumnCount(count);
}

void CViewImageTrackList::FillTracks() {
  CKelnDoc* doc = GetKelnDoc();
  if (!doc || !GetSafeHwnd())
    return;
  const int count = doc->IsProjectOpen() ? doc->GetTrackCount() : 0;
  int remembered = doc->GetCurrentTrack();
  if (remembered == 0 && count > 0 && doc->OpenTrack(1))
    remembered = 1;
  const auto wait = doc->UI().ShowWaitCursor();
  const int32_t projectType = doc->GetProjectType();
  const bool audioLayout = IsAudioLayout(projectType);
  const bool cdMedium = doc->IsCDMedium();
  SetupColumns(audioLayout, cdMedium);
  // As the engine writes track at once, every pause is the standard one.
  if (audioLayout && !pauseEditable_ && count > 0)
    doc->SetPauseOfAllTracks(150);
  ui::ListCtrl list = GetListCtrl();
  list.SetImageList(images_, ui::LVSIL_SMALL);

  // The session's CD-Text is read once for all rows.
  auto cdText = std::make_unique<TKCDTextDiscInfo_t>();
  bool haveCDText = false;
  const TxtGetFn texts = app::UiTextFunction();
  std::vector<TrackListSource::Track> tracks;
  tracks.reserve(static_cast<std::size_t>(count));
  for (int n = 1; n <= count; ++n) {
    // A track the engine cannot select shows its type alone, never the
    // values of the track before it.
    const bool opened = doc->OpenTrack(n);
    TrackListSource::Track t;
    t.type = doc->GetTrackType(n);
    (void)app::TrackTypeName(t.type, projectType, texts, &t.typeName);  // none: an empty name
    CurTrackInfo_t info{};
    TrackParams_t params{};
    if (opened) {
      doc->GetTrackInfo(info);
      doc->GetTrackParams(params);
    }
    t.sectors = info.TrackSize;
    if (t.type == 200) {
      t.pauseFrames = params.PauseFrames;
      t.isrc.assign(params.ISRC, strnlen(params.ISRC, sizeof params.ISRC));
      FileInfo_t first{};
      if (opened && doc->IsVirtualTrack() && HasCDTextEntry(n) && doc->GetFirstFile(first)) {
        if (!haveCDText) {
          *cdText = TKCDTextDiscInfo_t{};
          haveCDText = doc->GetCDText(*cdText);
        }
        t.title = CDTextTitle(*cdText, n);
        t.performer = CDTextPerformer(*cdText, n);
      }
    }
    tracks.push_back(std::move(t));
  }
  source_.SetTracks(std::move(tracks), audioLayout, app::UiText(IDS_MEGABYTES), cdMedium);
  (void)list.RowsReset();  // the view's list is owner data
  if (remembered > 0 && doc->OpenTrack(remembered))
    SelectRow(remembered - 1);
}

void CViewImageTrackList::SelectRow(int row) {
  ui::ListCtrl list = GetListCtrl();
  // Rows of the list, as checked.
  for (int r = list.GetNextSelected(-1); r >= 0; r = list.GetNextSelected(r))
    (void)list.SetItemState(r, 0, ui::LVIS_SELECTED | ui::LVIS_FOCUSED);
  if (row < 0 || row >= list.GetItemCount())
    return;
  (void)list.SetItemState(row, ui::LVIS_SELECTED | ui::LVIS_FOCUSED,
                          ui::LVIS_SELECTED | ui::LVIS_FOCUSED);
  list.SetSelectionMark(row);
  (void)list.EnsureVisible(row);
}

int CViewImageTrackList::FirstSelectedRow() const {
  return GetListCtrl().GetNextSelected(-1);
}

// ---------------------------------------------------------------- deleting

void CViewImageTrackList::DeleteSelectedTracks() {
  CKelnDoc* doc = GetKelnDoc();
  if (!doc)
    return;
  ui::ListCtrl list = GetListCtrl();
  bool deleted = false;
  // Always the first selected row, so that row r stays track r + 1 while
  // rows go.
  for (int row = FirstSelectedRow(); row >= 0; row = FirstSelectedRow()) {
    if (!doc->DeleteTrack(row + 1, false))
      break;
    deleted = true;
    (void)list.SetItemState(row, 0, ui::LVIS_SELECTED | ui::LVIS_FOCUSED);  // a selected row
    std::vector<TrackListSource::Track> rest;
    for (int r = 0; r < source_.RowCount(); ++r)
      if (r != row)
        rest.push_back(*source_.At(r));
    source_.SetTracks(std::move(rest), source_.AudioLayout(), app::UiText(IDS_MEGABYTES),
                      source_.CdMedium());
    // The source lost just that row; told otherwise, the list shows what it holds.
    (void)list.RowsRemoved(row, 1);
  }
  if (!deleted)
    return;
  doc->RefreshProject(true);
  const int count = doc->GetTrackCount();
  if (count >= 1 && count <= 99 && doc->OpenTrack(1)) {
    TrackParams_t params{};
    doc->GetTrackParams(params);
    // The first track's pause is at most the standard one once another
    // track was before it.
    // The standard pause suits every first track: only an engine that no
    // longer holds the volume refuses it, and the refresh below shows that.
    if (doc->IsAudioTrack(count) && params.PauseFrames > 225) {
      params.PauseFrames = 150;
      (void)doc->SetTrackParams(params);
    }
  }
  Refresh();
}

// ---------------------------------------------------------------- commands

void CViewImageTrackList::AskForEachSelectedTrack(
    const std::function<int(CKelnDoc&, int track)>& ask, int askAgain) {
  CKelnDoc* doc = GetKelnDoc();
  if (!doc)
    return;
  int last = 0;
  ui::ListCtrl list = GetListCtrl();
  for (int row = list.GetNextSelected(-1); row >= 0; row = list.GetNextSelected(row)) {
    do
      last = ask(*doc, row + 1);
    while (last == askAgain);
  }
  if (last == 0)
    Refresh();
}

void CViewImageTrackList::SetPauseOfSelection() {
  // The dialog comes again while the engine does not keep the pause.
  AskForEachSelectedTrack([](CKelnDoc& doc, int track) { return doc.SetTrackPause(track, false); },
                          2);
}

void CViewImageTrackList::SetISRCOfSelection() {
  // The dialog comes again while the engine refuses the code.
  AskForEachSelectedTrack([](CKelnDoc& doc, int track) { return doc.SetTrackISRC(track, false); },
                          1);
}

void CViewImageTrackList::EditCDTextOfSelection() {
  CKelnDoc* doc = GetKelnDoc();
  if (!doc)
    return;
  // The rows are taken first: a stored edit rebuilds the list.
  std::vector<int> tracks;
  ui::ListCtrl list = GetListCtrl();
  for (int row = list.GetNextSelected(-1); row >= 0; row = list.GetNextSelected(row))
    if (doc->IsAudioTrack(row + 1))
      tracks.push_back(row + 1);
  bool confirmed = false;
  for (int track : tracks)
    confirmed = doc->EditCDText(track);
  if (confirmed)
    Refresh();
}

void CViewImageTrackList::BuildCommandMap() {
  auto onFirstTrack = [this](auto action) {
    return [this, action] {
      CKelnDoc* doc = GetKelnDoc();
      const int row = FirstSelectedRow();
      if (doc && row >= 0 && doc->OpenTrack(row + 1))
        action(*doc);
    };
  };
  OnCommand(res::ID_VIEW_CLEAR_TRACK, [this] {
    CKelnDoc* doc = GetKelnDoc();
    ui::ListCtrl list = GetListCtrl();
    // Each track says itself why it was not cleared.
    for (int row = list.GetNextSelected(-1); doc && row >= 0; row = list.GetNextSelected(row))
      (void)doc->ClearTrackContents(row + 1);
    Refresh();
  });
  OnCommand(res::ID_VIEW_NEW_TRACK, [this] {
    if (CKelnDoc* doc = GetKelnDoc())
      doc->CreateTrack(Owner(Owner::MainWindow));
  });
  OnCommand(res::ID_EDIT_DELETE, [this] {
    CKelnDoc* doc = GetKelnDoc();
    if (editor_)
      editor_->DeleteAtCaret();
    else if (doc && !doc->IsVideoTrack(1) && !IsAudioEditorOpen())
      DeleteSelectedTracks();
  });
  OnCommand(res::ID_VIEW_DELETE_TRACK, &CViewImageTrackList::DeleteSelectedTracks);
  OnCommand(res::ID_VIEW_EDIT_AUDIO_TRACK, &CViewImageTrackList::EditAudioTrack);
  OnCommand(res::ID_VIEW_PLAY, &CViewImageTrackList::PlaySelectedTrack);
  OnCommand(res::ID_EDIT_SELECT_ALL, [this] { SelectAll(); });
  OnCommand(res::ID_VIEW_SET_ARTIST_ALL, &CViewImageTrackList::SetArtistForAllTracks);
  OnCommand(res::ID_VIEW_TRACK_PAUSE, &CViewImageTrackList::SetPauseOfSelection);
  OnCommand(res::ID_VIEW_PAUSE_ALL_TRACKS, [this] {
    if (CKelnDoc* doc = GetKelnDoc())
      doc->SetPauseOfAllTracks(-1);
    Refresh();
  });
  OnCommand(res::ID_VIEW_TRACK_ISRC, &CViewImageTrackList::SetISRCOfSelection);
  OnCommand(res::ID_VIEW_EDIT_CDTEXT, &CViewImageTrackList::EditCDTextOfSelection);
  // Verify and Convert say how they ended themselves.
  OnCommand(res::ID_PROJECT_CONVERT_TRACK, onFirstTrack([](CKelnDoc& doc) {
              (void)doc.ConvertCurrentTrackToPhysical("", 0, 0, 0, 0, 0, 0);
            }));
  OnCommand(res::ID_PROJECT_TRACK_PROPERTIES, onFirstTrack([](CKelnDoc& doc) {
              // Always true: the sheet tells its own failures.
              (void)doc.ShowTrackProperties(doc.GetTrackType(doc.GetCurrentTrack()),
                                            doc.IsVirtualTrack());
            }));
  OnCommand(res::ID_PROJECT_VERIFY_TRACK,
            onFirstTrack([](CKelnDoc& doc) { (void)doc.VerifyCurrentTrack(); }));
  OnCommand(res::ID_VIEW_REFRESH, [this] { Refresh(); });
  OnCommand(res::ID_RECORDER_SETTINGS, [this] {
    if (!hooks().recorderSettings)
      return;
    // The settings window is modal; the list may still go while it is up.
    const std::shared_ptr<CViewImageTrackList*> self = self_;
    hooks().recorderSettings();
    if (*self)
      (*self)->FillTracks();
  });
  for (int id : {res::ID_VIEW_CLEAR_TRACK, res::ID_VIEW_NEW_TRACK, res::ID_EDIT_DELETE,
                 res::ID_VIEW_DELETE_TRACK, res::ID_VIEW_EDIT_AUDIO_TRACK, res::ID_VIEW_PLAY,
                 res::ID_EDIT_SELECT_ALL, res::ID_VIEW_SET_ARTIST_ALL, res::ID_VIEW_TRACK_PAUSE,
                 res::ID_VIEW_PAUSE_ALL_TRACKS, res::ID_VIEW_TRACK_ISRC,
                 res::ID_PROJECT_CONVERT_TRACK, res::ID_PROJECT_TRACK_PROPERTIES,
                 res::ID_PROJECT_VERIFY_TRACK, res::ID_VIEW_REFRESH, res::ID_VIEW_EDIT_CDTEXT,
                 // The application's commands that would close the project
                 // under the audio editor: while the list is the active
                 // view, its rules take the place of the application's.
                 res::ID_FILE_CLOSE_PROJECT, res::ID_FILE_ADD_TO_FPW_DISC})
    OnUpdateCommandUI(id, &CViewImageTrackList::OnUpdateCommand);
}

void CViewImageTrackList::OnUpdateCommand(ui::CmdUI& cmd) {
  cmd.Enable(TrackListCommandEnabled(cmd.Id(), State()));
}

TrackListState CViewImageTrackList::State() const {
  TrackListState s;
  CKelnDoc* doc = GetKelnDoc();
  if (!doc || !GetSafeHwnd())
    return s;
  s.projectType = doc->GetProjectType();
  s.virtualTrack = doc->IsVirtualTrack();
  s.packetWritten = doc->IsPacketWrittenTrack();
  s.offlineFormatting = doc->UsesOfflineFormatting();
  s.dvdMedium = doc->IsDVDMedium();
  s.trackCount = doc->GetTrackCount();
  s.editorOpen = IsAudioEditorOpen();
  s.selected = GetListCtrl().GetSelectedCount();
  const int first = FirstSelectedRow();
  s.firstAudio = first >= 0 && doc->IsAudioTrack(first + 1);
  s.track1Video = doc->IsVideoTrack(1);
  s.pauseEditable = pauseEditable_;
  s.audioEditor = static_cast<bool>(hooks().editor);
  s.player = HasPlayer();
  return s;
}

int CViewImageTrackList::MenuAt(int row) const {
  CKelnDoc* doc = GetKelnDoc();
  if (!doc)
    return 0;
  const TrackListSource::Track* t = source_.At(row);
  return TrackListMenuFor(t ? t->type : -1, doc->GetProjectType(), pauseEditable_);
}

void CViewImageTrackList::OnContextMenu(int, QPoint point) {
  ui::ListCtrl list = GetListCtrl();
  int row = -1;
  if (point == QPoint(-1, -1)) {
    for (int r = list.GetNextSelected(-1); r >= 0; r = list.GetNextSelected(r))
      row = r;
    point = list.ClientToScreen(row >= 0 ? list.GetItemRect(row).center() : QPoint(0, 0));
  } else {
    int column = 0;
    row = HitTestEx(list.ScreenToClient(point), &column);
  }
  const int menuId = MenuAt(row);
  const TrackListSource::Track* t = source_.At(row);
  if (menuId)
    ShowViewMenu("TRACK LIST", TrackListMenuItems(menuId),
                 TrackListMenuGreyed(menuId, t ? t->type : -1), point, this);
}

void CViewImageTrackList::OnKeyDown(int qtKey, Qt::KeyboardModifiers mods) {
  CKelnDoc* doc = GetKelnDoc();
  if (doc && !editor_ && qtKey == Qt::Key_Delete && mods == Qt::NoModifier &&
      !doc->IsVideoTrack(1) && !IsAudioEditorOpen())
    DeleteSelectedTracks();
  CKELNProjectListBase::OnKeyDown(qtKey, mods);
}

}  // namespace project
