/*
 * Implements the list control's widget: one ListModel and one shared QItemSelectionModel feed two
 * views in a stacked layout, and only the view for view_ is shown. Mouse, key, edit and selection
 * events become notifications through send(). Each row's `told` field holds the state last
 * reported, and tellChanges compares state(row) with it, so a change is reported only once. While
 * rows are dropped, sorted, reordered or the source is swapped, silent_ holds reports back, and
 * `told` is patched afterwards so later comparisons start from what is really shown.
 */
#include "listctrlwidget.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStackedLayout>
#include <QToolTip>

#include <algorithm>

#include <kelnui/dialog.h>

#include "dialogwindow.h"

namespace ui {

namespace {

// What a label leaves free of its icon cell, so neighbouring labels never touch.
constexpr int kIconCellMargin = 8;

// The rows of an owner-data list without a row source: each cell asked of
// the owner with LVN_GETDISPINFO, as many rows as the program said. Item
// data are not asked for (an owner-data row has none of its own).
class AskedRows : public ListRowSource {
 public:
  // The list is not owned here; the widget owns this object through asked_.
  explicit AskedRows(ControlWidget* list) : list_(list) {}
  // The row count the owner last gave through setCount, rowsInserted or rowsRemoved. RowCount
  // returns it as it stands.
  int count = 0;

  int RowCount() const override { return count; }
  std::string Text(int row, int column) const override {
    // An owner that fills in no text gives an empty cell.
    NotifyInfo n = ask(row, column, LVIF_TEXT);
    return n.text.value_or(std::string());
  }
  int Image(int row, int column) const override { return ask(row, column, LVIF_IMAGE).image; }
  // Passes the painted range, first and last inclusive, to the owner as LVN_ODCACHEHINT.
  void CacheHint(int first, int last) override {
    NotifyInfo n;
    n.code = LVN_ODCACHEHINT;
    n.item = first;
    n.itemTo = last;
    list_->send(n);
  }

