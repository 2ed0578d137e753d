/*
 * Keeps the list of files waiting for conversion. The rows live in a vector that an owner-data row
 * source hands to the control, and a row is added only when `files_` accepts its path. Files
 * arrive through AddFile, through AddFolder, which searches a folder under a busy window with an
 * Abort button, and through drops on the viewport, which ask about each dropped folder. Each
 * change of the rows is followed by the matching RowsInserted, RowsRemoved, RowsMoved or RowsReset
 * call, and is framed by WM_LIST_CHANGING and WM_LIST_CHANGED sent to the parent; while `locked_`
 * is set, adding and removing refuse. InitList must run before use: it sets up the columns, the
 * image lists and the event filters that handle focus, drops and the empty-list hint.
 */
#include <audio/audiofileconvlistctrl.h>

#include <kelnui/imagelist.h>
#include <kelnui/listrowsource.h>
#include <kelnui/messages.h>

#include <QApplication>
#include <QIcon>
#include <QMimeDatabase>
#include <QPainter>
#include <QPalette>
#include <QStyle>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <numeric>

#include <app/progress/busydlg.h>
#include <app/progress/progressids.h>
#include <audio/audioconvquestiondlg.h>

namespace audio {

namespace fs = std::filesystem;

// Each row also carries its conversion status, the output path, the entry index (-1 until
// SetEntryIndex) and an index into the small image list (-1 for none).
struct CAudiofileConvListCtrl::Row {
  std::string name;  // the file name, for column 0
  std::string path;
  int32_t status = ENTRY_NOT_CONVERTED;
  int32_t entryIndex = -1;
  std::string statusText;
  std::string output;
  int icon = -1;
};

// The rows as the owner-data control asks for them.
class CAudiofileConvListCtrl::Source final : public ui::ListRowSource {
 public:
  // Holds a reference to `rows_`, so the control always reads the current vector. Its row count is
  // only what the control believes after the matching Rows* call.
  explicit Source(std::vector<Row>& rows) : rows_(rows) {}
  int RowCount() const override { return static_cast<int>(rows_.size()); }
  std::string Text(int row, int column) const override {
    const Row& r = rows_[static_cast<size_t>(row)];
    // Columns beyond 2 read as empty, and only column 0 shows a picture.
    return column == 0 ? r.name : column == 1 ? r.path : column == 2 ? r.statusText : "";
  }
  int Image(int row, int column) const override {
    return column == 0 ? rows_[static_cast<size_t>(row)].icon : -1;
  }

 private:
  std::vector<Row>& rows_;
};

namespace {

constexpr int kPicture = 16;

// The thirteen state pictures: a hollow circle, ten frames of a turning
// arc, a tick and a cross.
ui::ImageList StatePictures() {
  ui::ImageList list;
  (void)list.Create(kPicture, kPicture, 13);  // refused only for no size
  const auto picture = [](const std::function<void(QPainter&)>& draw) {
    QPixmap p(kPicture, kPicture);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return p;
  };
  list.Add(picture([](QPainter& p) {
    p.setPen(QPen(Qt::gray, 1.5));
    p.drawEllipse(QRectF(3, 3, 10, 10));
  }));
  for (int frame = 0; frame < 10; ++frame) {
    list.Add(picture([frame](QPainter& p) {
      p.setPen(QPen(QColor(0, 90, 200), 2));
      // Qt angles are in sixteenths of a degree, and negative angles turn clockwise. Each frame
      // starts 36 degrees further on, so the ten frames make one full turn of a 270-degree arc.
      p.drawArc(QRectF(3, 3, 10, 10), -frame * 36 * 16, 270 * 16);
    }));
  }
  list.Add(picture([](QPainter& p) {
    p.setPen(QPen(QColor(0, 140, 0), 2.2));
    p.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
  }));
  list.Add(picture([](QPainter& p) {
    p.setPen(QPen(QColor(200, 0, 0), 2.2));
    p.drawLine(QPointF(4, 4), QPointF(12, 12));
    p.drawLine(QPointF(12, 4), QPointF(4, 12));
  }));
  return list;
}

int compareText(const std::string& a, const std::string& b) {
  // Compared through QString without regard to case, so "b.mp3" sorts after "A.mp3".
  return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive);
}

}  // namespace

