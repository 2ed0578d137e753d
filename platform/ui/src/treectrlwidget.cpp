/*
 * Joins a TreeModel, a TreeSelectionModel and a ReportView into one control, and turns what the
 * user does into notifications for the owner. A change of selection first goes through the
 * selection model's allow hook, which asks TVN_SELCHANGING; currentChanged then reports
 * TVN_SELCHANGED, and silent_ mutes both while nodes are being removed. The view has already
 * changed when a user expand or collapse arrives, so a refusal undoes it; programExpand_ makes the
 * view's signals from program-made changes be ignored. Edits, clicks, drags, keys and tips each
 * become their TVN_ or NM_ notification, and the column width is refit once per turn of the event
 * loop.
 */
#include "treectrlwidget.h"

#include <kelnui/dialog.h>

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

#include "dialogwindow.h"

namespace ui {

// ---------------------------------------------------------------- selection model

void TreeSelectionModel::setCurrentIndex(const QModelIndex& index,
                                         QItemSelectionModel::SelectionFlags) {
  // Only a real change of the current item is asked. Setting the same index again skips allow and
  // only restores the one-item selection. The flags are ignored: NoUpdate leaves the selection to
  // keepCurrentSelected.
  if (index != currentIndex()) {
    // A refusal returns before anything moves, so the view keeps its current item. A missing allow
    // hook lets every change through.
    if (allow && !allow(index))
      return;
    QItemSelectionModel::setCurrentIndex(index, QItemSelectionModel::NoUpdate);
  }
  keepCurrentSelected();
}

// Selection requests from the view are never followed as given; the selection is forced back to
// exactly the current item.
void TreeSelectionModel::select(const QModelIndex&, QItemSelectionModel::SelectionFlags) {
  keepCurrentSelected();
}

void TreeSelectionModel::select(const QItemSelection&, QItemSelectionModel::SelectionFlags) {
  keepCurrentSelected();
}

// The rule kept here: the selection is the current index alone, or empty when there is no current
// index. The early return skips a redundant select when that already holds.
void TreeSelectionModel::keepCurrentSelected() {
  const QModelIndex cur = currentIndex();
  const QModelIndexList now = selectedIndexes();
  if (cur.isValid() ? (now.size() == 1 && now.front() == cur) : now.isEmpty())
    return;
  // The base class is named on purpose: an unqualified select would reach the overrides above and
  // recurse back into this method.
  QItemSelectionModel::select(cur.isValid() ? QItemSelection(cur, cur) : QItemSelection(),
                              QItemSelectionModel::ClearAndSelect);
}

// ---------------------------------------------------------------- control

TreeControlWidget::TreeControlWidget(QWidget* parent, Style style)
    : ItemControl(parent), style_(style) {
  model_ = new TreeModel(this);
  selection_ = new TreeSelectionModel(model_, this);
  delegate_ = new ItemDelegate(this);
  view_ = new ReportView(this, this);
  view_->setModel(model_);
  // setModel gave the view a selection model of its own. It is swapped for selection_ and deleted
  // by hand, because setSelectionModel does not delete the old one.
  QItemSelectionModel* own = view_->selectionModel();
  view_->setSelectionModel(selection_);
  delete own;
  view_->setItemDelegate(delegate_);
  view_->setHeaderHidden(true);
  view_->setUniformRowHeights(true);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->setContextMenuPolicy(Qt::PreventContextMenu);
  view_->setDragEnabled(false);
  view_->header()->setStretchLastSection(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
  setFocusProxy(view_);
  setFocusPolicy(Qt::StrongFocus);

  selection_->allow = [this](const QModelIndex& to) { return allowSelection(to); };
  // Sends TVN_GETDISPINFO asking only for TVIF_CHILDREN. Only a cChildren above 0 counts as yes,
  // so 0 or a negative answer means no button.
  model_->askChildren = [this](TreeItem* node) {
    NotifyInfo n = about(TVN_GETDISPINFO, node);
    n.mask = TVIF_CHILDREN;
    send(n);
    return n.cChildren > 0;
  };
  // setSelected runs before the silent_ check, so the selected image follows the current item even
  // during removals. The notice carries the old and new nodes and action_ (mouse, keyboard or
  // unknown).
  connect(selection_, &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& now, const QModelIndex& before) {
            TreeItem* n = now.isValid() ? model_->node(now) : nullptr;
            model_->setSelected(n);
            if (silent_)
              return;
            NotifyInfo info = about(TVN_SELCHANGED, n);
            info.hOldItem = before.isValid() ? model_->node(before) : nullptr;
            info.action = action_;
            send(info);
          });
  connect(view_, &QTreeView::expanded, this,
          [this](const QModelIndex& i) { userExpanded(i, true); });
  connect(view_, &QTreeView::collapsed, this,
          [this](const QModelIndex& i) { userExpanded(i, false); });
  serveEditors(delegate_, [this](const QModelIndex& i, const QString& t) { commitEdit(i, t); });
  // Read before fitLabels raises the header's minimum, so that later fits can fall back to the
  // header's own value.
  leastSection_ = view_->header()->minimumSectionSize();
  // What changes the labels shown or their places changes the width.
  connect(model_, &QAbstractItemModel::rowsInserted, this, [this] { fitLabelsLater(); });
  connect(model_, &QAbstractItemModel::rowsRemoved, this, [this] { fitLabelsLater(); });
  connect(model_, &QAbstractItemModel::dataChanged, this, [this] { fitLabelsLater(); });
  connect(model_, &QAbstractItemModel::layoutChanged, this, [this] { fitLabelsLater(); });
  connect(model_, &QAbstractItemModel::modelReset, this, [this] { fitLabelsLater(); });
  // Expanding and collapsing change which labels are on screen, so they count as width changes
  // too.
  connect(view_, &QTreeView::expanded, this, [this] { fitLabelsLater(); });
  connect(view_, &QTreeView::collapsed, this, [this] { fitLabelsLater(); });
  setStyle(style);
}

// Coalesces: however many signals arrive in one turn (say 500 rowsInserted from a bulk fill), only
// one queued fitLabels runs. fitLabels clears the flag again.
void TreeControlWidget::fitLabelsLater() {
  if (fitPending_)
    return;
  fitPending_ = true;
  QMetaObject::invokeMethod(
      this, [this] { fitLabels(); }, Qt::QueuedConnection);
}

void TreeControlWidget::fitLabels() {
  fitPending_ = false;
  // The last (only) column stretches over the control's width; its least
  // width is what the labels need.
  QHeaderView* header = view_->header();
  // Example: labels needing 340 pixels with a least width of 20 give 340; an empty tree falls back
  // to 20. When nothing changed, the scroll bars are not refit.
  const int needed = std::max(view_->contentsWidth(0), leastSection_);
  if (header->minimumSectionSize() == needed)
    return;
  header->setMinimumSectionSize(needed);
  view_->fitScrollBars();
}

TreeControlWidget::~TreeControlWidget() {
  // As the list's: nothing the parts do on their way out reaches back.
  view_->forgetHost();
  selection_->allow = nullptr;
  model_->askChildren = nullptr;
  delegate_->makeEditor = nullptr;
  delegate_->onCommit = nullptr;
  disconnect(selection_, nullptr, this, nullptr);
  disconnect(view_, nullptr, this, nullptr);
}

// Fills the fields every notice shares. A null node gives hItem null and lParam 0.
NotifyInfo TreeControlWidget::about(int code, TreeItem* node) const {
  NotifyInfo n;
  n.code = code;
  n.hItem = node;
  n.lParam = node ? node->data : 0;
  return n;
}

void TreeControlWidget::setStyle(Style style) {
  style_ = style;
  view_->setRootIsDecorated(style & TVS_LINESATROOT);
  const bool edit = style & TVS_EDITLABELS;
  model_->setEditable(edit);
  // With editing, F2-style edit keys and a click on the item already selected open the editor;
  // without editing, nothing does.
  view_->setEditTriggers(
      edit ? (QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked)
           : QAbstractItemView::NoEditTriggers);
  model_->setCheckBoxes(style & TVS_CHECKBOXES);
}

TreeItem* TreeControlWidget::selected() const {
  const QModelIndex cur = selection_->currentIndex();
  return cur.isValid() ? model_->node(cur) : nullptr;
}

// silent_ lets every change through without asking. hOldItem is still the old item because the
// current index has not moved yet. Any nonzero answer from the owner vetoes the change.
bool TreeControlWidget::allowSelection(const QModelIndex& to) {
  if (silent_)
    return true;
  NotifyInfo n = about(TVN_SELCHANGING, to.isValid() ? model_->node(to) : nullptr);
  n.hOldItem = selected();
  n.action = action_;
  send(n);
  return n.result == 0;
}

// A non-null node from another tree is refused at once. action_ is reset so the notices report a
// change made by the program. The result is true only when the current item really ended up as
// node, so a veto in TVN_SELCHANGING yields false.
bool TreeControlWidget::select(TreeItem* node) {
  if (node && !model_->owns(node))
    return false;
  action_ = TVC_UNKNOWN;
  const QModelIndex index = model_->indexOf(node);
  if (node)
    view_->scrollTo(index);
  selection_->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  return selected() == node;
}

bool TreeControlWidget::askExpand(TreeItem* node, UINT action) {
  NotifyInfo n = about(TVN_ITEMEXPANDING, node);
  n.action = static_cast<int>(action);
  send(n);
  // The owner may delete the node while handling the notice, so ownership is checked again after
  // send.
  return n.result == 0 && model_->owns(node);
}

void TreeControlWidget::userExpanded(const QModelIndex& index, bool expanding) {
  // Ignores signals caused by the program's own expand or collapse calls, and any during silent
  // removal.
  if (programExpand_ || silent_)
    return;
  TreeItem* node = model_->node(index);
  const UINT action = expanding ? TVE_EXPAND : TVE_COLLAPSE;
  // The view has already changed when this runs. A refusal reverses it under programExpand_ so the
  // reversal does not come back here, but only if the node still exists.
  if (!askExpand(node, action)) {
    // Refused: the view shows the item as it was.
    if (model_->owns(node)) {
      programExpand_ = true;
      expanding ? view_->collapse(index) : view_->expand(index);
      programExpand_ = false;
    }
    return;
  }
  if (expanding) {
    node->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    // Expanding an item that still has no children but shows a button, for example one with
    // cChildren 1 whose owner added nothing, drops the button for good.
    if (node->children.empty() && model_->showsButton(node)) {
      // Nothing came of the promise: the button goes.
      node->button = TreeButton::Never;
      buttonChanged(node);
    }
  } else {
    node->state &= ~TVIS_EXPANDED;
  }
  NotifyInfo done = about(TVN_ITEMEXPANDED, node);
  done.action = static_cast<int>(action);
  send(done);
}

// Collapsing always succeeds and sends no notice. Codes other than TVE_EXPAND, TVE_COLLAPSE and
// TVE_TOGGLE return false.
bool TreeControlWidget::expand(TreeItem* node, UINT code) {
  if (!model_->owns(node))
    return false;
  if (code == TVE_TOGGLE)
    code = (node->state & TVIS_EXPANDED) ? TVE_COLLAPSE : TVE_EXPAND;
  const QModelIndex index = model_->indexOf(node);
  if (code == TVE_COLLAPSE) {
    programExpand_ = true;
    view_->collapse(index);
    programExpand_ = false;
    node->state &= ~TVIS_EXPANDED;
    return true;
  }
  if (code != TVE_EXPAND)
    return false;
  if (node->state & TVIS_EXPANDED)
    return true;
  // The first expanding is told, so children can be made on demand.
  const bool first = !(node->state & TVIS_EXPANDEDONCE);
  // Only the first expand (no TVIS_EXPANDEDONCE yet) asks and later sends TVN_ITEMEXPANDED; later
  // expands are silent. The children check comes after asking because the owner may add children
  // while handling the notice.
  if (first && !askExpand(node, TVE_EXPAND))
    return false;
  if (node->children.empty()) {
    // Example: a first expand of a node that promised children but still has none removes its
    // button and returns false. A node that was expanded before just returns false.
    if (first && model_->showsButton(node)) {
      node->button = TreeButton::Never;
      buttonChanged(node);
    }
    return false;
  }
  programExpand_ = true;
  view_->expand(index);
  programExpand_ = false;
  node->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
  if (first) {
    NotifyInfo done = about(TVN_ITEMEXPANDED, node);
    done.action = TVE_EXPAND;
    send(done);
  }
  return true;
}

void TreeControlWidget::setDropTarget(TreeItem* node) {
  // dropTarget() checks ownership, so a freed earlier target is never touched. A null or foreign
  // node clears the target.
  if (TreeItem* old = dropTarget()) {
    old->state &= ~TVIS_DROPHILITED;
    model_->touch(old);
  }
  drop_ = model_->owns(node) ? node : nullptr;
  if (drop_) {
    drop_->state |= TVIS_DROPHILITED;
    model_->touch(drop_);
  }
}

void TreeControlWidget::removeNode(TreeItem* node) {
  // Removal under silent_ moves the current item without any TVN_SELCHANGING or TVN_SELCHANGED;
  // the selected image is then resynced to whatever item is current now.
  silent_ = true;
  model_->remove(node);
  silent_ = false;
  model_->setSelected(selected());
}

void TreeControlWidget::buttonChanged(TreeItem* node) {
  // The view takes an item's button anew when the item changes.
  model_->touch(node);
}

void TreeControlWidget::removeAll() {
  silent_ = true;
  model_->clear();
  silent_ = false;
  // Every node is gone, so the drop pointer would point at freed memory.
  drop_ = nullptr;
}

// ---------------------------------------------------------------- editing

bool TreeControlWidget::editLabel(TreeItem* node) {
  if (!model_->owns(node))
    return false;
  const QModelIndex index = model_->indexOf(node);
  // Focus and scroll come first so the editor opens on a visible item in the focused view. The
  // result is whether the edit started.
  view_->setFocus(Qt::OtherFocusReason);
  view_->scrollTo(index);
  return view_->startEdit(index);
}

bool TreeControlWidget::beginEdit(const QModelIndex& index) {
  // Without TVS_EDITLABELS, no editor is made.
  if (!(style_ & TVS_EDITLABELS))
    return false;
  QLineEdit* e = prepareEditor(view_->viewport(), index.data(Qt::EditRole).toString());
  NotifyInfo n = about(TVN_BEGINLABELEDIT, model_->node(index));
  n.text = e->text().toStdString();
  send(n);
  // The owner sees the text about to be edited; whether it answered nonzero goes to keepEditor.
  return keepEditor(e, n.result != 0);
}

void TreeControlWidget::commitEdit(const QModelIndex& index, const QString& text) {
  TreeItem* node = model_->node(index);
  NotifyInfo n = about(TVN_ENDLABELEDIT, node);
  n.text = text.toStdString();
  send(n);
  // The new text is kept only when the owner answers nonzero and the node survived the notice; a
  // zero answer discards it.
  if (n.result != 0 && model_->owns(node)) {
    node->text = text;
    model_->touch(node);
  }
}

// Sent without setting text, which tells the owner the edit was cancelled rather than committed.
void TreeControlWidget::editCancelled(const QModelIndex& index) {
  NotifyInfo n = about(TVN_ENDLABELEDIT, model_->node(index));
  send(n);
}

// ---------------------------------------------------------------- user input

bool TreeControlWidget::beforeViewportEvent(QAbstractItemView* view, QEvent* e) {
  switch (e->type()) {
    case QEvent::MouseButtonPress: {
      auto* m = static_cast<QMouseEvent*>(e);
      // Any selection notice the view raises while handling this press reports TVC_BYMOUSE.
      // afterViewportEvent resets it once the view is done.
      action_ = TVC_BYMOUSE;
      const QModelIndex at = view->indexAt(m->position().toPoint());
      pressNode_ = at.isValid() ? model_->node(at) : nullptr;
      pressed(m, pressNode_ != nullptr);
      return false;
    }
    case QEvent::MouseMove: {
      // TVS_DISABLEDRAGDROP stops drags from starting. The begin-drag notice is sent only if the
      // pressed node still exists, and the move is consumed while a drag is pending or running.
      const Drag drag = moved(static_cast<QMouseEvent*>(e), !(style_ & TVS_DISABLEDRAGDROP));
      if (drag == Drag::Begins && model_->owns(pressNode_)) {
        NotifyInfo n =
            about(pressButton() == Qt::RightButton ? TVN_BEGINRDRAG : TVN_BEGINDRAG, pressNode_);
        n.point = pressPos();
        send(n);
      }
      return drag != Drag::None;
    }
    case QEvent::MouseButtonDblClick: {
      auto* m = static_cast<QMouseEvent*>(e);
      // Only a left double-click is reported; others reach the view untouched.
      if (m->button() != Qt::LeftButton)
        return false;
      const QModelIndex at = view->indexAt(m->position().toPoint());
      NotifyInfo n = about(NM_DBLCLK, at.isValid() ? model_->node(at) : nullptr);
      n.point = m->position().toPoint();
      send(n);
      // A nonzero answer keeps the item from expanding or collapsing.
      return n.result != 0;
    }
    case QEvent::ToolTip:
      return tipAt(e);
    default:
      return false;
  }
}

void TreeControlWidget::afterViewportEvent(QAbstractItemView* view, QEvent* e) {
  // Runs after the view handled the press, so action_ was TVC_BYMOUSE only for that handling.
  if (e->type() == QEvent::MouseButtonPress) {
    action_ = TVC_UNKNOWN;
    return;
  }
  if (e->type() != QEvent::MouseButtonRelease)
    return;
  auto* m = static_cast<QMouseEvent*>(e);
  pressNode_ = nullptr;
  if (released())
    return;  // the end of a drag is no click
  // Only the left and right buttons produce click notices.
  if (m->button() != Qt::LeftButton && m->button() != Qt::RightButton)
    return;
  const QPoint pos = m->position().toPoint();
  const QModelIndex at = view->indexAt(pos);
  NotifyInfo n = about(m->button() == Qt::RightButton ? NM_RCLICK : NM_CLICK,
                       at.isValid() ? model_->node(at) : nullptr);
  n.point = pos;
  send(n);
  // The context menu opens only when the owner answered zero to NM_RCLICK, at the release point in
  // global coordinates.
  if (n.code == NM_RCLICK && n.result == 0)
    contextMenu(view->viewport()->mapToGlobal(pos));
}

bool TreeControlWidget::keyPress(QAbstractItemView*, QKeyEvent* e) {
  // The context menu key asks for a menu at (-1, -1), a request that carries no mouse position.
  if (isContextMenuKey(e->key(), e->modifiers())) {
    e->accept();
    contextMenu(QPoint(-1, -1));
    return true;
  }
  // Stays TVC_BYKEYBOARD until keyDone resets it after the view has handled the key.
  action_ = TVC_BYKEYBOARD;
  NotifyInfo k = about(TVN_KEYDOWN, selected());
  k.key = e->key();
  send(k);
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  // TVN_KEYDOWN is always sent. Enter becomes NM_RETURN and is consumed only when the owner is not
  // a Dialog; otherwise it goes on to normal handling.
  if (enter && !dynamic_cast<Dialog*>(owner())) {
    NotifyInfo r = about(NM_RETURN, selected());
    send(r);
    action_ = TVC_UNKNOWN;
    return true;
  }
  return false;
}

bool TreeControlWidget::tipAt(QEvent* e) {
  auto* help = static_cast<QHelpEvent*>(e);
  const QModelIndex at = view_->indexAt(help->pos());
  // Empty space under the mouse shows an empty tip and ends the event.
  if (!at.isValid()) {
    showTip(view_, help, at, QString());
    return true;
  }
  const QString text = at.data(Qt::DisplayRole).toString();
  const bool cut = textIsCut(view_, at, view_->viewport()->width());
  QString tip;
  if (style_ & TVS_INFOTIP) {
    NotifyInfo n = about(TVN_GETINFOTIP, model_->node(at));
    // The owner starts from the full label only when it is cut, otherwise from an empty string. If
    // nothing usable comes back, a cut label is shown as the tip, and an uncut one gets none.
    n.text = cut ? text.toStdString() : std::string();
    send(n);
    if (n.text)
      tip = QString::fromStdString(*n.text);
  }
  if (tip.isEmpty() && cut)
    tip = text;
  showTip(view_, help, at, tip);
  return true;
}

}  // namespace ui