 private:
  // The owner's handler answers inside the NotifyInfo, so the fields are read back from n after
  // send returns.
  NotifyInfo ask(int row, int column, UINT mask) const {
    NotifyInfo n;
    n.code = LVN_GETDISPINFO;
    n.item = row;
    n.subItem = column;
    n.mask = mask;
    list_->send(n);
    return n;
  }
  ControlWidget* list_;
};

// The rows the owner answers for; null while a program's source shows.
AskedRows* askedRows(const ListModel* model) {
  // dynamic_cast yields null both for a program's source and for no source at all.
  return dynamic_cast<AskedRows*>(model->source());
}

// setModel gives each view a selection model of its own. Swapping in the shared one and deleting
// the view's own keeps both views on a single selection and focus, so a view switch loses neither.
// The own != sel test keeps the shared model from being deleted when a view already holds it.
QAbstractItemView* configured(QAbstractItemView* v, ListModel* model, QItemSelectionModel* sel,
                              ItemDelegate* delegate) {
  v->setModel(model);
  QItemSelectionModel* own = v->selectionModel();
  v->setSelectionModel(sel);
  if (own != sel)
    delete own;
  v->setItemDelegate(delegate);
  v->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Context menus come from notifyMouse and keyPress instead, after the owner has had its say.
  v->setContextMenuPolicy(Qt::PreventContextMenu);
  v->setFocusPolicy(Qt::StrongFocus);
  // Qt's own drag is off; beforeViewportEvent reports drags to the owner as LVN_BEGINDRAG or
  // LVN_BEGINRDRAG.
  v->setDragEnabled(false);
  return v;
}

}  // namespace

// The model and selection must exist before the views are configured on them. ownerData() reads
// style_, which the initializer has already set.
ListControlWidget::ListControlWidget(QWidget* parent, Style style)
    : ItemControl(parent), style_(style) {
  model_ = new ListModel(this);
  selection_ = new QItemSelectionModel(model_, this);
  reportDelegate_ = new ItemDelegate(this);
  iconsDelegate_ = new ItemDelegate(this);
  report_ = new ReportView(this, this);
  icons_ = new IconsView(this, this);
  configured(report_, model_, selection_, reportDelegate_);
  configured(icons_, model_, selection_, iconsDelegate_);
  report_->setRootIsDecorated(false);
  report_->setItemsExpandable(false);
  report_->setUniformRowHeights(true);
  report_->setAllColumnsShowFocus(true);
  report_->header()->setStretchLastSection(false);
  report_->header()->setSectionsMovable(false);
  icons_->setMovement(QListView::Static);
  icons_->setResizeMode(QListView::Adjust);
  icons_->setWrapping(true);
  stack_ = new QStackedLayout(this);
  stack_->setContentsMargins(0, 0, 0, 0);
  stack_->addWidget(report_);
  stack_->addWidget(icons_);
  setFocusPolicy(Qt::StrongFocus);

  // Each delegate routes a committed editor's text to commitEdit.
  for (ItemDelegate* d : {reportDelegate_, iconsDelegate_})
    serveEditors(d, [this](const QModelIndex& i, const QString& t) { commitEdit(i, t); });
  if (ownerData()) {
    asked_ = std::make_unique<AskedRows>(this);
    model_->setSource(asked_.get());
  }
  // The model calls this when a row's state image changes, for example a check box toggled by the
  // user, so the change is reported as LVN_ITEMCHANGED.
  model_->onStateImage = [this](int row, UINT, UINT) {
    if (!silent_)
      tellChanges({row});
  };
  // Every row in the deselected and selected blocks is compared, along with the focused row.
  // tellChanges sorts and dedups, so overlaps cost nothing. A row of -1 (no focus) is skipped
  // because model_->row gives null for it.
  connect(selection_, &QItemSelectionModel::selectionChanged, this,
          [this](const QItemSelection& on, const QItemSelection& off) {
            if (silent_)
              return;
            std::vector<int> rows;
            for (const QItemSelection* s : {&off, &on})
              for (const QItemSelectionRange& r : *s)
                for (int row = r.top(); row <= r.bottom(); ++row)
                  rows.push_back(row);
            rows.push_back(selection_->currentIndex().row());
            tellChanges(std::move(rows));
          });
  connect(selection_, &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& now, const QModelIndex& before) {
            if (!silent_)
              tellChanges({before.row(), now.row()});
          });
  connect(model_, &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex&, int a, int b) {
            // New rows start as told, in the states they come with: the
            // model's own, and the selection when they went in inside a
            // selected block (all of them alike).
            const UINT selected = state(a) & LVIS_SELECTED;
            // `selected` is in the loop condition, so nothing is touched when the first new row is
            // not selected. Otherwise every inserted row is marked told-as-selected, as Qt extends
            // the selection block over them.
            for (int r = a; selected && r <= b; ++r)
              model_->row(r)->told |= selected;
          });
  // Only reports the click; any sorting is up to the owner.
  connect(report_->header(), &QHeaderView::sectionClicked, this, [this](int col) {
    NotifyInfo n;
    n.code = LVN_COLUMNCLICK;
    n.subItem = col;
    send(n);
  });
  // applyStyle comes last because setView needs the model, views, delegates and stack in place.
  applyStyle();
}

ListControlWidget::~ListControlWidget() {
  // Qt deletes the parts after this: nothing they do on their way out may
  // reach back into a control half gone.
  report_->forgetHost();
  icons_->forgetHost();
  for (ItemDelegate* d : {reportDelegate_, iconsDelegate_}) {
    // An editor closing during teardown must not reach commitEdit or build a new editor.
    d->makeEditor = nullptr;
    d->onCommit = nullptr;
  }
  model_->onStateImage = nullptr;
  // Qt would drop these connections only in the QObject destructor, which runs after the children
  // have started going.
  disconnect(selection_, nullptr, this, nullptr);
  disconnect(model_, nullptr, this, nullptr);
  disconnect(report_->header(), nullptr, this, nullptr);
  // The views go after this; they must not ask a source gone before them.
  if (model_->ownerData())
    model_->setSource(nullptr);
}

QAbstractItemView* ListControlWidget::current() const {
  // Every view except details shares the one list view.
  if (view_ == LV_VIEW_DETAILS)
    return report_;
  return icons_;
}

QWidget* ListControlWidget::viewport() const {
  return current()->viewport();
}

