// The file list's layouts, rows and navigation.
#include <project/views/viewimagefilelist.h>

#include <kelnapi/kelnapi.h>
#include <kelnui/filetypes.h>
#include <kelnui/notify.h>
#include <resource/commands.h>

#include <QPainter>
#include <QPixmap>

#include <app/common/apptexts.h>
#include <app/common/sortclass.h>
#include <app/common/typenames.h>
#include <project/model/audiotools.h>
#include <project/model/commandmode.h>
#include <project/model/kelndoc.h>
#include <project/views/datachildframe.h>
#include <project/views/projectviewids.h>
#include <project/views/tracklistrules.h>
#include <project/views/viewimagetree.h>

namespace project {

namespace {

// The view's own pictures; the physical image's row shows the disc.
ui::ImageList makeImages() {
  ui::ImageList images;
  (void)images.Create(16, 16, 6, 1);  // refused only for no size
  for (int i = 0; i < 6; ++i) {
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    if (i == FileListSource::kPhysicalImage) {
      QPainter p(&picture);
      p.setRenderHint(QPainter::Antialiasing);
      p.setBrush(QColor(192, 192, 200));
      p.setPen(QColor(96, 96, 112));
      p.drawEllipse(1, 1, 14, 14);
      p.setBrush(Qt::white);
      p.drawEllipse(6, 6, 4, 4);
    }
    images.Add(picture);
  }
  return images;
}

}  // namespace

CViewImageFileList::CViewImageFileList() {
  SetEditLabels(true);
  BuildCommandMap();
  OnNotifyReflect(ui::LVN_BEGINLABELEDIT, &CViewImageFileList::OnBeginLabelEdit);
  OnNotifyReflect(ui::LVN_ENDLABELEDIT, &CViewImageFileList::OnEndLabelEdit);
}

CViewImageFileList::~CViewImageFileList() {
  // The free-space text belongs to the list that showed it.
  if (CKelnDoc* doc = GetKelnDoc())
    doc->UI().EngineStatus("", kFreeSpaceStatusItem);
  if (GetSafeHwnd())
    (void)GetListCtrl().SetRowSource(nullptr);  // the view's list is owner data
}

void CViewImageFileList::OnInitialUpdate() {
  images_ = makeImages();
  editingLabel_ = false;
  (void)GetListCtrl().SetRowSource(&source_);  // the view's list is owner data
  CKELNProjectListBase::OnInitialUpdate();
}

void CViewImageFileList::OnUpdate(ui::View*, ui::LPARAM, ui::UpdateHint*) {
  Refresh();
}

void CViewImageFileList::Refresh() {
  CKelnDoc* doc = GetKelnDoc();
  if (!doc || !GetSafeHwnd())
    return;
  CurVolumeInfo_t info{};
  sessionStart_ = doc->GetVolumeInfo(info) ? info.SessionStartSector : 0;
  audioPregap_ = doc->GetVolumeWriteMethod() == 1 ? doc->Settings().audioPregap : 150;
  if (doc->IsVirtualTrack())
    FillFileSystemTrack(doc->HasRockRidge() && !doc->IsPureUDFTrack());
  else
    FillPhysicalTrack();
  ShowFreeSpace();
}

void CViewImageFileList::Clear() {
  source_.Clear();
  if (GetSafeHwnd())
    (void)GetListCtrl().RowsReset();  // the view's list is owner data
}

void CViewImageFileList::SetupFileColumns(bool rockRidge, const std::string& word) {
  ui::ListCtrl list = GetListCtrl();
  list.SetExtendedStyle(0);
  RemoveAllColumns();
  const std::string name = app::UiText(IDS_COL_NAME) + " (" + word + ")";
  AddColumn(COL_NAME, name, ui::LVCFMT_LEFT, 200, app::SORT_TEXT_REGROUP);
  AddColumn(COL_SIZE, app::UiText(IDS_COL_SIZE), ui::LVCFMT_RIGHT, 75, app::SORT_INTEGER);
  AddColumn(COL_TYPE, app::UiText(IDS_COL_TYPE), ui::LVCFMT_LEFT, 150, app::SORT_TEXT);
  AddColumn(COL_MODIFIED, app::UiText(IDS_COL_MODIFIED), ui::LVCFMT_RIGHT, 100, app::SORT_DATE);
  AddColumn(COL_START_SECTOR, app::UiText(IDS_COL_START_SECTOR), ui::LVCFMT_RIGHT, 75,
            app::SORT_INTEGER);
  AddColumn(COL_ATTRIBUTES, app::UiText(IDS_COL_ATTRIBUTES), ui::LVCFMT_RIGHT, 75, app::SORT_TEXT);
  AddColumn(COL_NEW_OLD, app::UiText(IDS_COL_NEW_OLD), ui::LVCFMT_RIGHT, 75, app::SORT_TEXT);
  if (rockRidge) {
    AddColumn(COL_RR_MODE, app::UiText(IDS_COL_RR_MODE), ui::LVCFMT_RIGHT, 75,
              app::SORT_TEXT_REGROUP);
    AddColumn(COL_RR_OWNER, app::UiText(IDS_COL_RR_OWNER), ui::LVCFMT_RIGHT, 75, app::SORT_INTEGER);
    AddColumn(COL_RR_GROUP, app::UiText(IDS_COL_RR_GROUP), ui::LVCFMT_RIGHT, 75, app::SORT_INTEGER);
  }
  SetColumnCount(rockRidge ? 10 : 7);
  columnsRockRidge_ = rockRidge;
  columnsWord_ = word;
}

void CViewImageFileList::SetupPhysicalColumns() {
  SetViewStyle(ui::LV_VIEW_DETAILS);
  GetListCtrl().SetExtendedStyle(0);
  SetDragAcceptFiles(false);
  RemoveAllColumns();
  AddColumn(0, app::UiText(IDS_COL_IMAGE_NAME), ui::LVCFMT_LEFT, 200, app::SORT_TEXT_REGROUP);
  AddColumn(1, app::UiText(IDS_COL_TRACK_TYPE), ui::LVCFMT_LEFT, 100, app::SORT_TEXT);
  AddColumn(2, app::UiText(IDS_COL_TRACK_SIZE), ui::LVCFMT_RIGHT, 120, app::SORT_INTEGER);
  AddColumn(3, app::UiText(IDS_COL_SECTOR_SIZE), ui::LVCFMT_RIGHT, 70, app::SORT_INTEGER);
  SetColumnCount(4);
  columnsWord_.clear();
}

void CViewImageFileList::FillFileSystemTrack(bool rockRidge) {
  CKelnDoc* doc = GetKelnDoc();
  ui::ListCtrl list = GetListCtrl();
  const std::string word = FileSystemWord(doc->IsUDFTrack(), doc->UsesJolietNames());
  if (layout_ != kFileSystemLayout || rockRidge != columnsRockRidge_ || word != columnsWord_) {
    layout_ = kFileSystemLayout;
    SetViewStyle(GetViewStyle());
    SetupFileColumns(rockRidge, word);
  }
  SetDragAcceptFiles(true);
  const bool small = GetViewStyle() != ui::LV_VIEW_ICON;
  list.SetImageList(ui::SystemImageList(small), small ? ui::LVSIL_SMALL : ui::LVSIL_NORMAL);

  std::vector<FileListSource::Entry> entries;
  std::size_t folders = 0;
  if (doc->IsProjectOpen() && doc->IsVirtualTrack()) {
    FileInfo_t info{};
    for (bool more = doc->GetFirstFile(info); more; more = doc->GetNextFile(info)) {
      FileListSource::Entry e = FileListSource::FromFileInfo(info);
      // Folders first, in the order read; files after them.
      if (e.directory)
        entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(folders++), std::move(e));
      else
        entries.push_back(std::move(e));
    }
  }
  source_.SetEntries(std::move(entries), rockRidge, sessionStart_);
  // Once the user has sorted the list, a refill (after a delete, an add or
  // a rename) keeps the order chosen instead of the folders-first one.
  const int sorted = LastSortedColumn();
  if (sorted >= 0 && sorted < GetColumnCount())
    // The physical image's one row keeps its place: nothing to reorder.
    (void)source_.Reorder(source_.SortOrder(sorted, SortAscending()));
  (void)list.RowsReset();  // the view's list is owner data
  FitColumnsToCells();
  SelectFirstRow();
}

