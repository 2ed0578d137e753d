#pragma once
// SplitterWnd: a static splitter of rows and columns inside a frame's
// client area or a view. Every pane can keep several views and shows one
// of them, chosen by the view's id in the splitter. The columns of all
// rows share their widths, as one grid; rows and columns are sized by
// their ideal sizes when the layout is recalculated, and by the user
// dragging the bars.
//
//   bool CDataChildFrame::OnCreateClient(const ui::CreateContext& ctx) {
//     m_wndSplitter.CreateStatic(ClientArea(), 2, 2);
//     m_treeId = m_wndSplitter.AddView(1, 0, std::make_unique<CViewImageTree>(), ctx);
//     m_listId = m_wndSplitter.AddView(1, 1, std::make_unique<CViewImageFileList>(), ctx);
//     m_trackId = m_wndSplitter.AddView(1, 1, std::make_unique<CViewImageTrackList>(), ctx);
//     ...
//   }
//   m_wndSplitter.ShowView(m_trackId);  // the lower right pane shows the track list
#include <kelnui/view.h>

#include <QPointer>

#include <memory>
#include <vector>

class QSplitter;
class QStackedWidget;
class QWidget;

namespace ui {

class SplitterWnd {
 public:
  SplitterWnd();
  ~SplitterWnd();
  SplitterWnd(const SplitterWnd&) = delete;
  SplitterWnd& operator=(const SplitterWnd&) = delete;

  // Fills `parent` (its layout, or the whole of it) with rows × columns panes.
  [[nodiscard]] bool CreateStatic(QWidget* parent, int rows, int cols);

  // Makes a view in a pane and answers its id in the splitter (from 1); the
  // first view of a pane shows, later ones wait hidden. The splitter owns
  // its views. 0 when the view could not be made.
  int AddView(int row, int col, std::unique_ptr<View> view, const CreateContext& context);
  // Shows the view in its pane and hides the pane's others; false for an
  // unknown id.
  [[nodiscard]] bool ShowView(int viewId);
  View* GetView(int viewId) const;
  int GetViewId(const View* view) const;  // 0 for a view not here
  // The view a pane shows; null for an empty pane.
  View* GetPane(int row, int col) const;
  // The pane a view lives in.
  [[nodiscard]] bool GetPaneOf(int viewId, int* row, int* col) const;

  // The view of the pane that has the keyboard: the frame's active view
  // when one of the panes shows it, else the pane holding the focus; null
  // (and row and col untouched) when no pane has it.
  View* GetActivePane(int* row = nullptr, int* col = nullptr) const;
  // Makes the view the pane shows the frame's active view, with the focus.
  void SetActivePane(int row, int col);
  // Whether there is another pane to go to: more than one pane.
  bool CanActivateNext(bool previous = false) const;
  // Goes to the next pane in reading order (along the row, then to the
  // start of the next row, from the last pane back to the first), or the
  // previous one; a pane that shows no view is passed over. Nothing
  // happens while no pane has the keyboard.
  void ActivateNext(bool previous = false);

  int GetRowCount() const { return rows_; }
  int GetColumnCount() const { return cols_; }
  // Ideal and minimum sizes in pixels; they take effect at RecalcLayout.
  void SetRowInfo(int row, int ideal, int minimum);
  void SetColumnInfo(int col, int ideal, int minimum);
  // The size now and the minimum.
  void GetRowInfo(int row, int* current, int* minimum) const;
  void GetColumnInfo(int col, int* current, int* minimum) const;
  // Sizes the rows and columns by their ideal sizes; the last row and the
  // last column take what is left.
  void RecalcLayout();

  QWidget* widget() const;

 private:
  struct Entry {
    int id;
    int row, col;
    std::unique_ptr<View> view;
  };
  QStackedWidget* paneAt(int row, int col) const;
  void syncColumns(QSplitter* moved);

  int rows_ = 0, cols_ = 0;
  QPointer<QSplitter> outer_;
  QPointer<QObject> firstLayout_;
  std::vector<QPointer<QSplitter>> rowSplitters_;
  std::vector<QPointer<QStackedWidget>> panes_;
  std::vector<std::pair<int, int>> rowInfo_, colInfo_;  // ideal, minimum
  std::vector<Entry> views_;
  int nextId_ = 1;
  bool syncing_ = false;
};

}  // namespace ui