// The view comes from the type bits in a fixed order of precedence: icon, then small icon, then
// list. If none of them is set, the view is details.
void ListControlWidget::applyStyle() {
  const bool single = style_ & LVS_SINGLESEL;
  const bool edit = style_ & LVS_EDITLABELS;
  for (QAbstractItemView* v :
       {static_cast<QAbstractItemView*>(report_), static_cast<QAbstractItemView*>(icons_)}) {
    v->setSelectionMode(single ? QAbstractItemView::SingleSelection
                               : QAbstractItemView::ExtendedSelection);
    v->setEditTriggers(
        edit ? (QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked)
             : QAbstractItemView::NoEditTriggers);
  }
  model_->setEditable(edit);
  report_->setHeaderHidden(style_ & LVS_NOCOLUMNHEADER);
  report_->header()->setSectionsClickable(!(style_ & LVS_NOSORTHEADER));
  int view = LV_VIEW_DETAILS;
  if (style_ & LVS_ICON)
    view = LV_VIEW_ICON;
  else if (style_ & LVS_SMALLICON)
    view = LV_VIEW_SMALLICON;
  else if (style_ & LVS_LIST)
    view = LV_VIEW_LIST;
  setView(view);
}

void ListControlWidget::setStyle(Style style) {
  // Owner data is what the list was made with.
  style_ = (style & ~LVS_OWNERDATA) | (style_ & LVS_OWNERDATA);
  applyStyle();
}

void ListControlWidget::setView(int view) {
  // An unknown view is ignored and nothing changes.
  if (view < LV_VIEW_ICON || view > LV_VIEW_LIST)
    return;
  QAbstractItemView* before = current();
  const bool hadFocus = before->hasFocus();
  view_ = view;
  // The type bits are rewritten so that style() reports the view now shown.
  style_ &= ~LVS_TYPEMASK;
  style_ |= view == LV_VIEW_ICON        ? LVS_ICON
            : view == LV_VIEW_SMALLICON ? LVS_SMALLICON
            : view == LV_VIEW_LIST      ? LVS_LIST
                                        : LVS_REPORT;
  model_->setIconView(view == LV_VIEW_ICON);
  // Without an image list, small icons default to 16×16 and large ones to 32×32.
  const QSize small = model_->images(LVSIL_SMALL).IsValid()
                          ? model_->images(LVSIL_SMALL).GetImageSize()
                          : QSize(16, 16);
  const QSize large = model_->images(LVSIL_NORMAL).IsValid()
                          ? model_->images(LVSIL_NORMAL).GetImageSize()
                          : QSize(32, 32);
  report_->setIconSize(small);
  switch (view) {
    case LV_VIEW_ICON:
      icons_->setViewMode(QListView::IconMode);
      icons_->setFlow(QListView::LeftToRight);
      icons_->setIconSize(large);
      icons_->setWordWrap(true);
      // Labels wrap at about ten characters, as icon views elsewhere do,
      // or inside the cell the owner gave.
      iconsDelegate_->labelWidth =
          iconSpacing_.isValid()
              ? iconSpacing_.width() - kIconCellMargin
              : std::max(large.width() + 8, icons_->fontMetrics().averageCharWidth() * 10);
      // An invalid spacing clears the grid, so QListView lays the items out by their own sizes.
      icons_->setGridSize(iconSpacing_);
      break;
    case LV_VIEW_SMALLICON:
      icons_->setViewMode(QListView::ListMode);
      icons_->setFlow(QListView::LeftToRight);
      icons_->setIconSize(small);
      break;
    case LV_VIEW_LIST:
      icons_->setViewMode(QListView::ListMode);
      icons_->setFlow(QListView::TopToBottom);
      icons_->setIconSize(small);
      break;
    default:
      break;
  }
  // QListView::setViewMode resets the movement, flow and wrapping. The flow is set after it in
  // each case, and these two lines put back what every mode here needs.
  icons_->setMovement(QListView::Static);
  icons_->setWrapping(true);
  stack_->setCurrentWidget(current());
  setFocusProxy(current());
  // Focus moves to the newly shown view only if the old view had it.
  if (hadFocus && before != current())
    current()->setFocus(Qt::OtherFocusReason);
  // Keeps the focused row visible in the new layout.
  if (selection_->currentIndex().isValid())
    current()->scrollTo(selection_->currentIndex());
}

void ListControlWidget::setIconSpacing(QSize spacing) {
  iconSpacing_ = spacing;
  // In other views the spacing is only stored, and takes effect the next time the icon view is
  // chosen.
  if (view_ == LV_VIEW_ICON)
    setView(LV_VIEW_ICON);
}

