/*
 * Implements the behaviour every project list shares: column and sort bookkeeping, refreshing a
 * shown list when its document changes, the free-space status with a deferred overfull warning,
 * and the routing of dropped paths. The sort state and the file player are function-local statics,
 * so every list in the process reads and writes the same ones. Derived views supply the rows
 * through Refresh, SortRows, AddFiles and ImportVideoTS, and this base decides when those are
 * called. Observing starts in OnInitialUpdate, and the destructor removes the observer only when
 * that happened and a document is still attached.
 */
#include <project/views/kelnprojectlistbase.h>

#include <kelnui/notify.h>

#include <QApplication>
#include <QWidget>

#include <strings.h>
#include <algorithm>
#include <optional>

#include <app/common/apptexts.h>
#include <app/common/droppedpaths.h>
#include <app/common/sortclass.h>
#include <project/model/kelndoc.h>
#include <project/model/projectmodelids.h>
#include <project/model/projectrules.h>
#include <project/views/datachildframe.h>
#include <project/views/filelistrules.h>
#include <project/views/projectviewids.h>
#include <project/views/viewimagetree.h>

namespace project {

namespace {

// Compared case-insensitively with the document's current directory, and passed as the image
// folder whose emptiness helps decide a drop's route.
const char* const kVideoTSFolder = "\\VIDEO_TS";

// One sort state for every project list, for the life of the program.
struct SortState {
  // -1 until the first header click, so the first click on any column sorts ascending.
  int column = -1;
  bool ascending = true;
};
// Built on first use and shared by every list, with no dependence on the order in which other
// files are initialised.
SortState& sortState() {
  static SortState state;
  return state;
}

// Empty until SetPlayer is called; an empty std::function makes HasPlayer false and PlayFile
// refuse.
CKELNProjectListBase::FilePlayer& player() {
  static CKELNProjectListBase::FilePlayer play;
  return play;
}

}  // namespace

CKELNProjectListBase::CKELNProjectListBase() {
  // Column clicks are reflected back to this view, so the header sort works without the parent
  // handling the notice.
  OnNotifyReflect(ui::LVN_COLUMNCLICK, &CKELNProjectListBase::OnColumnClick);
}

void CKELNProjectListBase::SetPlayer(FilePlayer play) {
  player() = std::move(play);
}

bool CKELNProjectListBase::HasPlayer() {
  return static_cast<bool>(player());
}

bool CKELNProjectListBase::PlayFile(const std::string& file) {
  // An empty path is refused too, so the player is never called without a file.
  if (!player() || file.empty())
    return false;
  player()(file);
  return true;
}

CKELNProjectListBase::~CKELNProjectListBase() {
  // observed_ is set only when OnInitialUpdate found a CKelnDoc; otherwise nothing is removed.
  if (observed_ && GetDocument())
    observed_->RemoveObserver(*this);
}

CKelnDoc* CKELNProjectListBase::GetKelnDoc() const {
  return dynamic_cast<CKelnDoc*>(GetDocument());
}

bool CKELNProjectListBase::PreCreateWindow(ui::CreateStruct& cs) {
  // With LVS_OWNERDATA the list keeps no cells and the derived view supplies each row; label
  // editing needs SetEditLabels(true) before the window is created.
  cs.style |= ui::LVS_REPORT | ui::LVS_SHOWSELALWAYS | ui::LVS_OWNERDATA;
  if (editLabels_)
    cs.style |= ui::LVS_EDITLABELS;
  return true;
}

void CKELNProjectListBase::OnInitialUpdate() {
  if (CKelnDoc* doc = GetKelnDoc()) {
    doc->AddObserver(*this);
    observed_ = doc;
  }
  ui::ListView::OnInitialUpdate();
}

void CKELNProjectListBase::OnDocumentChanged(const DocumentChange& change) {
  // A track's parameters show in no list; a request to show a track is the
  // tree's, whose selection refreshes the list it shows.
  if (change.kind == DocumentChange::Track || change.kind == DocumentChange::Show)
    return;
  // A hidden list is filled when it is shown (the frame refreshes it).
  QWidget* w = GetSafeHwnd();
  // Visibility is judged against the top-level window, so a list its frame has hidden skips the
  // refresh even while the program's window is shown.
  if (w && w->isVisibleTo(w->window()))
    Refresh();
}

void CKELNProjectListBase::SetViewStyle(int style) {
  (void)GetListCtrl().SetView(style & 3);  // one of the four views
}

int CKELNProjectListBase::GetViewStyle() const {
  return GetListCtrl().GetView();
}

void CKELNProjectListBase::RemoveAllColumns() {
  ui::ListCtrl list = GetListCtrl();
  // Deletes from the last column down so the indices still to be deleted stay valid.
  for (int col = list.GetColumnCount() - 1; col >= 0; --col)
    (void)list.DeleteColumn(col);  // a column of the list
  columnCount_ = 0;
}

void CKELNProjectListBase::AddColumn(int column, const std::string& heading, int format, int width,
                                     int sortType) {
  GetListCtrl().InsertColumn(column, heading, format, width);
  // A column outside 0..kMaxColumns-1 is still inserted but keeps no sort type, and SortType then
  // gives 0 for it.
  if (column >= 0 && column < kMaxColumns)
    sortTypes_[column] = sortType;
  // Grows to the highest inserted column plus one: inserting column 2 into an empty list gives 3.
  columnCount_ = std::max(columnCount_, column + 1);
}

int CKELNProjectListBase::SortType(int column) const {
  return column >= 0 && column < kMaxColumns ? sortTypes_[column] : 0;
}

void CKELNProjectListBase::SelectAll() {
  ui::ListCtrl list = GetListCtrl();
  for (int row = 0; row < list.GetItemCount(); ++row)
    (void)list.SetItemState(row, ui::LVIS_SELECTED, ui::LVIS_SELECTED);  // a row of the list
}

bool CKELNProjectListBase::HasSelection() const {
  return GetListCtrl().GetSelectedCount() > 0;
}

int CKELNProjectListBase::HitTestEx(QPoint point, int* column, int* left, int* width) const {
  ui::ListCtrl list = GetListCtrl();
  if (column)
    *column = 0;
  // Outside the report view there are no columns, so only the row is found and the column stays 0.
  if (list.GetView() != ui::LV_VIEW_DETAILS)
    return list.HitTest(point);
  int sub = -1;
  const int row = list.SubItemHitTest(point, &sub);
  if (column)
    *column = row >= 0 ? sub : -1;
  if (row >= 0 && sub >= 0) {
    const QRect cell = list.GetSubItemRect(row, sub);
    if (left)
      *left = cell.left();
    if (width)
      *width = list.GetColumnWidth(sub);
  }
  return row;
}

int CKELNProjectListBase::LastSortedColumn() {
  return sortState().column;
}

bool CKELNProjectListBase::SortAscending() {
  return sortState().ascending;
}

void CKELNProjectListBase::OnHeaderItemClick(int column) {
  SortState& s = sortState();
  // Clicking column 2 twice gives ascending, then descending; clicking column 0 next goes back to
  // ascending.
  s.ascending = column == s.column ? !s.ascending : true;
  s.column = column;
  SortRows(column, s.ascending, SortType(column));
}

void CKELNProjectListBase::OnColumnClick(ui::NotifyInfo& n) {
  // A list whose HeaderSorts is false leaves the shared sort state untouched.
  if (HeaderSorts())
    OnHeaderItemClick(n.subItem);
  n.result = 0;
}

void CKELNProjectListBase::ShowFreeSpace() {
  CKelnDoc* doc = GetKelnDoc();
  if (!doc)
    return;
  const std::optional<FreeSpace> space = doc->ReadFreeSpace();
  if (!space)
    return;
  // Negative when the volume is larger than the medium; WarnOverfull passes its magnitude to
  // OverfullText as the excess.
  const int64_t left = space->sectorsLeft;
  doc->UI().EngineStatus(FreeSpaceText(space->asTime, left, false), kFreeSpaceStatusItem);
  // The engine takes more than the medium holds and refuses only the write;
  // the user learns it when it happens, not then. The warning waits for the
  // event loop, as the project's window may still be being made; the
  // document counts it as given only once it is shown.
  if (left >= 0) {
    (void)doc->BecameOverfull(false);  // clearing: a volume that fits never became overfull
  } else if (GetSafeHwnd()) {
    // WarnOverfull reads the free space again when it runs, so a volume brought back within the
    // medium in the meantime gives no warning.
    QMetaObject::invokeMethod(
        GetSafeHwnd(), [this] { WarnOverfull(); }, Qt::QueuedConnection);
  }
}

void CKELNProjectListBase::WarnOverfull() {
  CKelnDoc* doc = GetKelnDoc();
  const std::optional<FreeSpace> space = doc ? doc->ReadFreeSpace() : std::nullopt;
  if (!space)
    return;
  const int64_t left = space->sectorsLeft;
  // The message appears only when BecameOverfull(true) returns true, leaving it to the document
  // whether this overflow was already warned about.
  if (left < 0 && doc->BecameOverfull(true))
    doc->UI().ShowMessage({OverfullText(space->asTime, -left),
                           app::FillText(app::UiText(app::IDS_TITLE_WARNING), doc->UI().AppName()),
                           ui::MB_OK | ui::MB_ICONEXCLAMATION, Owner::Of(this)});
}

bool CKELNProjectListBase::IsInVideoTSFolder() const {
  CKelnDoc* doc = GetKelnDoc();
  // Only an exact match counts; a folder inside VIDEO_TS does not.
  return doc && strcasecmp(doc->GetCurrentDirectory(), kVideoTSFolder) == 0;
}

bool CKELNProjectListBase::IsVideoTSEmpty() const {
  CKelnDoc* doc = GetKelnDoc();
  // Without a document the folder counts as empty.
  return !doc || doc->IsImageDirectoryEmpty(kVideoTSFolder);
}

bool CKELNProjectListBase::IsFirstSelectedVideoTS() const {
  ui::ListCtrl list = GetListCtrl();
  // GetNextSelected(-1) gives the first selected row, or a negative value when none is selected.
  const int row = list.GetNextSelected(-1);
  return row >= 0 && strcasecmp(list.GetItemText(row, 0).c_str(), "VIDEO_TS") == 0;
}

void CKELNProjectListBase::SetDragAcceptFiles(bool accept) {
  DragAcceptFiles(accept);
  auto* frame = dynamic_cast<CDataChildFrame*>(GetParentFrame());
  // The tree follows only while this list is the frame's list pane; any other list changes only
  // itself.
  if (!frame || frame->ListPaneView() != this)
    return;
  if (CViewImageTree* tree = frame->Tree())
    tree->DragAcceptFiles(accept);
}

void CKELNProjectListBase::OnDropFiles(const std::vector<std::string>& paths) {
  CKelnDoc* doc = GetKelnDoc();
  if (!doc || paths.empty())
    return;
  const bool video = doc->IsVideoTrack(doc->GetCurrentTrack());
  const bool inVideoTS = video && IsInVideoTSFolder();
  // IsVideoTSEmpty is asked only for a video track outside the VIDEO_TS folder; RouteDrop picks
  // the route from the three flags.
  switch (RouteDrop(video, inVideoTS, video && !inVideoTS && IsVideoTSEmpty())) {
    case DropRoute::ImportVideoTS:
      ImportVideoTS(paths);
      break;
    case DropRoute::RefuseUntilVideoTS:
      doc->UI().ShowMessage({app::UiText(IDS_ADD_VIDEO_TS_FIRST), "DVD Video",
                             ui::MB_OK | ui::MB_ICONEXCLAMATION, Owner::Of(this)});
      break;
    case DropRoute::AddFiles:
      AddFiles(paths);
      break;
  }
}

void CKELNProjectListBase::OnHScroll(int pos) {
  (void)pos;
  QWidget* w = GetSafeHwnd();
  // Takes the focus only when another widget holds it; the position is not used.
  if (w && QApplication::focusWidget() != w)
    SetFocus();
}

void CKELNProjectListBase::OnVScroll(int pos) {
  // Vertical scrolling is handled exactly like horizontal scrolling.
  OnHScroll(pos);
}

void CKELNProjectListBase::ImportVideoTS(const std::vector<std::string>& paths) {
  CKelnDoc* doc = GetKelnDoc();
  if (!doc || paths.empty())
    return;
  const std::string caption = app::UiText(IDS_IMPORT_VIDEO_TS_FILES);
  auto refuse = [&](int text) {
    doc->UI().ShowMessage(
        {app::UiText(text), caption, ui::MB_OK | ui::MB_ICONEXCLAMATION, Owner::Of(this)});
  };
  // Several paths are refused before any is examined, even when one of them is a folder.
  if (paths.size() > 1) {
    refuse(IDS_IMPORT_VIDEO_TS_ONE_ONLY);
    return;
  }
  const app::DroppedPath dropped = app::ExamineDroppedPath(paths.front());
  if (dropped.kind == app::DroppedPath::Folder)
    (void)doc->ImportVideoTS(dropped.path, Owner::Of(this), true);  // it says how it ended
  else if (dropped.kind == app::DroppedPath::File)
    refuse(IDS_IMPORT_VIDEO_TS_FOLDER_ONLY);
  else
    refuse(IDS_CANNOT_READ_PATH);
}

}  // namespace project