void CViewImageFileList::FitColumnsToCells() {
  ui::ListCtrl list = GetListCtrl();
  if (GetViewStyle() != ui::LV_VIEW_DETAILS)
    return;
  for (int column = COL_SIZE; column < list.GetColumnCount(); ++column) {
    const int shown = list.GetColumnWidth(column);
    // A column of the list.
    (void)list.SetColumnWidth(column, ui::LVSCW_AUTOSIZE);
    if (list.GetColumnWidth(column) < shown)
      (void)list.SetColumnWidth(column, shown);
  }
}

void CViewImageFileList::FillPhysicalTrack() {
  // A physical image takes no files (the engine would refuse each one). On
  // every fill, not only when the columns change: the track list may have
  // switched the tree on meanwhile.
  SetDragAcceptFiles(false);
  CKelnDoc* doc = GetKelnDoc();
  CurTrackInfo_t info{};
  if (!doc->GetTrackInfo(info))
    return;
  ui::ListCtrl list = GetListCtrl();
  if (layout_ != kPhysicalLayout) {
    layout_ = kPhysicalLayout;
    SetupPhysicalColumns();
    list.SetImageList(images_,
                      GetViewStyle() == ui::LV_VIEW_ICON ? ui::LVSIL_NORMAL : ui::LVSIL_SMALL);
  }
  std::string entry;
  std::optional<std::array<std::string, 4>> row;
  if (doc->GetTrackFileEntry(entry)) {
    std::string typeName;
    // A type without a name shows an empty one.
    (void)app::TrackTypeName(info.TrackType, doc->GetProjectType(), app::UiTextFunction(),
                             &typeName);
    // The track's own size, as the track list shows it: the image, not the
    // medium it is written to.
    const std::string size =
        TrackLengthText(info.TrackType == 200, info.TrackSize, app::UiText(IDS_MEGABYTES));
    row = std::array<std::string, 4>{entry, typeName, size,
                                     std::to_string(info.PhysicalImageSectorSize)};
  }
  source_.SetPhysicalRow(std::move(row));
  (void)list.RowsReset();  // the view's list is owner data
}