void ListControlWidget::setExStyle(UINT ex) {
  exStyle_ = ex;
  reportDelegate_->gridLines = ex & LVS_EX_GRIDLINES;
  {
    const bool was = silent_;
    // The model's onStateImage reports are muted while the check boxes are turned on or off.
    silent_ = true;
    model_->setCheckBoxes(ex & LVS_EX_CHECKBOXES);
    silent_ = was;
  }
  // Check boxes coming or going change every row's state image untold.
  for (int r = 0; r < model_->count(); ++r) {
    ListModel::Row* row = model_->row(r);
    // Only the state-image bits of `told` are set to the row's new image. Later toggles are then
    // measured from it, and other told bits stay.
    row->told = (row->told & ~LVIS_STATEIMAGEMASK) | (row->state & LVIS_STATEIMAGEMASK);
  }
  current()->viewport()->update();
}

int ListControlWidget::insertItem(int row, const QString& text, int image) {
  // Rows of an owner-data list come from its source, so -1 is returned.
  if (ownerData())
    return -1;
  const int at = model_->insertItem(row, text, image);
  // Example: with the mark on row 3, an insert at 2 moves the mark to 4. An insert at 5 leaves it
  // on 3.
  if (mark_ >= at)
    ++mark_;
  return at;
}

bool ListControlWidget::removeItem(int row) {
  // A row the model does not have, including -1, is refused.
  if (ownerData() || !model_->row(row))
    return false;
  dropRowsQuietly(row, 1);
  return true;
}

void ListControlWidget::dropRowsQuietly(int first, int count) {
  silent_ = true;
  {
    // The views hear that the rows went and lay their rows out again once,
    // when they next paint. They do not hear how the removal moved the
    // focus and the selection: each view answers such a move at once, by
    // laying out every row to find the moved row's place, so deleting a
    // long list's rows one by one from the focused top would cost the
    // square of its rows. The paint after the removal shows both anyway,
    // and the list stays scrolled where it was, as a list control does.
    const QSignalBlocker unheard(selection_);
    (void)model_->dropRows(first, count);  // every caller checked the range
  }
  silent_ = false;
  // Example: dropping rows 2–4 (first 2, count 3) moves a mark on 6 to 3, clears a mark on 3 to
  // -1, and leaves a mark on 1 alone.
  if (mark_ >= first + count)
    mark_ -= count;
  else if (mark_ >= first)
    mark_ = -1;
  // The focus of a row that went passes to a neighbour without a word.
  const int focus = selection_->currentIndex().row();
  if (ListModel::Row* r = model_->row(focus))
    r->told = state(focus);
}

void ListControlWidget::removeAll() {
  silent_ = true;
  // The owner's count is zeroed before clearing, so the source and the model agree on an empty
  // list.
  if (AskedRows* asked = askedRows(model_))
    asked->count = 0;
  model_->clear();
  silent_ = false;
  mark_ = -1;
}

bool ListControlWidget::sortBy(const std::function<int(LPARAM, LPARAM)>& compare) {
  // Each row's told state moves with the row, as do selection and focus.
  silent_ = true;
  // The sort's moves of selection and focus are not reported; the result is the model's.
  const bool sorted = model_->sortBy(compare);
  silent_ = false;
  return sorted;
}

// ---------------------------------------------------------------- owner data

ListRowSource* ListControlWidget::rowSource() const {
  // The AskedRows object is internal, so callers see null rather than it.
  return askedRows(model_) ? nullptr : model_->source();
}

bool ListControlWidget::setRowSource(ListRowSource* source) {
  if (!ownerData())
    return false;
  // A null source goes back to asking the owner, through a fresh AskedRows whose count starts at 0
  // until setCount.
  if (!source) {
    asked_ = std::make_unique<AskedRows>(this);
    source = asked_.get();
  }
  silent_ = true;
  model_->setSource(source);
  silent_ = false;
  // The old AskedRows is freed only after the model has switched, so the model never holds a freed
  // source.
  if (source != asked_.get())
    asked_.reset();
  mark_ = -1;
  // Forgetting the hinted range makes the next paint send CacheHint again.
  hintFirst_ = hintLast_ = -1;
  return true;
}

