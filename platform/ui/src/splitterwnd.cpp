/*
 * A grid of panes: a vertical QSplitter holds one horizontal QSplitter per row, and each cell is a
 * QStackedWidget that can hold several views, showing one at a time. Each view is owned by an
 * entry that carries its id, row and column, and ids come from nextId_. The sizes given by
 * SetRowInfo and SetColumnInfo feed RecalcLayout, which FirstLayout runs once the grid first has a
 * size. When the user moves a divider in one row, syncColumns copies that row's sizes to all the
 * others so the columns stay lined up. CreateStatic must succeed before the panes exist.
 */
#include <kelnui/mdichildwnd.h>
#include <kelnui/splitterwnd.h>

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QSplitter>
#include <QStackedWidget>

#include <numeric>

namespace ui {

namespace {

// Lays the splitter out by its ideal sizes the first time it has a size,
// so no pane starts squeezed to nothing.
class FirstLayout : public QObject {
 public:
  // Its parent is the outer splitter, so the filter is destroyed along with it.
  FirstLayout(QSplitter* outer, SplitterWnd* splitter) : QObject(outer), splitter_(splitter) {
    outer->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    auto* w = static_cast<QWidget*>(watched);
    // splitter_ is cleared before RecalcLayout, so the layout runs only once even if more resizes
    // follow.
    if (e->type() == QEvent::Resize && !w->size().isEmpty() && splitter_) {
      SplitterWnd* s = splitter_;
      splitter_ = nullptr;
      s->RecalcLayout();
    }
    return QObject::eventFilter(watched, e);
  }