void CViewImageFileList::SelectFirstRow() {
  ui::ListCtrl list = GetListCtrl();
  for (int row = list.GetNextSelected(-1); row >= 0; row = list.GetNextSelected(row))
    (void)list.SetItemState(row, 0, ui::LVIS_SELECTED | ui::LVIS_FOCUSED);  // a selected row
  if (list.GetItemCount() > 0) {
    // Row 0 is there.
    (void)list.SetItemState(0, ui::LVIS_SELECTED | ui::LVIS_FOCUSED,
                            ui::LVIS_SELECTED | ui::LVIS_FOCUSED);
    list.SetSelectionMark(0);
    (void)list.EnsureVisible(0);
  }
}

void CViewImageFileList::SortRows(int column, bool ascending, int sortType) {
  (void)sortType;
  if (layout_ != kFileSystemLayout || column < 0 || column >= GetColumnCount())
    return;
  const std::vector<int> order = source_.SortOrder(column, ascending);
  if (source_.Reorder(order))
    (void)GetListCtrl().RowsMoved(order);  // the order the source just took
}

void CViewImageFileList::OnViewStyle(int id) {
  int style = ui::LV_VIEW_DETAILS;
  if (id == res::ID_VIEW_LARGE_ICONS)
    style = ui::LV_VIEW_ICON;
  else if (id == res::ID_VIEW_LIST)
    style = ui::LV_VIEW_LIST;
  else if (id == res::ID_VIEW_SMALL_ICONS)
    style = ui::LV_VIEW_SMALLICON;
  if (GetViewStyle() == style)
    return;
  SetViewStyle(style);
  Refresh();
}