void ListControlWidget::setCount(int count, bool redrawAll) {
  if (!ownerData())
    return;
  // Only the asking source takes `count`. A program's source is read for its own count, and the
  // argument is ignored.
  if (AskedRows* asked = askedRows(model_))
    asked->count = std::max(0, count);
  count = std::max(0, model_->source()->RowCount());
  const int old = model_->count();
  // Example: going from 10 rows to 4 quietly drops rows 4–9 and redraws rows 0–3. Going from 4 to
  // 10 redraws rows 0–3 and then adds rows 4–9.
  if (count < old)
    dropRowsQuietly(count, old - count);
  if (redrawAll)
    model_->redraw(0, std::min(old, count) - 1);
  if (count > old)
    model_->addRows(old, count - old);
  hintFirst_ = hintLast_ = -1;
}

bool ListControlWidget::rowsInserted(int first, int count) {
  // `first` may equal the count, which appends at the end.
  if (!ownerData() || first < 0 || first > model_->count() || count < 0)
    return false;
  ListRowSource* source = model_->source();
  // The asking source's count is raised first, so the check below passes for it. A program's
  // source must already count the new rows.
  if (AskedRows* asked = askedRows(model_))
    asked->count += count;
  // Example: 10 rows, 3 inserted. A source reporting 13 gets rows added at `first`. A source
  // reporting 12 makes the list resync to 12 with a full redraw, and false is returned.
  if (source->RowCount() != model_->count() + count) {
    // The source tells another story: show what it has.
    setCount(source->RowCount(), true);
    return false;
  }
  model_->addRows(first, count);
  if (mark_ >= first)
    mark_ += count;
  hintFirst_ = hintLast_ = -1;
  return true;
}

bool ListControlWidget::rowsRemoved(int first, int count) {
  // The removed block must lie inside the current rows. A count of 0 passes, changes nothing and
  // returns true.
  if (!ownerData() || first < 0 || count < 0 || first + count > model_->count())
    return false;
  ListRowSource* source = model_->source();
  if (AskedRows* asked = askedRows(model_))
    asked->count -= count;
  if (source->RowCount() != model_->count() - count) {
    setCount(source->RowCount(), true);
    return false;
  }
  if (count > 0)
    dropRowsQuietly(first, count);
  hintFirst_ = hintLast_ = -1;
  return true;
}

bool ListControlWidget::rowsMoved(const std::vector<int>& order) {
  // Each entry is the old row shown at that position, so `order` must be a permutation of
  // 0..count−1. Example: with 3 rows, {2,0,1} is taken and {0,0,1} is refused. The selection mark
  // is not moved.
  if (!ownerData() || static_cast<int>(order.size()) != model_->count())
    return false;
  std::vector<bool> seen(order.size());
  for (int from : order) {
    if (from < 0 || from >= model_->count() || seen[static_cast<size_t>(from)])
      return false;
    seen[static_cast<size_t>(from)] = true;
  }
  silent_ = true;
  model_->reorderRows(order);
  silent_ = false;
  hintFirst_ = hintLast_ = -1;
  return true;
}

void ListControlWidget::hintCache(QAbstractItemView* view) {
  const int count = model_->count();
  // Called on every paint of a view.
  if (!model_->source() || count == 0)
    return;
  const QRect area = view->viewport()->rect();
  int first = view->indexAt(area.topLeft()).row();
  int last = view->indexAt(area.bottomRight()).row();
  if (view == report_)
    last = view->indexAt(QPoint(0, area.bottom())).row();
  first = first < 0 ? 0 : first;
  // Space above the rows counts from row 0, and space below them runs to the last row.
  last = last < 0 ? count - 1 : last;
  // Repainting the same rows sends no second hint.
  if (first == hintFirst_ && last == hintLast_)
    return;
  hintFirst_ = first;
  hintLast_ = last;
  model_->source()->CacheHint(first, last);
}

// ---------------------------------------------------------------- states

UINT ListControlWidget::state(int row) const {
  const ListModel::Row* it = model_->row(row);
  if (!it)
    return 0;
  UINT s = it->state;
  if (selection_->isSelected(model_->index(row, 0)))
    s |= LVIS_SELECTED;
  const QModelIndex cur = selection_->currentIndex();
  if (cur.isValid() && cur.row() == row)
    s |= LVIS_FOCUSED;
  return s;
}

