#include <devices/progresslistctrl.h>

#include <kelnui/messages.h>

#include <QEvent>
#include <QProgressBar>

#include <devices/deviceentry.h>

namespace devices {

CProgressListCtrl::CProgressListCtrl(const ui::ListCtrl& list) : ui::ListCtrl(list) {
  viewport_ = Viewport();
  if (viewport_)
    viewport_->installEventFilter(this);
  AddNotifyHook(this, [this](ui::NotifyInfo& n) { return Reflect(n); });
  (void)SetRowSource(&rows_);  // the template's list is owner data
}

CProgressListCtrl::~CProgressListCtrl() {
  // Qt forgets a filter that is destroyed by itself. The list may outlive
  // this object by a moment; it must not ask a source gone.
  if (exists())
    (void)SetRowSource(nullptr);  // the template's list is owner data
}

void CProgressListCtrl::ShowDevices(std::vector<DeviceListSource::Device> devices) {
  // The template's list is owner data.
  (void)DeleteAllItems();
  rows_.SetDevices(std::move(devices));
  (void)RowsReset();
}

void CProgressListCtrl::ShowRowView(int row, const RowView& view) {
  if (rows_.SetView(row, view))
    (void)RedrawItems(row, row);  // a row the source has
}

bool CProgressListCtrl::Reflect(ui::NotifyInfo& n) {
  switch (n.code) {
    case ui::NM_CLICK:
    case ui::NM_RCLICK:
    case ui::NM_RDBLCLK:
      OnClickSelect(n.item);
      return true;
    case ui::NM_DBLCLK:
      OnLButtonDblClk(n.item, n.item >= 0 ? n.subItem : -1);
      return true;
    case static_cast<int>(ui::WM_CONTEXTMENU):
      OnContextMenu(n.point);
      return true;
    default:
      return false;
  }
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
  QWidget* client = Viewport();
  if (!client)
    return;
  const int count = GetItemCount();
  // From the top visible row, at most a page of rows; rows that are not on
  // the page keep their bars where they were.
  const int top = GetTopIndex();
  const int last = std::min({count, top + GetCountPerPage() + 1, kMaxRows});
  for (int row = top; row >= 0 && row < last; ++row) {
    for (int bar = 0; bar < 3; ++bar) {
      const QRect r = GetSubItemRect(row, columns_[bar]);
      if (!r.isValid())
        continue;
      if (QProgressBar* b = bars_[bar][row]; b && b->geometry() != r) {
        b->setGeometry(r);
        b->update();
      }
    }
  }
}

int CProgressListCtrl::GetSelectedIndex() const {
  return GetNextItem(-1, ui::LVNI_SELECTED);
}

void CProgressListCtrl::SetSelected(int row, bool selected) {
  (void)SetItemState(row, selected ? ui::LVIS_SELECTED : 0, ui::LVIS_SELECTED);  // a row gone: none
}

void CProgressListCtrl::SetFocused(int row) {
  (void)SetItemState(row, ui::LVIS_FOCUSED, ui::LVIS_FOCUSED);  // a row gone: none to focus
}

int CProgressListCtrl::GetFocusedIndex() const {
  return GetNextItem(-1, ui::LVNI_FOCUSED);
}

void CProgressListCtrl::OnClickSelect(int row) {
  if (!exists())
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
  if (!exists())
    return;
  if (screenPos == QPoint(-1, -1)) {
    // From the keyboard: the top-left corner of the label of the selection
    // mark's row; the point stays (-1, -1) without a mark.
    const int row = GetSelectionMark();
    if (row >= 0)
      screenPos = ClientToScreen(GetItemRect(row, ui::LVIR_LABEL).topLeft());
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
  // Compared with the client area kept apart: while the list is being
  // destroyed its client area still sends events, and the list is no
  // longer a list then.
  const bool layoutEvent = event->type() == QEvent::Paint || event->type() == QEvent::Resize ||
                           event->type() == QEvent::LayoutRequest;
  if (layoutEvent && viewport_ && watched == viewport_.data() && exists())
    PlaceBars();
  return QObject::eventFilter(watched, event);
}

}  // namespace devices