CAudiofileConvListCtrl::CAudiofileConvListCtrl(const ui::ListCtrl& list, ui::Wnd* parent)
    : ui::ListCtrl(list), parent_(parent), source_(std::make_unique<Source>(rows_)) {
  // Column clicks and key presses reach Reflect through this hook.
  AddNotifyHook(this, [this](ui::NotifyInfo& n) { return Reflect(n); });
  (void)SetRowSource(source_.get());  // the template's list is owner data
  question_ = [this](const std::string& folder, bool offerToAll) {
    // snprintf cuts the text at 4200 bytes, which shortens a very long folder path. The dialog's
    // DoModal result is the answer that FolderDropQuestions works with.
    char text[4200];
    std::snprintf(text, sizeof text,
                  "Do you want to include the contents of the subdirs found in:\n\"%s\"?",
                  folder.c_str());
    CAudioConvQuestionDlg dlg(text, "Add sub directory contents", offerToAll, parent_);
    return dlg.DoModal();
  };
}

CAudiofileConvListCtrl::~CAudiofileConvListCtrl() {
  // The dialog's window usually goes first, taking the list and its
  // viewport with it; Qt forgets a filter that is destroyed by itself. A
  // list still there must stop asking the rows that go with this object.
  if (exists())
    (void)SetRowSource(nullptr);  // the template's list is owner data
}

void CAudiofileConvListCtrl::InitList() {
  ModifyStyle(ui::LVS_NOSORTHEADER, ui::WS_TABSTOP);
  SetExtendedStyle(GetExtendedStyle() | ui::LVS_EX_FULLROWSELECT | ui::LVS_EX_LABELTIP);
  ui::ImageList icons;
  (void)icons.Create(kPicture, kPicture, 8, 8);  // refused only for no size
  SetImageList(icons, ui::LVSIL_SMALL);
  SetImageList(StatePictures(), ui::LVSIL_STATE);
  InsertColumn(0, "Filename", ui::LVCFMT_LEFT, 184);
  InsertColumn(1, "File path", ui::LVCFMT_LEFT, 84);
  InsertColumn(2, "Conversion result", ui::LVCFMT_LEFT, 84);
  // The columns share the width in proportion. The control has its
  // template's size now; its client area is laid out only when it shows.
  const int width = widget() ? widget()->width() -
                                   2 * widget()->style()->pixelMetric(QStyle::PM_DefaultFrameWidth)
                             : 0;
  if (width > 0) {
    const int total = 184 + 84 + 84;
    // The columns just inserted.
    (void)SetColumnWidth(0, width * 184 / total);
    (void)SetColumnWidth(1, width * 84 / total);
    (void)SetColumnWidth(2, width - width * 184 / total - width * 84 / total);
  }
  if (QWidget* w = widget())
    w->installEventFilter(this);
  viewport_ = Viewport();
  if (viewport_) {
    viewport_->setAcceptDrops(true);
    viewport_->installEventFilter(this);
  }
}

bool CAudiofileConvListCtrl::IsSupportedFile(const std::string& path, bool* isFolder) const {
  if (isFolder) {
    std::error_code ec;
    *isFolder = !path.empty() && fs::is_directory(path, ec);
  }
  return files_.IsSupported(path);
}

void CAudiofileConvListCtrl::Notice(ui::UINT msg, ui::WPARAM code) {
  if (parent_)
    parent_->SendMessage(msg, code, 0);
}

// One image per MIME type name, matched by the name's extension only. The cached position in
// `iconKeys_` equals the image list's index only while IconFor is the only code that adds to the
// small list, which InitList creates empty.
int CAudiofileConvListCtrl::IconFor(const std::string& name) {
  static QMimeDatabase mimes;
  const QMimeType type =
      mimes.mimeTypeForFile(QString::fromStdString(name), QMimeDatabase::MatchExtension);
  const std::string key = type.name().toStdString();
  const auto at = std::find(iconKeys_.begin(), iconKeys_.end(), key);
  if (at != iconKeys_.end())
    return static_cast<int>(at - iconKeys_.begin());
  // Falls back from the theme icon to the generic one, and then to the style's plain file icon.
  QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
  if (icon.isNull())
    icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
  ui::ImageList list = GetImageList(ui::LVSIL_SMALL);
  const int index = list.Add(icon);
  iconKeys_.push_back(key);
  return index;
}

