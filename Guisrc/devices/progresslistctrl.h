#pragma once
// CProgressListCtrl: the device window's report list with up to three
// progress bars per row laid over chosen columns. It keeps a row selected,
// opens the device menus on a right click and reports double clicks on a
// cell to the main window (WM_DEVICE_ROW_DBLCLK, sent).
//
// It works on the list control of its host dialog (a QTreeWidget) and owns
// none of the bars: the host makes them as children of the list's viewport,
// hands them over row by row and destroys them.
#include <kelnui/wnd.h>

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QProgressBar>
#include <QTreeWidget>

#include <functional>
#include <string>

namespace devices {

class CProgressListCtrl : public QObject {
 public:
  static constexpr int kMaxRows = 32;

  explicit CProgressListCtrl(QTreeWidget* list);
  ~CProgressListCtrl() override;

  QTreeWidget* widget() const { return list_; }
  // Where the bars live: the list's viewport.
  QWidget* BarParent() const;

  // ---- bars
  void SetRowProgressCtrls(int row, QProgressBar* a, QProgressBar* b, QProgressBar* c);
  void SetProgressColumns(int a, int b, int c);
  // Moves every visible row's bars into their cells (the paint step).
  void PlaceBars();

  // ---- items
  int InsertItem(int row, const std::string& text, int image);
  void SetItemText(int row, int col, const std::string& text);
  std::string GetItemText(int row, int col) const;
  // The image of a cell from the device window's image list; -1 none.
  void SetItemImage(int row, int col, int image);
  int GetItemImage(int row, int col) const;
  void DeleteAllItems();
  int GetItemCount() const;
  int GetSelectedIndex() const;  // first selected row, -1 none
  void SetSelected(int row, bool selected);
  void SetFocused(int row);
  int GetFocusedIndex() const;
  void EnableWindow(bool enable);

  // ---- mouse, as the host dialog reports it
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
  QPointer<QTreeWidget> list_;
  QPointer<QWidget> viewport_;
  QPointer<QProgressBar> bars_[3][kMaxRows];
  int columns_[3] = {0, 0, 0};
  ClassQuery selectedClass_;
  PopupShower showPopup_;
  ui::Wnd* mainWnd_ = nullptr;
};

}  // namespace devices
