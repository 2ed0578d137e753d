/*
 * Fills a list control with one folder's entries as ListFolder returns them and keeps it in step
 * with the disk. SetFolder, SetFilter, SetShowHidden, SetLabeller and the watcher's change signal
 * all end in Fill, which rebuilds every row and stores in each row's item data its index into
 * entries_. GetItemPath and IsFolder read the entry back through that index. Refresh hands the
 * selected paths to Fill so they stay selected, and climbs to the nearest readable parent when the
 * folder has gone.
 */
#include <controls/shell/shellfilelist.h>
#include <kelnui/filetypes.h>

#include <QDateTime>
#include <QDir>
#include <QFileSystemWatcher>

#include <algorithm>

namespace keln::controls {

namespace {

// Sizes as the desktop's lists show them: kilobytes, rounded up.
std::string sizeText(uint64_t bytes) {
  // Rounds up to whole kilobytes: 1 byte or 1024 bytes give 1 KB, 1025 bytes give 2 KB, and 0
  // bytes gives 0 KB.
  const uint64_t kb = bytes / 1024 + (bytes % 1024 ? 1 : 0);
  return std::to_string(kb) + " KB";
}

// Shown in local time, to the minute.
std::string timeText(int64_t secs) {
  return QDateTime::fromSecsSinceEpoch(secs)
      .toString(QStringLiteral("yyyy-MM-dd hh:mm"))
      .toStdString();
}

// Column indexes in the order the constructor inserts them; FitColumns relies on size, type and
// modified being consecutive.
constexpr int kName = 0, kSize = 1, kType = 2, kModified = 3;

}  // namespace

ShellFileList::ShellFileList(const ui::ListCtrl& list)
    : list_(list), watcher_(new QFileSystemWatcher(this)) {
  list_.SetImageList(ui::SystemImageList(true), ui::LVSIL_SMALL);
  list_.SetImageList(ui::SystemImageList(false), ui::LVSIL_NORMAL);
  // Removes any columns the control came with, so the k constants match the real column indexes.
  while (list_.GetColumnCount() > 0)
    (void)list_.DeleteColumn(0);  // there is a column 0
  list_.InsertColumn(kName, "Name", ui::LVCFMT_LEFT, 200);
  list_.InsertColumn(kSize, "Size", ui::LVCFMT_RIGHT, 80);
  list_.InsertColumn(kType, "Type", ui::LVCFMT_LEFT, 150);
  list_.InsertColumn(kModified, "Modified", ui::LVCFMT_LEFT, 120);
  list_.AddNotifyHook(this, [this](ui::NotifyInfo& n) { return Reflect(n); });
  // Any change in the watched folder reads it again through Refresh, which keeps the selection.
  connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { Refresh(); });
}

ShellFileList::~ShellFileList() = default;

bool ShellFileList::Reflect(ui::NotifyInfo& n) {
  // A double click or Enter on a folder opens it; the owner hears of it
  // through the folder-opened callback only: once the folder is open the
  // notification's row is a row of the new folder, a file the user never
  // chose.
  if (n.code == ui::LVN_ITEMACTIVATE && IsFolder(n.item)) {
    const std::string path = GetItemPath(n.item);
    // When the folder cannot be read, the list stays on its old folder and the notification is not
    // handled here.
    if (!SetFolder(path))
      return false;
    if (opened_)
      opened_(path);
    return true;
  }
  return false;
}

bool ShellFileList::SetFolder(const std::string& folder) {
  // Cleaning makes folder_ comparable with the paths ParentFolder and ListFolder produce; an empty
  // input stays empty and is refused.
  const std::string clean = CleanPath(folder);
  const QDir dir(QString::fromStdString(clean));
  if (clean.empty() || !dir.exists() || !dir.isReadable())
    return false;
  folder_ = clean;
  // A newly opened folder starts with nothing selected.
  Fill({});
  // Comes after folder_ is set, because Watch adds folder_.
  Watch();
  return true;
}

void ShellFileList::SetFilter(const std::string& patterns) {
  options_.filter = patterns;
  // Before any folder is set there is nothing to read again.
  if (!folder_.empty())
    Refresh();
}

void ShellFileList::SetShowHidden(bool show) {
  options_.hidden = show;
  if (!folder_.empty())
    Refresh();
}

bool ShellFileList::UpOneLevel() {
  const std::string parent = ParentFolder(folder_);
  // At "/" the parent is empty and nothing changes; a parent that cannot be read also leaves the
  // folder as it was.
  return !parent.empty() && SetFolder(parent);
}

