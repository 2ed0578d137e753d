#pragma once
// CProgressListCtrl: the device window's report list with up to three
// progress bars per row laid over chosen columns. Built on the window
// layer's list control, it takes the control's notifications before its
// dialog: it keeps a row selected on every click, reports double clicks on
// a cell to the main window (WM_DEVICE_ROW_DBLCLK, sent) and opens the
// device menus on a right click and from the keyboard.
//
// The list is an owner-data list (LVS_OWNERDATA): its cells are the values
// of a DeviceListSource this class keeps, which the device table fills
// (ShowDevices after a scan, ShowRowView on each refresh).
//
// It owns none of the bars: the host makes them as children of the list's
// client area (BarParent), hands them over row by row and destroys them.
#include <kelnui/listctrl.h>
#include <kelnui/wnd.h>

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QProgressBar>

#include <functional>
#include <string>
#include <vector>

#include <devices/devicelistsource.h>

namespace devices {

class CProgressListCtrl : public QObject, public ui::ListCtrl {
 public:
  static constexpr int kMaxRows = 32;

  explicit CProgressListCtrl(const ui::ListCtrl& list);
  ~CProgressListCtrl() override;

  // Where the bars live: the list's client area.
  QWidget* BarParent() const { return Viewport(); }

  // ---- rows
  // The scan's devices, one row each; every row's state goes with the old rows.
  void ShowDevices(std::vector<DeviceListSource::Device> devices);
  // A row's state as the refresh saw it; the row repaints when it shows
  // something new.
  void ShowRowView(int row, const RowView& view);

  // ---- bars
  void SetRowProgressCtrls(int row, QProgressBar* a, QProgressBar* b, QProgressBar* c);
  void SetProgressColumns(int a, int b, int c);
  // Moves every visible row's bars into their cells (the paint step).
  void PlaceBars();

  // ---- selection and focus by row
  int GetSelectedIndex() const;  // first selected row, -1 none
  void SetSelected(int row, bool selected);
  void SetFocused(int row);
  int GetFocusedIndex() const;

  // ---- mouse, as the list reports it
  // A click (left, right, right double) on `row`, -1 when it hit no row.
  void OnClickSelect(int row);
  // Sends the main window WM_DEVICE_ROW_DBLCLK with the row and column.
  void OnLButtonDblClk(int row, int column);
  // Context menu at a screen point; (-1, -1) when opened from the keyboard.
  void OnContextMenu(QPoint screenPos);

  // The device menus: the selected device's class tells which popup of the
  // main menu to open; the shower tracks it at a screen point.
  using ClassQuery = std::function<int()>;
  using PopupShower = std::function<void(int popupPosition, QPoint screenPos)>;
  void SetDeviceMenu(ClassQuery selectedClass, PopupShower show);
  void ShowDeviceMenu(QPoint screenPos);
  // Position in the main menu: 5 Jukebox, 6 Tape, else 4 Recorder.
  static int PopupPositionForClass(int deviceClass);

  // The window that receives the double clicks (the main frame).
  void SetMainWnd(ui::Wnd* w) { mainWnd_ = w; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The list's own notifications, before the dialog's.
  bool Reflect(ui::NotifyInfo& n);

  QPointer<QWidget> viewport_;
  DeviceListSource rows_;
  QPointer<QProgressBar> bars_[3][kMaxRows];
  int columns_[3] = {0, 0, 0};
  ClassQuery selectedClass_;
  PopupShower showPopup_;
  ui::Wnd* mainWnd_ = nullptr;
};

}  // namespace devices
