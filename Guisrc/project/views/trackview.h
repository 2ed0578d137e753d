#pragma once
// CTrackView: a disc's information in one view, its tree on the left and
// its list on the right in a splitter whose border lies outside the view.
// The panes are the disc-information views the caller supplies (plain
// views where it supplies none); the tree fills the list.
#include <kelnui/splitterwnd.h>
#include <kelnui/view.h>

#include <functional>
#include <memory>

namespace project {

// The disc-information panes of a track view.
struct DiscInfoPanes {
  std::function<std::unique_ptr<ui::View>()> makeTree;
  std::function<std::unique_ptr<ui::View>()> makeList;
  // Tells each pane of the other, once both are made.
  std::function<void(ui::View& tree, ui::View& list)> link;
  // Reads the disc again and builds the tree from it.
  std::function<void(ui::View& tree)> buildTree;
};

class CTrackView : public ui::View {
 public:
  explicit CTrackView(DiscInfoPanes panes = {}) : panes_(std::move(panes)) {}

  // Makes the two panes (each 240 by 180 at first) once the view's window
  // exists, gives each its initial update and links them; false when a pane
  // could not be made.
  bool OnCreate(const ui::CreateContext& context);
  void OnSize(int cx, int cy) override;
  void OnDraw(QPainter&) override {}

  // Builds the disc-information tree again.
  void BuildTree();

  ui::View* TreePane() const { return splitter_.GetView(treeId_); }
  ui::View* ListPane() const { return splitter_.GetView(listId_); }
  ui::SplitterWnd& Splitter() { return splitter_; }

 private:
  DiscInfoPanes panes_;
  ui::SplitterWnd splitter_;
  int treeId_ = 0;
  int listId_ = 0;
};

}  // namespace project
