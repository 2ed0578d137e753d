#include <devices/progresslistctrl.h>

#include <kelnui/messages.h>

#include <QEvent>
#include <QHeaderView>
#include <QProgressBar>
#include <QScrollBar>
#include <QTreeWidget>

#include <devices/deviceentry.h>
#include <devices/deviceimages.h>

namespace devices {
namespace {

// Where a cell keeps its image index beside the picture.
constexpr int kImageRole = Qt::UserRole + 100;

QString q(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

CProgressListCtrl::CProgressListCtrl(QTreeWidget* list) : list_(list) {
  if (!list_)
    return;
  viewport_ = list_->viewport();
  viewport_->installEventFilter(this);
  // The bars follow their cells when the list scrolls or a column changes size.
  connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { PlaceBars(); });
  connect(list_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { PlaceBars(); });
  connect(list_->header(), &QHeaderView::sectionResized, this, [this] { PlaceBars(); });
}

CProgressListCtrl::~CProgressListCtrl() {
  if (list_)
    list_->viewport()->removeEventFilter(this);
}

QWidget* CProgressListCtrl::BarParent() const {
  return list_ ? list_->viewport() : nullptr;
}

void CProgressListCtrl::SetRowProgressCtrls(int row, QProgressBar* a, QProgressBar* b,
                                            QProgressBar* c) {
  if (row < 0 || row >= kMaxRows)
    return;
  bars_[0][row] = a;
  bars_[1][row] = b;
  bars_[2][row] = c;
}

void CProgressListCtrl::SetProgressColumns(int a, int b, int c) {
  columns_[0] = a;
  columns_[1] = b;
  columns_[2] = c;
}

void CProgressListCtrl::PlaceBars() {
  if (!list_)
    return;
  const int count = list_->topLevelItemCount();
  QTreeWidgetItem* top = list_->itemAt(0, 0);
  int row = top ? list_->indexOfTopLevelItem(top) : 0;
  // Rows that are not on the page keep their bars where they were.
  for (; row >= 0 && row < count && row < kMaxRows; ++row) {
    bool anyVisible = false;
    for (int bar = 0; bar < 3; ++bar) {
      const QModelIndex index = list_->model()->index(row, columns_[bar]);
      const QRect r = list_->visualRect(index);
      if (!r.isValid())
        continue;
      anyVisible = anyVisible || r.intersects(list_->viewport()->rect());
      if (QProgressBar* b = bars_[bar][row]; b && b->geometry() != r) {
        b->setGeometry(r);
        b->update();
      }
    }
    if (!anyVisible)
      break;
  }
}

int CProgressListCtrl::InsertItem(int row, const std::string& text, int image) {
  if (!list_)
    return -1;
  const int n = list_->topLevelItemCount();
  if (row < 0 || row > n)
    row = n;
  auto* item = new QTreeWidgetItem();
  item->setText(0, q(text));
  list_->insertTopLevelItem(row, item);
  SetItemImage(row, 0, image);
  return row;
}

void CProgressListCtrl::SetItemText(int row, int col, const std::string& text) {
  QTreeWidgetItem* it = list_ ? list_->topLevelItem(row) : nullptr;
  if (!it)
    return;
  const QString t = q(text);
  // Unchanged texts are left alone: the refresh runs every 300 ms.
  if (it->text(col) != t)
    it->setText(col, t);
}

std::string CProgressListCtrl::GetItemText(int row, int col) const {
  QTreeWidgetItem* it = list_ ? list_->topLevelItem(row) : nullptr;
  return it ? it->text(col).toStdString() : std::string();
}

void CProgressListCtrl::SetItemImage(int row, int col, int image) {
  QTreeWidgetItem* it = list_ ? list_->topLevelItem(row) : nullptr;
  if (!it)
    return;
  const QVariant old = it->data(col, kImageRole);
  if (old.isValid() && old.toInt() == image)
    return;
  it->setData(col, kImageRole, image);
  it->setIcon(col, DeviceImageIcon(image));
}

int CProgressListCtrl::GetItemImage(int row, int col) const {
  QTreeWidgetItem* it = list_ ? list_->topLevelItem(row) : nullptr;
  if (!it)
    return -1;
  const QVariant v = it->data(col, kImageRole);
  return v.isValid() ? v.toInt() : -1;
}

void CProgressListCtrl::DeleteAllItems() {
  if (list_)
    list_->clear();
}

int CProgressListCtrl::GetItemCount() const {
  return list_ ? list_->topLevelItemCount() : 0;
}

int CProgressListCtrl::GetSelectedIndex() const {
  if (!list_)
    return -1;
  for (int i = 0, n = list_->topLevelItemCount(); i < n; ++i) {
    if (list_->topLevelItem(i)->isSelected())
      return i;
  }
  return -1;
}

void CProgressListCtrl::SetSelected(int row, bool selected) {
  if (QTreeWidgetItem* it = list_ ? list_->topLevelItem(row) : nullptr)
    it->setSelected(selected);
}

void CProgressListCtrl::SetFocused(int row) {
  if (QTreeWidgetItem* it = list_ ? list_->topLevelItem(row) : nullptr) {
    list_->setCurrentItem(it, 0, QItemSelectionModel::NoUpdate);
  }
}

int CProgressListCtrl::GetFocusedIndex() const {
  if (!list_ || !list_->currentItem())
    return -1;
  return list_->indexOfTopLevelItem(list_->currentItem());
}

void CProgressListCtrl::EnableWindow(bool enable) {
  if (list_)
    list_->setEnabled(enable);
}

void CProgressListCtrl::OnClickSelect(int row) {
  if (!list_)
    return;
  if (row >= 0) {
    SetSelected(row, true);
    return;
  }
  // A click beside the rows must not leave the list without a selection.
  const int focused = GetFocusedIndex();
  if (GetItemCount() > 0 && focused >= 0)
    SetSelected(focused, true);
}

void CProgressListCtrl::OnLButtonDblClk(int row, int column) {
  if (mainWnd_) {
    mainWnd_->SendMessage(ui::WM_DEVICE_ROW_DBLCLK,
                          static_cast<ui::WPARAM>(static_cast<intptr_t>(row)),
                          static_cast<ui::LPARAM>(column));
  }
}

void CProgressListCtrl::OnContextMenu(QPoint screenPos) {
  if (!list_)
    return;
  if (screenPos == QPoint(-1, -1)) {
    // From the keyboard: the top-left corner of the selected row's label.
    const int row = GetSelectedIndex();
    if (row >= 0) {
      const QRect r = list_->visualRect(list_->model()->index(row, 0));
      screenPos = list_->viewport()->mapToGlobal(r.topLeft());
    }
  }
  ShowDeviceMenu(screenPos);
}

void CProgressListCtrl::SetDeviceMenu(ClassQuery selectedClass, PopupShower show) {
  selectedClass_ = std::move(selectedClass);
  showPopup_ = std::move(show);
}

int CProgressListCtrl::PopupPositionForClass(int deviceClass) {
  if (deviceClass == DEVCLASS_JUKEBOX)
    return 5;
  if (deviceClass == DEVCLASS_TAPE)
    return 6;
  return 4;
}

void CProgressListCtrl::ShowDeviceMenu(QPoint screenPos) {
  if (GetSelectedIndex() < 0 || !showPopup_)
    return;
  const int cls = selectedClass_ ? selectedClass_() : DEVCLASS_NONE;
  showPopup_(PopupPositionForClass(cls), screenPos);
}

bool CProgressListCtrl::eventFilter(QObject* watched, QEvent* event) {
  // Compared with the viewport kept apart: while the list is being destroyed
  // its viewport still sends events, and the list is no longer a list then.
  const bool layoutEvent = event->type() == QEvent::Paint || event->type() == QEvent::Resize ||
                           event->type() == QEvent::LayoutRequest;
  if (layoutEvent && viewport_ && watched == viewport_.data())
    PlaceBars();
  return QObject::eventFilter(watched, event);
}

}  // namespace devices