void ShellFileList::Refresh() {
  if (folder_.empty())
    return;
  if (!QDir(QString::fromStdString(folder_)).exists()) {
    // The folder went: the nearest one above that is left and can be read.
    std::string up = ParentFolder(folder_);
    // Each failed SetFolder leaves folder_ unchanged, so the loop keeps climbing: with /x/y/z gone
    // and /x/y unreadable it tries /x next. If no parent can be read, the old rows stay.
    while (!up.empty() && !SetFolder(up))
      up = ParentFolder(up);
    return;
  }
  // The selection is taken before Fill empties the list.
  Fill(GetSelectedPaths());
}

void ShellFileList::Fill(const std::vector<std::string>& keepSelected) {
  // Row i gets item data i, so entries_ and the rows agree once Fill ends.
  entries_ = ListFolder(folder_, options_);
  list_.SetRedraw(false);
  (void)list_.DeleteAllItems();  // fails only without a list
  for (size_t i = 0; i < entries_.size(); ++i) {
    const ShellEntry& e = entries_[i];
    const ui::UINT attributes =
        (e.folder ? ui::FILE_ATTRIBUTE_DIRECTORY : ui::FILE_ATTRIBUTE_NORMAL) |
        (e.hidden ? ui::FILE_ATTRIBUTE_HIDDEN : 0);
    // The labeller changes only the shown text; the entry's path stays in entries_.
    std::string label = e.name;
    if (labeller_)
      if (std::optional<std::string> own = labeller_(e.path))
        label = *own;
    const int row = list_.InsertItem(static_cast<int>(i), label,
                                     ui::GetFileIconIndex(e.name, attributes, true));
    // The row was just inserted, in a list of these columns.
    (void)list_.SetItemData(row, static_cast<ui::LPARAM>(i));
    (void)list_.SetItemText(row, kSize, e.folder ? std::string() : sizeText(e.size));
    (void)list_.SetItemText(row, kType, ui::GetFileTypeName(e.name, attributes));
    (void)list_.SetItemText(row, kModified, timeText(e.modified));
    // Matched by full path, so an entry that has gone is simply not selected again.
    if (std::find(keepSelected.begin(), keepSelected.end(), e.path) != keepSelected.end())
      (void)list_.SetItemState(row, ui::LVIS_SELECTED, ui::LVIS_SELECTED);
  }
  // Fitted after every row exists, so the widest cell is measured.
  FitColumns();
  list_.SetRedraw(true);
}

void ShellFileList::FitColumns() {
  for (int column = kSize; column <= kModified; ++column) {
    // The constructor made these columns.
    const int shown = list_.GetColumnWidth(column);
    (void)list_.SetColumnWidth(column, ui::LVSCW_AUTOSIZE);
    // Autosizing can shrink a column, for example one set to 600; the old width is then put back.
    if (list_.GetColumnWidth(column) < shown)
      (void)list_.SetColumnWidth(column, shown);
  }
}

void ShellFileList::Watch() {
  // Drops every watched folder so that only folder_ is watched.
  if (!watcher_->directories().isEmpty())
    watcher_->removePaths(watcher_->directories());
  watcher_->addPath(QString::fromStdString(folder_));
}

std::string ShellFileList::GetItemPath(int row) const {
  if (row < 0 || row >= list_.GetItemCount())
    return {};
  // The range check gives an empty path for item data that does not index entries_.
  const ui::LPARAM i = list_.GetItemData(row);
  return i >= 0 && static_cast<size_t>(i) < entries_.size() ? entries_[static_cast<size_t>(i)].path
                                                            : std::string();
}

bool ShellFileList::IsFolder(int row) const {
  if (row < 0 || row >= list_.GetItemCount())
    return false;
  const ui::LPARAM i = list_.GetItemData(row);
  return i >= 0 && static_cast<size_t>(i) < entries_.size() &&
         entries_[static_cast<size_t>(i)].folder;
}

std::vector<std::string> ShellFileList::GetSelectedPaths() const {
  std::vector<std::string> out;
  for (int r = list_.GetNextSelected(-1); r >= 0; r = list_.GetNextSelected(r))
    out.push_back(GetItemPath(r));
  return out;
}

void ShellFileList::SelectAll() {
  (void)list_.SetItemState(-1, ui::LVIS_SELECTED, ui::LVIS_SELECTED);  // fails only without a list
}

void ShellFileList::SetLabeller(Labeller labeller) {
  labeller_ = std::move(labeller);
  // Reads the folder again so the new labels show at once; with no folder set this does nothing.
  Refresh();
}

}  // namespace keln::controls