int CAudiofileConvListCtrl::AddFile(const std::string& path, bool notify) {
  bool folder = false;
  // Refused paths return 0 without sending any notice. A path already in the list still sends both
  // notices but adds nothing and returns 0.
  if (locked_ || !IsSupportedFile(path, &folder) || folder)
    return 0;
  if (notify)
    Notice(ui::WM_LIST_CHANGING, 0);
  int added = 0;
  if (files_.Insert(path)) {
    Row row;
    row.path = path;
    // A path with no file-name part, such as one ending in "/", shows the whole path as its name.
    // New rows go at the end, and sorting is left to the caller.
    row.name = fs::path(path).filename().string();
    if (row.name.empty())
      row.name = path;
    row.icon = IconFor(row.name);
    rows_.push_back(std::move(row));
    const int index = static_cast<int>(rows_.size()) - 1;
    // The rows have just that one more.
    (void)RowsInserted(index, 1);
    (void)SetItemState(index, ui::INDEXTOSTATEIMAGEMASK(kStateNotConverted),
                       ui::LVIS_STATEIMAGEMASK);
    added = 1;
  }
  if (notify)
    Notice(ui::WM_LIST_CHANGED, 0);
  return added;
}

int CAudiofileConvListCtrl::AddFolder(const std::string& folder, bool recursive, bool notify) {
  if (locked_)
    return 0;
  if (notify)
    Notice(ui::WM_LIST_CHANGING, 0);
  // Redraw stays off and the parent is disabled while processEvents runs, so the list is not
  // painted row by row and the parent takes no input during the search. The result is 1 even after
  // Abort or when no file is found.
  SetRedraw(false);
  app::CBusyDlg busy("FILECOPY.AVI", "Adding files...", "Searching directory:", false, true,
                     parent_);
  // A new dialog of a registered template: making its window cannot fail.
  (void)busy.Create(app::IDD_BUSY, parent_);
  busy.SetDlgItemText(ui::IDCANCEL, "Abort");
  QWidget* owner = parent_ ? parent_->GetSafeHwnd() : nullptr;
  if (owner)
    owner->setEnabled(false);
  int sinceEvents = 0;
  // Stopped by Abort: what was found so far stays in the list.
  (void)SearchFolder(
      folder, recursive, [this](const std::string& p) { return files_.IsSupported(p); },
      [this](const std::string& p) { AddFile(p, false); },
      [&](const std::string& dir) {
        // The busy window's Abort is pressed between entries; the list
        // paints again once the search is done.
        if (++sinceEvents >= 64 || busy.m_secondLine != dir + "/*") {
          sinceEvents = 0;
          if (busy.m_secondLine != dir + "/*") {
            busy.m_secondLine = dir + "/*";
            busy.Refresh();
          }
          QCoreApplication::processEvents();
        }
        return !busy.IsCancelled();
      });
  if (owner)
    owner->setEnabled(true);
  busy.DestroyWindow();
  SetRedraw(true);
  if (notify)
    Notice(ui::WM_LIST_CHANGED, 0);
  return 1;
}

void CAudiofileConvListCtrl::DropFiles(const std::vector<std::string>& paths) {
  if (locked_)
    return;
  if (QWidget* w = widget())
    w->setFocus();
  // Every folder is asked about, so that any can be skipped; the To-All
  // answers are offered among the folders with subfolders, for which alone
  // the answers differ by more than that.
  std::vector<bool> subfolders;
  // The subfolder tests all run before the first question, so FolderDropQuestions knows how many
  // folders can receive the To-All answers.
  int withSubfolders = 0;
  for (const std::string& p : paths) {
    std::error_code ec;
    subfolders.push_back(fs::is_directory(p, ec) && HasSubfolders(p));
    withSubfolders += subfolders.back() ? 1 : 0;
  }
  FolderDropQuestions questions(withSubfolders, question_);
  bool announced = false;
  // WM_LIST_CHANGING goes out once, before the first entry that is added.
  const auto announce = [&] {
    if (!std::exchange(announced, true))
      Notice(ui::WM_LIST_CHANGING, 0);
  };
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const std::string& p = paths[i];
    bool folder = false;
    const bool supported = IsSupportedFile(p, &folder);
    if (folder) {
      const int answer = questions.AnswerFor(p, subfolders[i]);
      if (answer != ANSWER_SKIP) {
        announce();
        AddFolder(p, AnswerIsRecursive(answer), false);
      }
    } else if (supported) {
      announce();
      AddFile(p, false);
    } else {
      continue;
    }
    // Reached for every folder, whether answered or skipped, and for every supported file.
    // Unsupported files skip the sort and the notice.
    Sort();
    Notice(ui::WM_LIST_CHANGED, 0);
  }
  if (!rows_.empty())
    (void)SetItemState(0, ui::LVIS_FOCUSED, ui::LVIS_FOCUSED);  // row 0 is there
}

