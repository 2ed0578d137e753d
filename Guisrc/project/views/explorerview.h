#pragma once
// CExplorerView: the two explorer panes side by side in one view (the
// folder tree driving the file list), for a frame that shows the host's
// folders on their own. The splitter's border lies outside the view.
#include <kelnui/splitterwnd.h>
#include <kelnui/view.h>

namespace project {

class CFormViewExplorerList;
class CFormViewExplorerTree;
class ExplorerDrives;

class CExplorerView : public ui::View {
 public:
  explicit CExplorerView(ExplorerDrives* drives = nullptr) : drives_(drives) {}

  // Makes the two panes once the view's window exists (its creation);
  // false when a pane could not be made.
  bool OnCreate(const ui::CreateContext& context);
  void OnSize(int cx, int cy) override;
  void OnDraw(QPainter&) override {}

  CFormViewExplorerTree* Tree() const;
  CFormViewExplorerList* List() const;
  ui::SplitterWnd& Splitter() { return splitter_; }

 private:
  ExplorerDrives* drives_;
  ui::SplitterWnd splitter_;
  int treeId_ = 0;
  int listId_ = 0;
};

// Places a view's splitter two pixels beyond each edge of the view, so that
// the splitter's own border is not seen.
void PlaceSplitterBeyondEdges(ui::SplitterWnd& splitter, int cx, int cy);

}  // namespace project