 private:
  SplitterWnd* splitter_;
};

}  // namespace

SplitterWnd::SplitterWnd() = default;

SplitterWnd::~SplitterWnd() {
  // Deleting the filter here keeps it from calling RecalcLayout on a splitter that is going away.
  delete firstLayout_.data();
  // The views let go of their windows before the splitter's widgets go.
  for (Entry& e : views_)
    e.view.reset();
}

bool SplitterWnd::CreateStatic(QWidget* parent, int rows, int cols) {
  // A second CreateStatic on the same object fails, because outer_ is already set.
  if (!parent || rows < 1 || cols < 1 || outer_)
    return false;
  rows_ = rows;
  cols_ = cols;
  outer_ = new QSplitter(Qt::Vertical, parent);
  outer_->setChildrenCollapsible(false);
  for (int r = 0; r < rows; ++r) {
    auto* row = new QSplitter(Qt::Horizontal, outer_);
    row->setChildrenCollapsible(false);
    rowSplitters_.emplace_back(row);
    for (int c = 0; c < cols; ++c) {
      auto* stack = new QStackedWidget(row);
      // Each pane's control ID is AFX_IDW_PANE_FIRST plus row times 16 plus column; row 1, column
      // 2 gives AFX_IDW_PANE_FIRST + 18.
      stack->setProperty(kCtrlIdProperty, AFX_IDW_PANE_FIRST + r * 16 + c);
      panes_.emplace_back(stack);
    }
    // Because `row` is the context object, the connection goes away with that row.
    QObject::connect(row, &QSplitter::splitterMoved, row, [this, row] { syncColumns(row); });
  }
  // All ideal and minimum sizes start at zero, so share divides the space evenly until they are
  // set.
  rowInfo_.assign(static_cast<size_t>(rows), {0, 0});
  colInfo_.assign(static_cast<size_t>(cols), {0, 0});
  firstLayout_ = new FirstLayout(outer_, this);
  // With a layout, the splitter follows the parent; without one, it only takes the parent's rect
  // as it is now.
  if (parent->layout())
    parent->layout()->addWidget(outer_);
  else
    outer_->setGeometry(parent->rect());
  return true;
}

QWidget* SplitterWnd::widget() const {
  return outer_.data();
}

QStackedWidget* SplitterWnd::paneAt(int row, int col) const {
  if (row < 0 || row >= rows_ || col < 0 || col >= cols_)
    return nullptr;
  // Panes are stored row by row, so a cell's index is row * cols_ + col.
  return panes_[static_cast<size_t>(row * cols_ + col)].data();
}

int SplitterWnd::AddView(int row, int col, std::unique_ptr<View> view,
                         const CreateContext& context) {
  QStackedWidget* pane = paneAt(row, col);
  // Answers 0 for a bad cell, a null view, or a view whose window could not be created in the
  // pane.
  if (!pane || !view || !view->Create(pane, context))
    return 0;
  // Only added: ShowView chooses which of a pane's views is shown.
  pane->addWidget(view->GetSafeHwnd());
  view->SetDlgCtrlID(AFX_IDW_PANE_FIRST + row * 16 + col);
  view->splitter_ = this;
  const int id = nextId_++;
  views_.push_back(Entry{id, row, col, std::move(view)});
  return id;
}

bool SplitterWnd::ShowView(int viewId) {
  int row = 0, col = 0;
  View* v = GetView(viewId);
  if (!v || !GetPaneOf(viewId, &row, &col) || !v->GetSafeHwnd())
    return false;
  paneAt(row, col)->setCurrentWidget(v->GetSafeHwnd());
  return true;
}

View* SplitterWnd::GetView(int viewId) const {
  for (const Entry& e : views_)
    if (e.id == viewId)
      return e.view.get();
  return nullptr;
}

int SplitterWnd::GetViewId(const View* view) const {
  for (const Entry& e : views_)
    if (e.view.get() == view)
      return e.id;
  return 0;
}

bool SplitterWnd::GetPaneOf(int viewId, int* row, int* col) const {
  for (const Entry& e : views_) {
    if (e.id != viewId)
      continue;
    if (row)
      *row = e.row;
    if (col)
      *col = e.col;
    return true;
  }
  return false;
}

// The view whose window the pane shows now; null for a bad cell or an empty pane.
View* SplitterWnd::GetPane(int row, int col) const {
  QStackedWidget* pane = paneAt(row, col);
  QWidget* shown = pane ? pane->currentWidget() : nullptr;
  for (const Entry& e : views_)
    if (shown && e.view->GetSafeHwnd() == shown)
      return e.view.get();
  return nullptr;
}

View* SplitterWnd::GetActivePane(int* row, int* col) const {
  auto answer = [&](int r, int c) {
    if (row)
      *row = r;
    if (col)
      *col = c;
    return GetPane(r, c);
  };
  // The frame is taken from the first view that has one.
  const MDIChildWnd* frame = nullptr;
  for (const Entry& e : views_)
    if ((frame = e.view->GetParentFrame()))
      break;
  // The frame's active view counts only while its pane shows it; otherwise the pane holding the
  // keyboard focus is the active one.
  if (View* active = frame ? frame->GetActiveView() : nullptr) {
    for (const Entry& e : views_)
      if (e.view.get() == active && GetPane(e.row, e.col) == active)
        return answer(e.row, e.col);
  }
  QWidget* focus = QApplication::focusWidget();
  for (int r = 0; focus && r < rows_; ++r)
    for (int c = 0; c < cols_; ++c)
      if (QStackedWidget* pane = paneAt(r, c); pane && pane->isAncestorOf(focus))
        return answer(r, c);
  return nullptr;
}

void SplitterWnd::SetActivePane(int row, int col) {
  View* view = GetPane(row, col);
  if (!view)
    return;
  if (MDIChildWnd* frame = view->GetParentFrame())
    frame->SetActiveView(view);
  else
    view->SetFocus();
}

bool SplitterWnd::CanActivateNext(bool previous) const {
  (void)previous;
  // `previous` makes no difference here: a grid of more than one cell always allows the move.
  return rows_ * cols_ > 1;
}

void SplitterWnd::ActivateNext(bool previous) {
  int row = 0, col = 0;
  if (!CanActivateNext(previous) || !GetActivePane(&row, &col))
    return;
  const int count = rows_ * cols_;
  int at = row * cols_ + col;
  for (int step = 1; step < count; ++step) {
    // Adding count - 1 steps back by one without going negative: with 4 cells, going back from 0
    // reaches 3.
    at = (at + (previous ? count - 1 : 1)) % count;
    // Cells that show no view are skipped.
    if (GetPane(at / cols_, at % cols_)) {
      SetActivePane(at / cols_, at % cols_);
      return;
    }
  }
}

void SplitterWnd::SetRowInfo(int row, int ideal, int minimum) {
  if (row >= 0 && row < rows_)
    rowInfo_[static_cast<size_t>(row)] = {std::max(0, ideal), std::max(0, minimum)};
}

void SplitterWnd::SetColumnInfo(int col, int ideal, int minimum) {
  if (col >= 0 && col < cols_)
    colInfo_[static_cast<size_t>(col)] = {std::max(0, ideal), std::max(0, minimum)};
}

void SplitterWnd::GetRowInfo(int row, int* current, int* minimum) const {
  if (row < 0 || row >= rows_ || !outer_)
    return;
  // The row's current height comes from the outer splitter; value() answers 0 if no such entry
  // exists.
  if (current)
    *current = outer_->sizes().value(row);
  if (minimum)
    *minimum = rowInfo_[static_cast<size_t>(row)].second;
}

void SplitterWnd::GetColumnInfo(int col, int* current, int* minimum) const {
  if (col < 0 || col >= cols_ || rowSplitters_.empty() || !rowSplitters_.front())
    return;
  // Widths are read from the first row only, since syncColumns keeps all the rows alike.
  if (current)
    *current = rowSplitters_.front()->sizes().value(col);
  if (minimum)
    *minimum = colInfo_[static_cast<size_t>(col)].second;
}

namespace {
// Ideal sizes for all but the last part, which takes the rest; parts
// without an ideal size share what the others leave evenly.
QList<int> share(const std::vector<std::pair<int, int>>& info, int total) {
  // For example, with ideals 100 and 0 before the last part and a total of 400, fixed is 100 and
  // open is 1. Each share is 300 / 2 = 150, so the sizes are 100, 150 and 150. A part's ideal is
  // the larger of its ideal and minimum.
  int fixed = 0, open = 0;
  for (size_t i = 0; i + 1 < info.size(); ++i) {
    const int ideal = std::max(info[i].first, info[i].second);
    if (ideal > 0)
      fixed += ideal;
    else
      ++open;
  }
  const int each = std::max(0, total - fixed) / (open + 1);
  QList<int> sizes;
  int used = 0;
  for (size_t i = 0; i + 1 < info.size(); ++i) {
    int s = std::max(info[i].first, info[i].second);
    if (s <= 0)
      s = each;
    // Each part is cut to what is left, so the sizes never add up to more than the total.
    s = std::min(s, std::max(0, total - used));
    sizes << s;
    used += s;
  }
  sizes << std::max(0, total - used);
  return sizes;
}
}  // namespace

void SplitterWnd::RecalcLayout() {
  if (!outer_)
    return;
  const QList<int> heights = outer_->sizes();
  const int totalH = std::accumulate(heights.begin(), heights.end(), 0);
  // The total is the sum of the current sizes; a splitter not yet laid out may sum to 0, and then
  // the widget's own height is used.
  outer_->setSizes(share(rowInfo_, totalH > 0 ? totalH : outer_->height()));
  // syncColumns does nothing while syncing_ is set, so each row keeps the sizes it gets here.
  syncing_ = true;
  for (auto& row : rowSplitters_) {
    if (!row)
      continue;
    const QList<int> widths = row->sizes();
    const int totalW = std::accumulate(widths.begin(), widths.end(), 0);
    row->setSizes(share(colInfo_, totalW > 0 ? totalW : row->width()));
  }
  syncing_ = false;
}

void SplitterWnd::syncColumns(QSplitter* moved) {
  if (syncing_)
    return;
  syncing_ = true;
  // The row the user moved sets the widths for all the rows.
  const QList<int> sizes = moved->sizes();
  for (auto& row : rowSplitters_)
    if (row && row != moved)
      row->setSizes(sizes);
  syncing_ = false;
}

}  // namespace ui
