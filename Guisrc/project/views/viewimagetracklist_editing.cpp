// The track list's changes in place: cell editing, reordering by
// dragging, adding audio files and playlists, setting one artist, and the
// hand-over of a track to the audio editor.
#include <audio/audiofileconverter.h>
#include <audio/importplaylist.h>
#include <kelnui/mdichildwnd.h>
#include <kelnui/notify.h>
#include <resource/commands.h>

#include <QCursor>
#include <QRegularExpressionValidator>
#include <QWidget>

#include <strings.h>
#include <cstring>

#include <app/common/apptexts.h>
#include <app/common/droppedpaths.h>
#include <app/common/textformat.h>
#include <app/dialogs/gettextdlg.h>
#include <app/dialogs/lvedit.h>
#include <project/dialogs/projectdialogids.h>
#include <project/model/documentmessages.h>
#include <project/model/kelndoc.h>
#include <project/model/projectmodelids.h>
#include <project/model/projectrules.h>
#include <project/views/celleditor.h>
#include <project/views/datachildframe.h>
#include <project/views/failurereport.h>
#include <project/views/projectviewids.h>
#include <project/views/viewimagetracklist.h>
#include <project/views/viewimagetree.h>

namespace project {

namespace {

const char* const kPlaylistCaption = "Import Playlist";

bool isPlaylist(const std::string& path) {
  return path.size() >= 4 && strcasecmp(path.c_str() + path.size() - 4, ".M3U") == 0;
}

}  // namespace

// ---------------------------------------------------------------- cells

void CViewImageTrackList::OnLButtonDblClk(ui::UINT flags, QPoint point) {
  int column = 0;
  const int row = HitTestEx(point, &column);
  if (row >= 0 && !IsAudioEditorOpen()) {
    ui::ListCtrl list = GetListCtrl();
    if (!(list.GetItemState(row, ui::LVIS_FOCUSED) & ui::LVIS_FOCUSED) || column == 0)
      SelectRow(row);
    else
      (void)BeginCellEdit(row, column);  // a cell that takes no editor: nothing opens
  }
  CKELNProjectListBase::OnLButtonDblClk(flags, point);
}

bool CViewImageTrackList::BeginCellEdit(int row, int column) {
  CKelnDoc* doc = GetKelnDoc();
  const TrackListSource::Track* track = source_.At(row);
  if (!doc || !track || editor_ || IsAudioEditorOpen())
    return false;
  const int32_t projectType = doc->GetProjectType();
  // In mixed mode the first row is the data track.
  if (row == 0 && projectType != 20)
    return false;
  const bool mixed = IsMixedModeType(projectType);
  std::string text;
  if (column == TCOL_PAUSE && pauseEditable_) {
    // The pause of the selected rows is asked for; a track that cannot be
    // made current says so when its pause is set.
    (void)doc->OpenTrack(row + 1);
    SetPauseOfSelection();
    return false;
  }
  if ((column == TCOL_TITLE || column == TCOL_ARTIST) && !mixed) {
    text = column == TCOL_TITLE ? track->title : track->performer;
  } else if (column == TCOL_ISRC && !mixed) {
    if (!doc->OpenTrack(row + 1))
      return false;
    text = track->isrc;
  } else {
    return false;
  }
  editor_ = OpenCellEditor(*this, row, column, text);
  if (column == TCOL_ISRC) {
    editor_->setMaxLength(12);
    editor_->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[A-Za-z0-9]{0,12}"), editor_));
  } else {
    editor_->setMaxLength(static_cast<int>(kCDTextFieldBytes));
  }
  return true;
}

void CViewImageTrackList::EndCellEdit() {
  // The editor goes even without a document, so the next edit can open.
  const std::optional<app::CellEdit> edit = app::TakeCellEdit(editor_);
  CKelnDoc* doc = GetKelnDoc();
  if (!edit || !edit->accepted || !doc)
    return;
  const int row = edit->row;
  const int column = edit->column;
  const std::string& typed = edit->text;
  TrackListSource::Track* track = source_.At(row);
  if (!track)
    return;
  const int number = row + 1;
  if (column == TCOL_TITLE || column == TCOL_ARTIST) {
    const std::string text = CutCDTextField(typed);
    const bool title = column == TCOL_TITLE;
    // The cell shows what the engine stored, never a text it did not.
    bool set = false;
    const bool stored = ChangeCDText(source_.RowCount(), [&](TKCDTextDiscInfo_t& block) {
      set = title ? SetCDTextTitle(block, number, text) : SetCDTextPerformer(block, number, text);
    });
    if (stored && set)
      (title ? track->title : track->performer) = text;
  } else if (column == TCOL_ISRC) {
    const std::optional<std::string> code = IsrcCellText(typed);
    if (!code || !doc->OpenTrack(number))
      return;
    TrackParams_t params{};
    doc->GetTrackParams(params);
    std::memset(params.ISRC, 0, sizeof params.ISRC);
    std::memcpy(params.ISRC, code->data(), std::min(code->size(), sizeof params.ISRC - 1));
    // What the engine kept is compared below, and a refusal said.
    (void)doc->SetTrackParams(params);
    TrackParams_t kept{};
    doc->GetTrackParams(kept);
    // The cell shows what the engine kept, and a refused code is said.
    track->isrc.assign(kept.ISRC, strnlen(kept.ISRC, sizeof kept.ISRC));
    if (track->isrc != *code) {
      doc->UI().ShowMessage({app::FormatText(app::UiText(IDS_ISRC_REFUSED), {number}),
                             {},
                             ui::MB_OK | ui::MB_ICONEXCLAMATION,
                             Owner::Of(this)});
    }
  }
  (void)GetListCtrl().RedrawItems(row, row);  // a row of the list
}

bool CViewImageTrackList::ChangeCDText(int lastTrack,
                                       const std::function<void(TKCDTextDiscInfo_t&)>& change) {
  CKelnDoc* doc = GetKelnDoc();
  if (!doc)
    return false;
  auto block = std::make_unique<TKCDTextDiscInfo_t>();
  TKError_t err{};
  const uint64_t shown = doc->UI().EngineMessagesShown();
  bool stored = doc->GetCDText(*block, &err);
  if (stored) {
    block->Enabled = 1;
    block->LastTrack = static_cast<uint8_t>(std::clamp(lastTrack, 0, kCDTextLastTrack));
    change(*block);
    stored = doc->AddCDText(*block, &err);
  }
  if (!stored && doc->UI().EngineMessagesShown() == shown)
    doc->UI().ShowMessage({app::FillText(app::UiText(IDS_CDTEXT_NOT_STORED), EngineErrorText(err)),
                           {},
                           ui::MB_OK | ui::MB_ICONEXCLAMATION,
                           Owner::Of(this)});
  return stored;
}

void CViewImageTrackList::SetArtistForAllTracks() {
  CKelnDoc* doc = GetKelnDoc();
  if (!doc)
    return;
  app::CGetTextDlg dlg("Set Artist Name", "The new artist name for all tracks:", this);
  if (dlg.DoModal() != ui::IDOK)
    return;
  const std::string name = CutCDTextField(dlg.GetText());
  std::vector<int> changed;
  const bool stored = ChangeCDText(source_.RowCount(), [&](TKCDTextDiscInfo_t& block) {
    for (int row = 0; row < source_.RowCount(); ++row) {
      if (source_.At(row)->type == 200 && SetCDTextPerformer(block, row + 1, name))
        changed.push_back(row);
    }
  });
  // The rows show what the engine stored, never a text it did not.
  if (stored) {
    for (int row : changed)
      source_.At(row)->performer = name;
  }
  (void)GetListCtrl().RedrawItems(0, source_.RowCount() - 1);  // none to redraw in an empty list
}

// ---------------------------------------------------------------- dragging

void CViewImageTrackList::OnBeginDrag(ui::NotifyInfo& n) {
  n.result = 0;
  CKelnDoc* doc = GetKelnDoc();
  ui::ListCtrl list = GetListCtrl();
  if (!doc || editor_ || IsAudioEditorOpen() || list.GetSelectedCount() != 1)
    return;
  if (FirstSelectedRow() == 0 && doc->GetProjectType() != 20)
    return;
  dragging_ = true;
  dropRow_ = -1;
  SetCapture();
}

void CViewImageTrackList::OnMouseMove(ui::UINT flags, QPoint point) {
  CKelnDoc* doc = GetKelnDoc();
  if (dragging_ && doc) {
    ui::ListCtrl list = GetListCtrl();
    int column = 0;
    const int row = HitTestEx(point, &column);
    if (row >= 0 && !(row == 0 && doc->GetProjectType() != 20)) {
      int target = row;
      if (row == list.GetTopIndex() && row > 0)
        target = row - 1;
      else if (point.y() >= GetSafeHwnd()->height() - 1 && row + 1 < list.GetItemCount())
        target = row + 1;
      (void)list.EnsureVisible(target);  // a row of the list
      list.SetHotItem(target);
      dropRow_ = target;
      GetSafeHwnd()->setCursor(QCursor(Qt::SizeVerCursor));
    }
  }
  CKELNProjectListBase::OnMouseMove(flags, point);
}

void CViewImageTrackList::OnLButtonUp(ui::UINT flags, QPoint point) {
  if (dragging_) {
    ReleaseCapture();
    dragging_ = false;
    ui::ListCtrl list = GetListCtrl();
    GetSafeHwnd()->unsetCursor();
    const int drop = dropRow_;
    dropRow_ = -1;
    list.SetHotItem(-1);
    DropRow(FirstSelectedRow(), drop);
  }
  CKELNProjectListBase::OnLButtonUp(flags, point);
}

void CViewImageTrackList::DropRow(int sourceRow, int dropRow) {
  CKelnDoc* doc = GetKelnDoc();
  if (!doc)
    return;
  const std::optional<TrackMove> move = DragTarget(sourceRow, dropRow, doc->GetProjectType());
  if (!move)
    return;
  // A move that does not get done says why itself.
  (void)doc->MoveAudioTrack(move->from, move->to, false);
  Refresh();
  // The moved track stays selected at its new row.
  SelectRow(move->to > move->from ? move->to - 2 : move->to - 1);
}

// ---------------------------------------------------------------- adding

void CViewImageTrackList::AddFiles(const std::vector<std::string>& given) {
  CKelnDoc* doc = GetKelnDoc();
  if (!doc || given.empty())
    return;
  DocumentUI& ui = doc->UI();
  const Owner owner = Owner::Of(this);
  std::vector<std::string> paths = given;
  bool armed = false;
  if (given.size() == 1 && isPlaylist(given.front())) {
    paths.clear();
    std::string why;
    if (!audio::CImportPlayList().ReadM3U(given.front(), paths, &why)) {
      ui.ShowMessage({app::FormatText(app::UiText(IDS_PLAYLIST_UNREADABLE), {given.front(), why}),
                      kPlaylistCaption, ui::MB_OK | ui::MB_ICONEXCLAMATION, owner});
      return;
    }
    // A write is offered only where the program can write.
    if (hooks().writer &&
        ui.ShowMessage({"You dropped a playlist.\nDo you want to write a CD after the list has "
                        "been imported?",
                        kPlaylistCaption, ui::MB_YESNO | ui::MB_ICONQUESTION, owner}) ==
            ui::IDYES) {
      ui.ShowMessage(
          {"Please make sure that there's is an empty CD with sufficient space in the "
           "recorder",
           kPlaylistCaption, ui::MB_OK, owner});
      armed = true;
    }
  }
  const std::string caption = app::UiText(IDS_LOADING_FILES);
  auto exclaim = [&](const std::string& text) {
    ui.ShowMessage({text, caption, ui::MB_OK | ui::MB_ICONEXCLAMATION, owner});
  };
  bool added = false;
  bool stopped = false;
  {
    auto busy = ui.ShowBusyWindow({"Filecopy.avi", caption, app::UiText(IDS_LOADING_FILES_BUSY),
                                   false, true, kFollowSubAction | kFollowTrackProgress, owner});
    for (const app::DroppedPath& dropped : app::ExamineDroppedPaths(paths)) {
      if (busy->CancelRequested()) {
        stopped = true;
        break;
      }
      if (dropped.kind == app::DroppedPath::Folder) {
        exclaim(app::UiText(IDS_NO_FOLDERS_IN_TRACK_LIST));
        stopped = true;
        break;
      }
      if (dropped.kind == app::DroppedPath::Unreadable) {
        exclaim(app::FillText(app::UiText(IDS_CANNOT_READ_PATH), dropped.path));
        continue;
      }
      int32_t convert = 0, isWma = 0;
      if (!audio::CAudioFileConverter().CheckFileType(dropped.path, convert, isWma)) {
        exclaim(dropped.path + " " + app::UiText(IDS_NOT_AUDIO_FILE));
        continue;
      }
      if (doc->GetTrackCount() >= kCDTextLastTrack) {
        exclaim(app::FillText(app::UiText(IDS_NOT_ADDED), dropped.path) + "\n\n" +
                app::UiText(IDS_AUDIO_CD_FULL));
        stopped = true;
        break;
      }
      busy->SetLine(1, dropped.path);
      if (doc->AddAudioTrackFromFile(dropped.path, busy.get(), convert != 0, false, true))
        added = true;
    }
  }
  // What was added is shown, however the run ended.
  if (added)
    doc->RefreshProject(true);
  else
    doc->RefreshListView();
  if (armed && added && !stopped)
    hooks().writer();
}

bool CViewImageTrackList::AddTrackFile(const std::string& path, const std::string& title,
                                       const std::string& performer, bool, bool, bool refresh) {
  CKelnDoc* doc = GetKelnDoc();
  if (!doc)
    return true;
  doc->RefreshProject(false);
  const int count = doc->GetTrackCount();
  bool intoTrack2 = false;
  if (count == 2 && doc->OpenTrack(2) && doc->IsAudioTrack(2)) {
    FileInfo_t first{};
    if (!doc->GetFirstFile(first)) {
      doc->UI().ShowMessage({app::UiText(IDS_TRACK2_EMPTY_AUDIO),
                             app::UiText(IDS_EMPTY_AUDIO_TRACK), ui::MB_OK | ui::MB_ICONINFORMATION,
                             Owner::Of(this)});
      intoTrack2 = true;
    }
  }
  if (!intoTrack2) {
    if (count >= kCDTextLastTrack) {
      doc->UI().ShowMessage({app::FillText(app::UiText(IDS_NOT_ADDED), path) + "\n\n" +
                                 app::UiText(IDS_AUDIO_CD_FULL),
                             app::UiText(IDS_CD_TRACK_COPY), ui::MB_OK | ui::MB_ICONEXCLAMATION,
                             Owner::Of(this)});
      return true;
    }
    TKError_t err{};
    const uint64_t shownBefore = doc->UI().EngineMessagesShown();
    // The file goes into a new track or nowhere, never into the current one.
    if (!doc->NewVirtualTrack(200, static_cast<uint16_t>(count + 1), false, 150, 0, &err)) {
      ReportEngineFailure(*doc, this, IDS_NOT_ADDED, path, app::UiText(IDS_CD_TRACK_COPY), err,
                          shownBefore);
      return true;
    }
  }
  const uint64_t shown = doc->UI().EngineMessagesShown();
  if (!doc->CopyFileToImage(path))
    ReportEngineFailure(*doc, this, IDS_NOT_ADDED, path, app::UiText(IDS_CD_TRACK_COPY),
                        doc->LastFileError(), shown);
  doc->RefreshProject(false);
  const int track = doc->GetCurrentTrack();
  // A refusal is shown; the file stays in its track without its texts, as
  // a track past the last CD-Text entry does.
  (void)ChangeCDText(doc->GetTrackCount(), [&](TKCDTextDiscInfo_t& block) {
    (void)SetCDTextTitle(block, track, title);
    (void)SetCDTextPerformer(block, track, performer);
  });
  // A new track is a new node of the tree too: the volume's notice builds
  // the tree again and fills this list.
  if (refresh && !intoTrack2)
    doc->RefreshTreeView();
  else if (refresh)
    FillTracks();
  return true;
}

// ---------------------------------------------------------------- audio editor

bool CViewImageTrackList::FirstSelectedAudioFile(int& track, std::string& file) {
  CKelnDoc* doc = GetKelnDoc();
  const int row = FirstSelectedRow();
  FileInfo_t first{};
  if (!doc || row < 0 || !doc->OpenTrack(row + 1) || !doc->IsAudioTrack(row + 1) ||
      !doc->GetFirstFile(first))
    return false;
  track = row + 1;
  file = first.SourcePath;
  return true;
}

void CViewImageTrackList::EditAudioTrack() {
  int track = 0;
  std::string file;
  if (!hooks().editor || !FirstSelectedAudioFile(track, file))
    return;
  GetSafeHwnd()->setEnabled(false);
  if (auto* frame = dynamic_cast<CDataChildFrame*>(GetParentFrame()))
    if (CViewImageTree* tree = frame->Tree())
      tree->GetSafeHwnd()->setEnabled(false);
  SetAudioEditorOpen(true);
  const std::weak_ptr<CViewImageTrackList*> self = self_;
  hooks().editor(track, file, [self](int closed) {
    // The editor may close after the list has gone.
    if (auto alive = self.lock(); alive && *alive)
      (*alive)->OnAudioEditorClosed(closed);
  });
}

void CViewImageTrackList::OnAudioEditorClosed(int track) {
  CKelnDoc* doc = GetKelnDoc();
  if (!doc || !IsAudioEditorOpen())
    return;
  // The editor changed the track's file on the disk; the project holds a
  // copy, which is replaced only where the new one goes in.
  std::vector<std::string> kept;
  if (doc->OpenTrack(track))
    kept = doc->ReloadDirectoryFiles();
  GetSafeHwnd()->setEnabled(true);
  if (auto* frame = dynamic_cast<CDataChildFrame*>(GetParentFrame()))
    if (CViewImageTree* tree = frame->Tree())
      tree->GetSafeHwnd()->setEnabled(true);
  FillTracks();
  SetAudioEditorOpen(false);
  ReportNotReloaded(*doc, this, kept);
}

void CViewImageTrackList::PlaySelectedTrack() {
  int track = 0;
  std::string file;
  if (HasPlayer() && FirstSelectedAudioFile(track, file))
    (void)PlayFile(file);  // a player and a file: it is handed over
}

}  // namespace project