int CAudiofileConvListCtrl::RemoveItem(int row) {
  if (locked_ || row < 0 || row >= static_cast<int>(rows_.size()))
    return 0;
  // Code 1 in the notice announces a removal. Erasing the path from `files_` lets the same file be
  // added again later.
  Notice(ui::WM_LIST_CHANGING, 1);
  files_.Erase(rows_[static_cast<size_t>(row)].path);
  rows_.erase(rows_.begin() + row);
  (void)RowsRemoved(row, 1);  // the rows have just that one less
  Notice(ui::WM_LIST_CHANGED, 0);
  return 1;
}

bool CAudiofileConvListCtrl::RemoveRows(bool selected) {
  if (locked_)
    return false;
  Notice(ui::WM_LIST_CHANGING, 1);
  // Walked from the end, so erasing a row never shifts the rows still to be visited. With rows 1
  // and 3 selected, row 3 goes first and row 1 keeps its index.
  for (int row = static_cast<int>(rows_.size()) - 1; row >= 0; --row) {
    const bool isSelected = GetItemState(row, ui::LVIS_SELECTED) != 0;
    if (isSelected != selected)
      continue;
    files_.Erase(rows_[static_cast<size_t>(row)].path);
    rows_.erase(rows_.begin() + row);
    (void)RowsRemoved(row, 1);  // the rows have just that one less
  }
  Notice(ui::WM_LIST_CHANGED, 0);
  return true;
}

int CAudiofileConvListCtrl::RemoveSelection() {
  return RemoveRows(true) ? 1 : 0;
}

int CAudiofileConvListCtrl::RemoveUnselected() {
  return RemoveRows(false) ? 1 : 0;
}

int CAudiofileConvListCtrl::ClearFiles() {
  if (locked_)
    return 0;
  // Code 2 in the notice announces that every row goes.
  Notice(ui::WM_LIST_CHANGING, 2);
  rows_.clear();
  files_.Clear();
  // The template's list is owner data.
  (void)DeleteAllItems();
  (void)RowsReset();
  Notice(ui::WM_LIST_CHANGED, 0);
  return 1;
}

int CAudiofileConvListCtrl::ClearStates() {
  // Code 3 in the notice. No WM_LIST_CHANGED follows, `locked_` is not checked, and the result is
  // the row count.
  Notice(ui::WM_LIST_CHANGING, 3);
  for (int row = 0; row < static_cast<int>(rows_.size()); ++row) {
    SetRowStatus(row, "", ENTRY_NOT_CONVERTED, false);
    rows_[static_cast<size_t>(row)].output.clear();
  }
  return static_cast<int>(rows_.size());
}

void CAudiofileConvListCtrl::SetRowStatus(int row, const std::string& text, int32_t status,
                                          bool animate) {
  if (row < 0 || row >= static_cast<int>(rows_.size()))
    return;
  Row& r = rows_[static_cast<size_t>(row)];
  r.statusText = text;
  r.status = status;
  // The state picture index sits in bit 12 and up of the item state. NextStateImage picks the next
  // picture from it, the status and `animate`.
  const int current = static_cast<int>(GetItemState(row, ui::LVIS_STATEIMAGEMASK) >> 12);
  // A row of the list, as checked.
  (void)SetItemState(row, ui::INDEXTOSTATEIMAGEMASK(NextStateImage(current, status, animate)),
                     ui::LVIS_STATEIMAGEMASK);
  (void)RedrawItems(row, row);
}

int32_t CAudiofileConvListCtrl::GetRowStatus(int row) const {
  // A row outside the list reads as ENTRY_NOT_CONVERTED, the same as a fresh row.
  return row >= 0 && row < static_cast<int>(rows_.size()) ? rows_[static_cast<size_t>(row)].status
                                                          : ENTRY_NOT_CONVERTED;
}

void CAudiofileConvListCtrl::SetRowOutput(int row, const std::string& path) {
  if (row >= 0 && row < static_cast<int>(rows_.size()))
    rows_[static_cast<size_t>(row)].output = path;
}

std::string CAudiofileConvListCtrl::GetRowOutput(int row) const {
  return row >= 0 && row < static_cast<int>(rows_.size()) ? rows_[static_cast<size_t>(row)].output
                                                          : std::string();
}

void CAudiofileConvListCtrl::SortByColumn(int column) {
  if (!sortable_)
    return;
  // A second click on the same column flips the order between 1 and -1. A new column starts with
  // 1.
  if (column == sortColumn_) {
    sortOrder_ = -sortOrder_;
  } else {
    sortColumn_ = column;
    sortOrder_ = 1;
  }
  Sort();
}