void CViewImageFileList::OnUpdateViewStyle(ui::CmdUI& cmd) {
  int style = ui::LV_VIEW_DETAILS;
  if (cmd.Id() == res::ID_VIEW_LARGE_ICONS)
    style = ui::LV_VIEW_ICON;
  else if (cmd.Id() == res::ID_VIEW_LIST)
    style = ui::LV_VIEW_LIST;
  else if (cmd.Id() == res::ID_VIEW_SMALL_ICONS)
    style = ui::LV_VIEW_SMALLICON;
  cmd.SetCheck(GetViewStyle() == style ? 1 : 0);
  cmd.Enable(layout_ == kFileSystemLayout);
}

void CViewImageFileList::OnLButtonDblClk(ui::UINT flags, QPoint point) {
  int column = 0;
  const int row = HitTestEx(point, &column);
  CKELNProjectListBase::OnLButtonDblClk(flags, point);
  OpenFolderRow(row);
}

void CViewImageFileList::OpenFolderRow(int row) {
  const FileListSource::Entry* e = source_.At(row);
  CKelnDoc* doc = GetKelnDoc();
  if (!e || !e->directory || !doc)
    return;
  const std::string name = e->name;
  if (doc->ChangeDirectory(name))
    doc->RefreshListView();
}

void CViewImageFileList::OnUpOneLevel() {
  // The tree's node of the shown folder goes up: above a track's root it
  // reaches the volume, which shows the track list.
  if (auto* frame = dynamic_cast<CDataChildFrame*>(GetParentFrame()))
    if (CViewImageTree* tree = frame->Tree())
      (void)tree->SelectParentNode();  // at the root there is no level up
}

std::vector<FileListSource::Entry> CViewImageFileList::SelectedEntries() const {
  std::vector<FileListSource::Entry> entries;
  ui::ListCtrl list = GetListCtrl();
  for (int row = list.GetNextSelected(-1); row >= 0; row = list.GetNextSelected(row)) {
    if (const FileListSource::Entry* e = source_.At(row))
      entries.push_back(*e);
  }
  return entries;
}

FileListState CViewImageFileList::State() const {
  FileListState s;
  CKelnDoc* doc = GetKelnDoc();
  if (!doc)
    return s;
  const int track = doc->GetCurrentTrack();
  s.projectType = doc->GetProjectType();
  s.trackType = doc->GetTrackType(track);
  s.layout = layout_;
  s.virtualTrack = doc->IsVirtualTrack();
  s.videoTrack = doc->IsVideoTrack(track);
  s.vcdTrack = doc->IsVCDTrack(track);
  s.audioTrack = doc->IsAudioTrack(track);
  s.audioNode = s.audioTrack;
  s.packetWritten = doc->IsPacketWrittenTrack();
  s.rockRidge = doc->HasRockRidge();
  s.pureUDF = doc->IsPureUDFTrack();
  s.dvdMedium = doc->IsDVDMedium();
  if (s.videoTrack) {
    s.inVideoTSFolder = IsInVideoTSFolder();
    s.videoTSEmpty = !s.inVideoTSFolder && IsVideoTSEmpty();
    s.firstSelectedIsVideoTS = IsFirstSelectedVideoTS();
  }
  s.selected = GetListCtrl().GetSelectedCount();
  s.player = HasPlayer();
  s.declickTool = s.audioTrack && doc->IsAudioToolAvailable(kDeclickTool);
  return s;
}

}  // namespace project
