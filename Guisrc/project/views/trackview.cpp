/*
 * Builds a one-row, two-column splitter inside the view and fills it with the caller's tree and
 * list panes, or with plain views. It then links the panes and keeps the splitter's border placed
 * beyond the view's edges on every resize.
 */
#include <project/views/trackview.h>

#include <QWidget>

#include <project/views/explorerview.h>

namespace project {

bool CTrackView::OnCreate(const ui::CreateContext& context) {
  if (!GetSafeHwnd() || !splitter_.CreateStatic(GetSafeHwnd(), 1, 2))
    return false;
  auto make = [](const std::function<std::unique_ptr<ui::View>()>& f) {
    std::unique_ptr<ui::View> v = f ? f() : nullptr;
    // A factory that is empty or returns null still yields a plain view, so both panes exist.
    return v ? std::move(v) : std::make_unique<ui::View>();
  };
  treeId_ = splitter_.AddView(0, 0, make(panes_.makeTree), context);
  listId_ = splitter_.AddView(0, 1, make(panes_.makeList), context);
  if (!treeId_ || !listId_)
    return false;
  for (ui::View* pane : {TreePane(), ListPane()}) {
    pane->GetSafeHwnd()->resize(240, 180);
    pane->SendInitialUpdate();
  }
  splitter_.SetColumnInfo(0, 240, 0);
  if (panes_.link)
    panes_.link(*TreePane(), *ListPane());
  PlaceSplitterBeyondEdges(splitter_, GetSafeHwnd()->width(), GetSafeHwnd()->height());
  return true;
}

void CTrackView::OnSize(int cx, int cy) {
  PlaceSplitterBeyondEdges(splitter_, cx, cy);
}

void CTrackView::BuildTree() {
  if (panes_.buildTree && TreePane())
    panes_.buildTree(*TreePane());
}

}  // namespace project