void CAudiofileConvListCtrl::Sort() {
  if (!sortable_ || rows_.size() < 2)
    return;
  std::vector<int> order(rows_.size());
  std::iota(order.begin(), order.end(), 0);
  // Only the indices are sorted, and stably, so rows with equal keys keep their current order. Any
  // column other than 0 or 1 sorts by the status number.
  std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
    const Row& x = rows_[static_cast<size_t>(a)];
    const Row& y = rows_[static_cast<size_t>(b)];
    int c = sortColumn_ == 0   ? compareText(x.name, y.name)
            : sortColumn_ == 1 ? compareText(x.path, y.path)
                               : (x.status > y.status) - (x.status < y.status);
    // With `sortOrder_` at -1 every comparison is reversed, which gives descending order.
    return c * sortOrder_ < 0;
  });
  std::vector<Row> sorted;
  sorted.reserve(rows_.size());
  for (int i : order)
    sorted.push_back(std::move(rows_[static_cast<size_t>(i)]));
  rows_ = std::move(sorted);
  (void)RowsMoved(order);  // the order the rows just took
}

std::string CAudiofileConvListCtrl::GetItemPath(int row) const {
  return row >= 0 && row < static_cast<int>(rows_.size()) ? rows_[static_cast<size_t>(row)].path
                                                          : std::string();
}

void CAudiofileConvListCtrl::SetEntryIndex(int row, int32_t index) {
  if (row >= 0 && row < static_cast<int>(rows_.size()))
    rows_[static_cast<size_t>(row)].entryIndex = index;
}

int32_t CAudiofileConvListCtrl::GetEntryIndex(int row) const {
  return row >= 0 && row < static_cast<int>(rows_.size())
             ? rows_[static_cast<size_t>(row)].entryIndex
             : -1;
}

void CAudiofileConvListCtrl::EnsureRowVisible(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size()))
    return;
  (void)EnsureVisible(row);  // a row of the list, as checked
  const int top = GetTopIndex();
  // With GetCountPerPage at 0, last equals top.
  const int last = top + std::max(0, GetCountPerPage() - 1);
  const int mark = GetSelectionMark();
  // The selection mark is pulled into the visible page. With top 20 and 10 rows per page, last is
  // 29, and a mark at 5 moves to 20.
  if (mark >= 0 && mark < top)
    SetSelectionMark(top);
  else if (mark > last)
    SetSelectionMark(last);
}

// true means the notification was handled here, so a column click sorts and the Delete key removes
// the selected rows.
bool CAudiofileConvListCtrl::Reflect(ui::NotifyInfo& n) {
  switch (n.code) {
    case ui::LVN_COLUMNCLICK:
      SortByColumn(n.subItem);
      return true;
    case ui::LVN_KEYDOWN:
      if (n.key == Qt::Key_Delete) {
        RemoveSelection();
        return true;
      }
      return false;
    default:
      return false;
  }
}

bool CAudiofileConvListCtrl::eventFilter(QObject* watched, QEvent* event) {
  if (watched == widget() && event->type() == QEvent::FocusIn) {
    // The keyboard's context menu and Shift-selection start from the mark.
    if (!rows_.empty() && GetSelectionMark() < 0)
      SetSelectionMark(0);
    // false lets the list handle the focus as usual.
    return false;
  }
  if (watched != viewport_.data())
    return false;
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop: {
      const std::vector<std::string> paths = drops_.Handle(event, !locked_);
      if (!paths.empty())
        DropFiles(paths);
      // Every drag event except DragLeave is taken here, so the viewport does not handle it
      // itself.
      return event->type() != QEvent::DragLeave;
    }
    case QEvent::Paint:
      // The hint is drawn only while the list is empty. false leaves the viewport's own painting
      // to run as well.
      if (rows_.empty()) {
        // The hint below the headers, in the list's own colours.
        QPainter p(viewport_);
        const QPalette pal = viewport_->palette();
        const QString hint = QStringLiteral("Drag audio files to this list.");
        const QFontMetrics fm(viewport_->font());
        QRect text = fm.boundingRect(hint);
        // The hint's top edge lands 18 pixels below the viewport's top, and its dotted frame
        // starts 8 pixels above that, at 10.
        text.moveCenter(QPoint(viewport_->width() / 2, 10 + text.height() / 2 + 8));
        p.setPen(pal.color(QPalette::Text));
        p.drawText(text, Qt::AlignCenter, hint);
        p.setPen(QPen(pal.color(QPalette::Text), 1, Qt::DotLine));
        p.drawRect(text.adjusted(-8, -8, 8, 8));
      }
      return false;
    default:
      return false;
  }
}

}  // namespace audio
