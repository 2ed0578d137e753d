// The file list's commands, their rules, its context menu and the rename
// in place.
#include <kelntk32/errors.h>
#include <kelnui/mainwnd.h>
#include <kelnui/menu.h>
#include <kelnui/messages.h>
#include <kelnui/notify.h>
#include <resource/commands.h>

#include <QWidget>

#include <algorithm>
#include <cstring>

#include <app/common/apptexts.h>
#include <project/model/audiotools.h>
#include <project/model/entrynames.h>
#include <project/model/kelndoc.h>
#include <project/model/treeextractor.h>
#include <project/views/failurereport.h>
#include <project/views/projectviewids.h>
#include <project/views/viewimagefilelist.h>

namespace project {

namespace {

// This maps a command id to the id of its menu text. Any id not listed here gets 0.
int itemText(int id) {
  switch (id) {
    case res::ID_VIEW_LEVEL_UP:
      return IDS_TIP_VIEW_LEVEL_UP;
    case res::ID_VIEW_LARGE_ICONS:
      return IDS_MENU_VIEW_LARGE_ICONS;
    case res::ID_VIEW_SMALL_ICONS:
      return IDS_MENU_VIEW_SMALL_ICONS;
    case res::ID_VIEW_LIST:
      return IDS_MENU_VIEW_LIST;
    case res::ID_VIEW_DETAILS:
      return IDS_MENU_VIEW_DETAILS;
    case res::ID_EDIT_NEW_FOLDER:
      return IDS_MENU_NEW_DIRECTORY;
    case res::ID_EDIT_RENAME_FILE:
      return IDS_MENU_RENAME;
    case res::ID_EDIT_DELETE:
      return IDS_MENU_DELETE;
    case res::ID_EDIT_RESTORE_FILES:
      return IDS_MENU_RESTORE;
    case res::ID_EDIT_SELECT_ALL:
      return IDS_MENU_SELECT_ALL;
    case res::ID_VIEW_PLAY:
      return IDS_MENU_VIEW_PLAY;
    case res::ID_VIEW_DECLICK:
      return IDS_MENU_DECLICK;
    case res::ID_EDIT_ROCK_RIDGE_PROPERTIES:
      return IDS_MENU_EDIT_ROCK_RIDGE_PROPERTIES;
    default:
      return 0;
  }
}

// The popup of a kind, labelled from the UI texts.
std::vector<ui::MenuItemTemplate> contextMenu(int kind) {
  // Each id from the rules makes one top-level item. The two submenu markers expand into popups,
  // and an id of 0 gets an empty text. This one-to-one mapping lets OnContextMenu find a submenu
  // by the marker's index.
  std::vector<ui::MenuItemTemplate> items;
  for (int id : ContextMenuItems(kind)) {
    if (id == kViewSubmenu) {
      ui::MenuItemTemplate view{0, app::UiText(IDS_MENU_VIEW), {}};
      for (int style : {res::ID_VIEW_LARGE_ICONS, res::ID_VIEW_SMALL_ICONS, res::ID_VIEW_LIST,
                        res::ID_VIEW_DETAILS})
        view.popup.push_back({style, app::UiText(itemText(style)), {}});
      items.push_back(std::move(view));
    } else if (id == kAudioFiltersSubmenu) {
      items.push_back({0,
                       app::UiText(IDS_MENU_AUDIO_FILTERS),
                       {{res::ID_VIEW_DECLICK, app::UiText(itemText(res::ID_VIEW_DECLICK)), {}}}});
    } else {
      items.push_back({id, id ? app::UiText(itemText(id)) : std::string(), {}});
    }
  }
  // Everything is wrapped in a single outer popup, which OnContextMenu takes back with
  // GetSubMenu(0).
  return {{0, "FILE LIST", std::move(items)}};
}

}  // namespace

// Every command sent to this view is routed to its handler here. Enabling goes through the
// file-list rules on State(), except for the four view styles, which have their own update.
void CViewImageFileList::BuildCommandMap() {
  OnCommand(res::ID_EDIT_NEW_FOLDER, &CViewImageFileList::OnNewFolder);
  OnCommand(res::ID_EDIT_RENAME_FILE, &CViewImageFileList::OnRename);
  OnCommand(res::ID_EDIT_DELETE, &CViewImageFileList::OnDelete);
  OnCommand(res::ID_EDIT_RESTORE_FILES, &CViewImageFileList::OnRestore);
  OnCommand(res::ID_EDIT_ROCK_RIDGE_PROPERTIES, &CViewImageFileList::OnRockRidgeProperties);
  OnCommand(res::ID_EDIT_SELECT_ALL, [this] { SelectAll(); });
  OnCommand(res::ID_VIEW_LEVEL_UP, &CViewImageFileList::OnUpOneLevel);
  OnCommand(res::ID_VIEW_NEW_TRACK, &CViewImageFileList::OnNewTrack);
  OnCommand(res::ID_PROJECT_CONVERT_TRACK, &CViewImageFileList::OnConvertTrack);
  OnCommand(res::ID_PROJECT_TRACK_PROPERTIES, &CViewImageFileList::OnTrackProperties);
  OnCommand(res::ID_PROJECT_VERIFY_TRACK, &CViewImageFileList::OnVerifyTrack);
  OnCommand(res::ID_VIEW_REFRESH, [this] { Refresh(); });
  OnCommand(res::ID_VIEW_PLAY, &CViewImageFileList::OnPlay);
  OnCommand(res::ID_VIEW_DECLICK, [this] { RunAudioToolOnSelection(kDeclickTool); });
  // Taken here and left without action while the list is active, as the
  // tree does.
  OnCommand(res::ID_VIEW_IMPORT_AUDIO_TS, [] {});
  // A command registered above but missing from this list gets no enable state from the file-list
  // rules.
  for (int id :
       {res::ID_EDIT_NEW_FOLDER, res::ID_EDIT_RENAME_FILE, res::ID_EDIT_DELETE,
        res::ID_EDIT_RESTORE_FILES, res::ID_EDIT_ROCK_RIDGE_PROPERTIES, res::ID_EDIT_SELECT_ALL,
        res::ID_VIEW_LEVEL_UP, res::ID_VIEW_NEW_TRACK, res::ID_PROJECT_CONVERT_TRACK,
        res::ID_PROJECT_TRACK_PROPERTIES, res::ID_PROJECT_VERIFY_TRACK, res::ID_VIEW_REFRESH,
        res::ID_VIEW_PLAY, res::ID_VIEW_DECLICK, res::ID_VIEW_IMPORT_AUDIO_TS})
    OnUpdateCommandUI(id, &CViewImageFileList::OnUpdateCommand);
  // The outside tool's end message runs OnToolFinished and returns 1.
  OnMessage(ui::WM_EXTPROG_ENDED, [this](ui::WPARAM, ui::LPARAM) -> ui::LRESULT {
    OnToolFinished();
    return 1;
  });
  // Each style id is captured by value, so each command passes its own id to OnViewStyle.
  for (int id : {res::ID_VIEW_LARGE_ICONS, res::ID_VIEW_SMALL_ICONS, res::ID_VIEW_LIST,
                 res::ID_VIEW_DETAILS}) {
    OnCommand(id, [this, id] { OnViewStyle(id); });
    OnUpdateCommandUI(id, &CViewImageFileList::OnUpdateViewStyle);
  }
}

// The enable state is computed afresh from State() on every update, so it follows the selection
// and the current track.
void CViewImageFileList::OnUpdateCommand(ui::CmdUI& cmd) {
  cmd.Enable(FileListCommandEnabled(cmd.Id(), State()));
}

void CViewImageFileList::OnKeyDown(int qtKey, Qt::KeyboardModifiers mods) {
  // A plain Delete key obeys the same rule as the menu command. When that rule disables it, the
  // key is swallowed and never reaches the base class.
  if (qtKey == Qt::Key_Delete && mods == Qt::NoModifier && !editingLabel_) {
    if (FileListCommandEnabled(res::ID_EDIT_DELETE, State()))
      OnDelete();
    return;
  }
  // Other keys, Delete with modifiers, and Delete while editing a label go to the base class.
  CKELNProjectListBase::OnKeyDown(qtKey, mods);
}

// The new track's dialogs are owned by the main window, not this list.
void CViewImageFileList::OnNewTrack() {
  if (CKelnDoc* doc = GetKelnDoc())
    doc->CreateTrack(Owner(Owner::MainWindow));
}

// Verify and Convert say how they ended themselves.
void CViewImageFileList::OnConvertTrack() {
  if (CKelnDoc* doc = GetKelnDoc())
    (void)doc->ConvertCurrentTrackToPhysical("", 0, 0, 0, 0, 0, 0);
}

void CViewImageFileList::OnTrackProperties() {
  if (CKelnDoc* doc = GetKelnDoc())
    // Always true: the sheet tells its own failures.
    (void)doc->ShowTrackProperties(doc->GetTrackType(doc->GetCurrentTrack()),
                                   doc->IsVirtualTrack());
}

void CViewImageFileList::OnVerifyTrack() {
  if (CKelnDoc* doc = GetKelnDoc())
    (void)doc->VerifyCurrentTrack();
}

// ---------------------------------------------------------------- new folder

void CViewImageFileList::OnNewFolder() {
  // A folder name not used in the current folder is chosen and the folder is created. The list is
  // shown again, and the new row is then selected alone and opened for renaming, except on a
  // packet-written track.
  CKelnDoc* doc = GetKelnDoc();
  if (!doc)
    return;
  // These are the names of the rows before the folder is made, used both to pick a free name and
  // to find the new row afterwards.
  std::vector<std::string> taken;
  taken.reserve(static_cast<std::size_t>(source_.RowCount()));
  for (int row = 0; row < source_.RowCount(); ++row)
    taken.push_back(source_.Text(row, COL_NAME));
  const std::string name = NewFolderName(app::UiText(IDS_FOLDER_BASE), taken);
  const uint64_t shown = doc->UI().EngineMessagesShown();
  if (!doc->NewDirectory(name)) {
    ReportFileFailure(IDS_FOLDER_NOT_MADE, name, doc->UI().AppName(), shown);
    return;
  }
  doc->RefreshListView();
  // The engine may store another name than the one asked for (ISO names
  // are upper-cased): the new row is the one the list did not have.
  int row = -1;
  // The loop stops at the first row whose name was not listed before. If none is found, row stays
  // -1 and nothing is selected.
  for (int r = 0; r < source_.RowCount() && row < 0; ++r)
    if (std::find(taken.begin(), taken.end(), source_.Text(r, COL_NAME)) == taken.end())
      row = r;
  // On a packet-written track the folder keeps its generated name, and no edit is started.
  if (row < 0 || doc->IsPacketWrittenTrack())
    return;
  // Every selected row is cleared first, so only the new folder is selected when the edit starts.
  ui::ListCtrl list = GetListCtrl();
  // Rows of the list; the view's own LVN_BEGINLABELEDIT may refuse the edit.
  for (int r = list.GetNextSelected(-1); r >= 0; r = list.GetNextSelected(r))
    (void)list.SetItemState(r, 0, ui::LVIS_SELECTED);
  (void)list.SetItemState(row, ui::LVIS_SELECTED | ui::LVIS_FOCUSED,
                          ui::LVIS_SELECTED | ui::LVIS_FOCUSED);
  (void)list.EnsureVisible(row);
  (void)list.EditLabel(row);
}

// ---------------------------------------------------------------- rename

void CViewImageFileList::OnRename() {
  // Only the first selected row is renamed.
  const int row = GetListCtrl().GetNextSelected(-1);
  if (row >= 0)
    (void)GetListCtrl().EditLabel(row);  // the view's own LVN_BEGINLABELEDIT may refuse it
}

void CViewImageFileList::OnBeginLabelEdit(ui::NotifyInfo& n) {
  // Setting n.result to 1 refuses the edit. This happens for the single row of a physical image,
  // for any row of an audio track, and for a row index with no entry.
  if (layout_ != kFileSystemLayout || State().audioNode || !source_.At(n.item)) {
    n.result = 1;
    return;
  }
  // No limit: the editor once cut a longer name at 64 characters without a
  // word. The engine keeps whatever a file system of the track holds and
  // refuses the rest with its reason.
  editingLabel_ = true;
  n.result = 0;
}

void CViewImageFileList::OnEndLabelEdit(ui::NotifyInfo& n) {
  // The flag is cleared before any early return, so a cancelled edit also ends the editing state.
  editingLabel_ = false;
  // The list never keeps the typed text: a refresh shows the document's name.
  n.result = 0;
  CKelnDoc* doc = GetKelnDoc();
  const FileListSource::Entry* e = source_.At(n.item);
  // Nothing changes for a cancelled edit, an empty text, a missing document or row, or an
  // unchanged name.
  if (!n.text || n.text->empty() || !doc || !e || *n.text == e->name)
    return;
  // Both names are copied out of the row before the document is changed.
  const std::string oldName = e->name;
  const std::string newName = *n.text;
  // One plain name: separators, "." and "..", NUL and control characters
  // would make the engine act on another path.
  if (!IsNewEntryName(newName)) {
    doc->UI().ShowMessage({app::UiText(IDS_NAME_REFUSED), doc->UI().AppName(),
                           ui::MB_OK | ui::MB_ICONERROR, Owner::Of(this)});
    return;
  }
  const uint64_t shown = doc->UI().EngineMessagesShown();
  if (doc->RenameImageFile(oldName, newName)) {
    doc->RefreshListView();
    return;
  }
  // A name that is already taken gets its own sentence; every other error gets the general one.
  const int sentence =
      doc->LastFileError().ErrorCode == TK_ERR_NAME_EXISTS ? IDS_RENAME_EXISTS : IDS_RENAME_FAILED;
  ReportFileFailure(sentence, oldName, doc->UI().AppName(), shown, ui::MB_ICONERROR);
}

// ---------------------------------------------------------------- restore

void CViewImageFileList::OnRestore() {
  // Only the first selected row is restored. A folder row restores its whole tree, and a file row
  // restores one file.
  CKelnDoc* doc = GetKelnDoc();
  const int row = GetListCtrl().GetNextSelected(-1);
  const FileListSource::Entry* e = source_.At(row);
  if (!doc || !e)
    return;
  const std::string name = e->name;
  // Each says itself what it could not make; a cancelled choice needs no word.
  if (e->directory)
    (void)doc->ExtractDirectoryTree(name);
  else
    (void)doc->ExtractFile(name);
}

// ---------------------------------------------------------------- audio files

std::string CViewImageFileList::SourceOf(const std::string& name) const {
  // This walks every file of the current folder through GetFirstFile and GetNextFile. It returns
  // the first entry whose name matches exactly and that has a non-empty source; matching entries
  // without a source are passed over.
  CKelnDoc* doc = GetKelnDoc();
  if (!doc || name.empty())
    return {};
  FileInfo_t info{};
  for (bool more = doc->GetFirstFile(info); more; more = doc->GetNextFile(info)) {
    if (EntryName(info) != name)
      continue;
    // strnlen stops at the array's size, so a source that fills SourcePath without a terminating
    // NUL is still read within bounds.
    std::string source(info.SourcePath, strnlen(info.SourcePath, sizeof info.SourcePath));
    if (!source.empty())
      return source;
  }
  return {};
}

// A folder row gives an empty path, just as no selection does.
std::string CViewImageFileList::FirstSelectedSource() const {
  const FileListSource::Entry* e = source_.At(GetListCtrl().GetNextSelected(-1));
  return e && !e->directory ? SourceOf(e->name) : std::string();
}

void CViewImageFileList::OnPlay() {
  // Enabled only with a player and one audio row selected: there is a file.
  (void)PlayFile(FirstSelectedSource());
}

// Nothing happens on a track that is not audio, or when the first selected row has no source file.
void CViewImageFileList::RunAudioToolOnSelection(int tool) {
  CKelnDoc* doc = GetKelnDoc();
  if (!doc || !doc->IsAudioTrack(doc->GetCurrentTrack()))
    return;
  const std::string file = FirstSelectedSource();
  if (!file.empty())
    doc->RunAudioTool(tool, file, Owner::Of(this));
}

// The main window is enabled and brought to the front. Then the folder's files are copied again
// from their sources, the rows are shown again, and the files that were not copied again are
// reported.
void CViewImageFileList::OnToolFinished() {
  if (ui::Wnd* main = ui::GetMainWnd()) {
    if (QWidget* w = main->GetSafeHwnd()) {
      w->setEnabled(true);
      w->activateWindow();
      w->update();
    }
  }
  CKelnDoc* doc = GetKelnDoc();
  if (!doc)
    return;
  // The tool changed its file on the disk; the project holds a copy.
  const std::vector<std::string> kept = doc->ReloadDirectoryFiles();
  // The rows are refreshed before the report, so the list is current when the report appears.
  doc->RefreshListView();
  ReportNotReloaded(*doc, this, kept);
}

// ---------------------------------------------------------------- context menu

void CViewImageFileList::OnContextMenu(int, QPoint point) {
  // A negative kind from the rules means this state has no menu.
  const FileListState state = State();
  const int kind = ContextMenuKind(state);
  if (kind < 0)
    return;
  ui::ListCtrl list = GetListCtrl();
  if (point == QPoint(-1, -1)) {
    // From the keyboard: the last selected row's icon, else the list's corner.
    int last = -1;
    // The loop walks every selected row and keeps the last one.
    for (int row = list.GetNextSelected(-1); row >= 0; row = list.GetNextSelected(row))
      last = row;
    point = list.ClientToScreen(last >= 0 ? list.GetItemRect(last, ui::LVIR_ICON).center()
                                          : QPoint(0, 0));
  }
  ui::Menu menu;
  (void)menu.LoadMenu(contextMenu(kind));  // a table always makes a menu
  ui::Menu popup = menu.GetSubMenu(0);
  const std::vector<int> items = ContextMenuItems(kind);
  // An id of zero or more is greyed by its command. A negative id is a submenu marker, greyed by
  // its position, which equals its index in items because contextMenu adds one item per id. A
  // marker missing from items is ignored.
  for (int id : GreyedMenuItems(kind, state)) {
    if (id >= 0) {
      popup.EnableMenuItem(static_cast<ui::UINT>(id), ui::MF_BYCOMMAND | ui::MF_GRAYED);
      continue;
    }
    // A submenu, by its place.
    const auto at = std::find(items.begin(), items.end(), id);
    if (at != items.end())
      popup.EnableMenuItem(static_cast<ui::UINT>(at - items.begin()),
                           ui::MF_BYPOSITION | ui::MF_GRAYED);
  }
  // Commands chosen from the menu are sent to this view and pass through the map built in
  // BuildCommandMap.
  popup.TrackPopupMenu(ui::TPM_LEFTALIGN | ui::TPM_RIGHTBUTTON, point.x(), point.y(), this);
}

// ---------------------------------------------------------------- failures

void CViewImageFileList::ReportFileFailure(int sentence, const std::string& subject,
                                           const std::string& caption, uint64_t shownBefore,
                                           unsigned icon) {
  // Without a document, nothing is shown.
  if (CKelnDoc* doc = GetKelnDoc())
    ReportFailure(sentence, subject, caption, doc->LastFileError(), shownBefore, icon);
}

// The report itself, including whether the engine's text is left out, is delegated to
// ReportEngineFailure with this view as owner.
void CViewImageFileList::ReportFailure(int sentence, const std::string& subject,
                                       const std::string& caption, const TKError_t& err,
                                       uint64_t shownBefore, unsigned icon) {
  if (CKelnDoc* doc = GetKelnDoc())
    ReportEngineFailure(*doc, this, sentence, subject, caption, err, shownBefore, icon);
}

}  // namespace project