void ListControlWidget::setState(int row, UINT state, UINT mask) {
  // Row -1 applies the change to every row in turn.
  if (row == -1) {
    for (int r = 0; r < model_->count(); ++r)
      setState(r, state, mask);
    return;
  }
  ListModel::Row* it = model_->row(row);
  if (!it)
    return;
  const QModelIndex index = model_->index(row, 0);
  // With single selection, selecting a row clears every other row. Deselecting touches only this
  // row.
  if (mask & LVIS_SELECTED) {
    if (state & LVIS_SELECTED) {
      const bool single = style_ & LVS_SINGLESEL;
      selection_->select(
          index, (single ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Select) |
                     QItemSelectionModel::Rows);
    } else {
      selection_->select(index, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    }
  }
  if (mask & LVIS_FOCUSED) {
    if (state & LVIS_FOCUSED)
      selection_->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    else if (selection_->currentIndex().row() == row)
      selection_->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  }
  // Only these bits live in the row. Selection and focus changes are reported through the
  // selection model's signals. Example: mask LVIS_SELECTED|LVIS_CUT with state LVIS_CUT deselects
  // the row and marks it cut.
  const UINT own = mask & (LVIS_CUT | LVIS_DROPHILITED | LVIS_STATEIMAGEMASK);
  if (own && (it->state & own) != (state & own)) {
    it->state = (it->state & ~own) | (state & own);
    model_->touch(row);
    tellChanges({row});
  }
}

void ListControlWidget::tellChanges(std::vector<int> rows) {
  // Sorting and deduplication let callers pass overlapping rows and -1.
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  struct Change {
    int row;
    UINT before, after;
  };
  std::vector<Change> losing, gaining;
  for (int row : rows) {
    ListModel::Row* r = model_->row(row);
    if (!r)
      continue;
    const UINT before = r->told;
    const UINT after = state(row);
    if (before == after)
      continue;
    // `told` is updated before any send, so a handler that causes another report does not see the
    // same change again.
    r->told = after;
    ((before & ~after) ? losing : gaining).push_back({row, before, after});
  }
  // A change that drops any bit, even while gaining others, goes before every pure gain, each
  // group in row order. Example: focus and selection moving from row 5 to row 3 report row 5
  // first.
  losing.insert(losing.end(), gaining.begin(), gaining.end());
  for (const Change& c : losing) {
    NotifyInfo n;
    n.code = LVN_ITEMCHANGED;
    n.item = c.row;
    n.subItem = 0;
    n.oldState = c.before;
    n.newState = c.after;
    n.lParam = model_->rowParam(c.row);
    send(n);
  }
}

int ListControlWidget::nextItem(int after, UINT flags) const {
  // `after` of -1, or below, starts the search at row 0.
  const int next = std::max(0, after + 1);
  if (next >= model_->count())
    return -1;
  if (flags & LVNI_FOCUSED) {
    const int focus = selection_->currentIndex().row();
    // With no focus, the row is -1, which is below `next`, so -1 is returned. Adding LVNI_SELECTED
    // also requires the focused row to be selected.
    if (focus < next || ((flags & LVNI_SELECTED) && !(state(focus) & LVIS_SELECTED)))
      return -1;
    return focus;
  }
  if (!(flags & LVNI_SELECTED))
    return next;
  // The first selected row from `next` on, from the selection's blocks (a
  // row is selected through its first column).
  int best = -1;
  // Example: with blocks 2–4 and 7–9 and after = 3, `next` is 4 and the blocks offer 4 and 7, so 4
  // is returned. With after = 4, the block 2–4 ends before 5, so 7 is returned.
  for (const QItemSelectionRange& r : selection_->selection()) {
    if (r.left() != 0 || r.bottom() < next)
      continue;
    const int candidate = std::max(r.top(), next);
    if (best < 0 || candidate < best)
      best = candidate;
  }
  return best;
}

int ListControlWidget::selectedCount() const {
  // Blocks never share a row's first column.
  int n = 0;
  for (const QItemSelectionRange& r : selection_->selection())
    if (r.left() == 0)
      n += r.height();
  return n;
}

QRect ListControlWidget::cellRect(int row, int col) const {
  if (!model_->row(row))
    return {};
  // Icon views have one cell per row, so the column is ignored.
  if (view_ != LV_VIEW_DETAILS)
    return icons_->visualRect(model_->index(row, 0));
  return report_->visualRect(model_->index(row, col));
}

int ListControlWidget::rowAt(QPoint p) const {
  const QModelIndex i = current()->indexAt(p);
  // Empty space gives -1.
  return i.isValid() ? i.row() : -1;
}

// ---------------------------------------------------------------- editing

bool ListControlWidget::editLabel(int row) {
  if (!model_->row(row))
    return false;
  const QModelIndex index = model_->index(row, 0);
  current()->setFocus(Qt::OtherFocusReason);
  current()->scrollTo(index);
  // NoUpdate makes the row current without changing the selection.
  selection_->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
  auto* v = current();
  // The edit runs in whichever view is shown, and its result is returned.
  if (v == report_)
    return report_->startEdit(index);
  return icons_->startEdit(index);
}

bool ListControlWidget::beginEdit(const QModelIndex& index) {
  // Without LVS_EDITLABELS, no editor is made and the owner is not told.
  if (!(style_ & LVS_EDITLABELS))
    return false;
  QLineEdit* e = prepareEditor(viewport(), index.data(Qt::EditRole).toString());
  NotifyInfo n;
  n.code = LVN_BEGINLABELEDIT;
  n.item = index.row();
  n.subItem = 0;
  n.lParam = model_->rowParam(index.row());
  n.text = e->text().toStdString();
  send(n);
  // The owner's answer to LVN_BEGINLABELEDIT is passed to keepEditor along with the editor, and
  // keepEditor's answer is the result.
  return keepEditor(e, n.result != 0);
}

void ListControlWidget::commitEdit(const QModelIndex& index, const QString& text) {
  if (!model_->row(index.row()))
    return;
  NotifyInfo n;
  n.code = LVN_ENDLABELEDIT;
  n.item = index.row();
  n.subItem = 0;
  n.lParam = model_->rowParam(index.row());
  n.text = text.toStdString();
  // A QPersistentModelIndex follows its row if the handler moves rows, and becomes invalid if the
  // row goes.
  const QPersistentModelIndex row = index;
  send(n);
  // The handler may have rebuilt the rows; a refused label keeps the old
  // text. An owner-data row shows what its source has now.
  if (n.result != 0 && row.isValid()) {
    if (ListModel::Cell* still = model_->cell(row.row(), 0))
      still->text = text;
    model_->touch(row.row(), 0);
  }
}

void ListControlWidget::editCancelled(const QModelIndex& index) {
  NotifyInfo n;
  n.code = LVN_ENDLABELEDIT;
  n.item = index.row();
  n.subItem = 0;
  n.lParam = model_->rowParam(index.row());
  // No text is set, so the owner can tell a cancel from a committed label.
  send(n);
}

// ---------------------------------------------------------------- user input

void ListControlWidget::notifyMouse(int code, QAbstractItemView* view, QPoint pos) {
  const QModelIndex at = view->indexAt(pos);
  NotifyInfo n;
  n.code = code;
  // Empty space reports item and column -1. Icon views always report column 0.
  n.item = at.isValid() ? at.row() : -1;
  n.subItem = at.isValid() ? (view == report_ ? at.column() : 0) : -1;
  n.point = pos;
  n.lParam = model_->rowParam(n.item);
  send(n);
  // The default context menu opens only if the owner's handler returned 0.
  if (code == NM_RCLICK && n.result == 0)
    contextMenu(view->viewport()->mapToGlobal(pos));
  if (code == NM_DBLCLK && at.isValid()) {
    // A copy of the click, with the handler's answer cleared so it does not carry over into the
    // activation.
    NotifyInfo a = n;
    a.code = LVN_ITEMACTIVATE;
    a.result = 0;
    a.handled = false;
    send(a);
  }
}

bool ListControlWidget::beforeViewportEvent(QAbstractItemView* view, QEvent* e) {
  switch (e->type()) {
    case QEvent::MouseButtonPress: {
      auto* m = static_cast<QMouseEvent*>(e);
      pressRow_ = view->indexAt(m->position().toPoint()).row();
      // Returning false lets Qt still handle the press, for example selecting the row.
      pressed(m, pressRow_ >= 0);
      return false;
    }
    case QEvent::MouseMove: {
      const Drag drag = moved(static_cast<QMouseEvent*>(e), true);
      // The drag notification carries the row and position of the press, not the current move.
      if (drag == Drag::Begins) {
        NotifyInfo n;
        n.code = pressButton() == Qt::RightButton ? LVN_BEGINRDRAG : LVN_BEGINDRAG;
        n.item = pressRow_;
        n.subItem = 0;
        n.point = pressPos();
        n.lParam = model_->rowParam(pressRow_);
        send(n);
      }
      // The moves of a drag are the owner's, not a selection by dragging.
      return drag != Drag::None;
    }
    case QEvent::ToolTip:
      // tipAt always handles the event, so Qt's own tooltip never shows.
      return tipAt(view, e);
    case QEvent::Paint:
      // The hint goes out before painting, so the source can prepare the rows the paint will ask
      // for.
      hintCache(view);
      return false;
    default:
      return false;
  }
}

void ListControlWidget::afterViewportEvent(QAbstractItemView* view, QEvent* e) {
  const bool release = e->type() == QEvent::MouseButtonRelease;
  const bool dbl = e->type() == QEvent::MouseButtonDblClick;
  if (!release && !dbl)
    return;
  auto* m = static_cast<QMouseEvent*>(e);
  // A release that ended a drag sends no click.
  if (release && released())
    return;  // the end of a drag is no click
  const QPoint pos = m->position().toPoint();
  // Other buttons send nothing.
  if (m->button() == Qt::LeftButton)
    notifyMouse(dbl ? NM_DBLCLK : NM_CLICK, view, pos);
  else if (m->button() == Qt::RightButton)
    notifyMouse(dbl ? NM_RDBLCLK : NM_RCLICK, view, pos);
}

bool ListControlWidget::keyPress(QAbstractItemView*, QKeyEvent* e) {
  if (isContextMenuKey(e->key(), e->modifiers())) {
    e->accept();
    // (-1, -1) asks for the menu at a position chosen for the keyboard, not at the mouse.
    contextMenu(QPoint(-1, -1));
    return true;
  }
  NotifyInfo k;
  k.code = LVN_KEYDOWN;
  k.key = e->key();
  // Every other key is reported as LVN_KEYDOWN before any handling.
  send(k);
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  // In a dialog, Enter belongs to the dialog's default button.
  if (enter && !dynamic_cast<Dialog*>(owner())) {
    NotifyInfo r;
    r.code = NM_RETURN;
    send(r);
    const int row = selection_->currentIndex().row();
    if (row >= 0) {
      NotifyInfo a;
      a.code = LVN_ITEMACTIVATE;
      a.item = row;
      a.subItem = 0;
      a.lParam = model_->rowParam(row);
      send(a);
    }
    // Outside a dialog, Enter is consumed after NM_RETURN, with an activation for the focused row
    // if there is one. Other keys return false and go on to the view.
    return true;
  }
  return false;
}

bool ListControlWidget::tipAt(QAbstractItemView* view, QEvent* e) {
  auto* help = static_cast<QHelpEvent*>(e);
  const QModelIndex at = view->indexAt(help->pos());
  if (!at.isValid()) {
    // Over empty space, an empty tip is shown and the event counts as handled.
    showTip(view, help, at, QString());
    return true;
  }
  const QString text = at.data(Qt::DisplayRole).toString();
  const bool cut = textIsCut(view, at, view->visualRect(at).right());
  QString tip;
  if (exStyle_ & LVS_EX_INFOTIP) {
    NotifyInfo n;
    n.code = LVN_GETINFOTIP;
    n.item = at.row();
    n.subItem = view == report_ ? at.column() : 0;
    n.lParam = model_->rowParam(at.row());
    // The owner gets the full label only when it is cut off, and otherwise an empty string.
    // Whatever text it leaves becomes the tip.
    n.text = cut ? text.toStdString() : std::string();
    send(n);
    if (n.text)
      tip = QString::fromStdString(*n.text);
  }
  // A label tip is used only when no info tip came back and the label is cut off.
  if (tip.isEmpty() && (exStyle_ & LVS_EX_LABELTIP) && cut)
    tip = text;
  showTip(view, help, at, tip);
  return true;
}

}  // namespace ui
