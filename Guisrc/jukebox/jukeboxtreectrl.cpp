/*
 * Draws a 16×16 picture for each item kind and stores the pictures in an image list whose index is
 * the kind, and runs the jukebox tree control on top of that list. JukeboxTree fills the control
 * from BuildJukeboxTree's items with each item's kind as its image, so KindOf reads the kind back
 * from the image. A drag starts with BeginDrag, which records the source item. While it lasts, a
 * filter on the viewport sends mouse moves to DragTo and the release to Drop. DragTo moves the
 * drop highlight and the cursor. Drop checks the target with CanDropOn, ends the drag and hands
 * both element numbers to the move handler. MoveJukeboxMedium carries out one such move on the
 * engine and reports it in the status line.
 */
#include <jukebox/jukeboxtreectrl.h>

#include <kelnapi/jukebox.h>
#include <kelnui/menu.h>

#include <QAbstractItemView>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <app/common/apptexts.h>
#include <app/progress/waitcursor.h>
#include <jukebox/jukeboxids.h>
#include <jukebox/jukeboxmovetodlg.h>

namespace jukebox {

namespace {

// Paints a 10-pixel disc with a white centre hole; the drive and slot pictures draw it to show a
// medium.
void drawDisc(QPainter& g, QColor colour) {
  g.setBrush(colour);
  g.setPen(QColor(64, 64, 96));
  g.drawEllipse(4, 4, 10, 10);
  g.setBrush(Qt::white);
  g.drawEllipse(8, 8, 2, 2);
}

// Returns a transparent pixmap for a kind that no case handles.
QPixmap draw(int kind) {
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  const QColor frame(80, 56, 32);
  switch (kind) {
    case KIND_MAILBOX:  // an open slot in the cabinet's front
      g.setPen(frame);
      g.setBrush(QColor(224, 208, 160));
      g.drawRect(1, 5, 13, 7);
      g.drawLine(4, 8, 11, 8);
      break;
    case KIND_DRIVE_FULL:
    case KIND_DRIVE_EMPTY:  // a drive, with or without a disc
      g.setPen(Qt::black);
      g.setBrush(QColor(176, 176, 176));
      g.drawRect(1, 1, 13, 6);
      if (kind == KIND_DRIVE_FULL)
        drawDisc(g, QColor(192, 192, 240));
      break;
    case KIND_DRIVE_GROUP:
    case KIND_SLOT_GROUP:  // a folder of elements
      g.setPen(frame);
      g.setBrush(kind == KIND_DRIVE_GROUP ? QColor(176, 176, 176) : QColor(224, 192, 96));
      g.drawRect(1, 3, 13, 11);
      g.drawLine(1, 6, 14, 6);
      break;
    case KIND_ROOT:  // the cabinet
      g.setBrush(QColor(160, 128, 96));
      g.setPen(frame);
      g.drawRect(1, 1, 13, 13);
      for (int y = 4; y < 14; y += 3)
        g.drawLine(3, y, 12, y);
      break;
    case KIND_SLOT_FULL:
    case KIND_SLOT_EMPTY:
    case KIND_SLOT_EMPTY_MARKED:  // a shelf, with a disc or a mark
      g.setPen(frame);
      g.drawLine(1, 14, 14, 14);
      if (kind == KIND_SLOT_FULL)
        drawDisc(g, QColor(240, 208, 96));
      if (kind == KIND_SLOT_EMPTY_MARKED) {
        g.setPen(QPen(QColor(192, 32, 32), 2));
        g.drawLine(5, 6, 11, 12);
        g.drawLine(11, 6, 5, 12);
      }
      break;
    default:
      break;
  }
  return p;
}

}  // namespace

// The pictures go in kind order 0 to 8, so each image index equals its kind. Fill uses the kind as
// the image and KindOf reads the image back as the kind, so changing this order would make items
// report the wrong kind.
ui::ImageList JukeboxImageList() {
  ui::ImageList list;
  (void)list.Create(16, 16, KIND_COUNT, 1);  // refused only for no size
  for (int kind = 0; kind < KIND_COUNT; ++kind)
    list.Add(draw(kind));
  return list;
}

// Follows the mouse over the tree's viewport while a drag is under way.
class JukeboxTree::MouseFilter : public QObject {
 public:
  // The filter's parent is the viewport, so it is deleted with the viewport, and the QPointer
  // filter_ then reads null.
  MouseFilter(QObject* viewport, JukeboxTree& owner) : QObject(viewport), owner_(owner) {}

 protected:
  // Without a drag, events pass through so the tree handles its own clicks. During a drag, moves
  // and the release are consumed so the tree does not change its selection. On release, DragTo
  // runs first so the highlight matches the release point before Drop reads it.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!owner_.Dragging())
      return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::MouseMove) {
      owner_.DragTo(static_cast<QMouseEvent*>(event)->position().toPoint());
      return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
      owner_.DragTo(static_cast<QMouseEvent*>(event)->position().toPoint());
      owner_.Drop();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  JukeboxTree& owner_;
};

JukeboxTree::JukeboxTree() = default;

JukeboxTree::~JukeboxTree() {
  // Clears any drop highlight and restores the cursor before the filter goes. If the viewport has
  // already deleted the filter, data() is null and the delete does nothing.
  EndDrag();
  delete filter_.data();
}

void JukeboxTree::Attach(ui::TreeCtrl tree, MoveHandler onMove) {
  tree_ = tree;
  onMove_ = std::move(onMove);
  images_ = JukeboxImageList();
  tree_.SetImageList(images_, ui::TVSIL_NORMAL);
  // Without a viewport no filter is installed, and a drag can only be driven by calling BeginDrag,
  // DragTo and Drop directly.
  if (QWidget* viewport = Viewport()) {
    auto* filter = new MouseFilter(viewport, *this);
    viewport->installEventFilter(filter);
    filter_ = filter;
  }
}

QWidget* JukeboxTree::Viewport() const {
  // The control's widget may be the item view itself or a widget that contains one. Mouse
  // positions and the cursor belong to the view's viewport.
  QWidget* w = tree_.widget();
  if (!w)
    return nullptr;
  auto* view = qobject_cast<QAbstractItemView*>(w);
  if (!view)
    view = w->findChild<QAbstractItemView*>();
  return view ? view->viewport() : nullptr;
}

void JukeboxTree::Clear() {
  EndDrag();
  (void)tree_.DeleteAllItems();  // fails only without a tree
}

// Expects every parent to come before its children in `items`, as BuildJukeboxTree orders them, so
// made[item.parent] is already inserted.
void JukeboxTree::Fill(const std::vector<JukeboxItem>& items) {
  Clear();
  std::vector<ui::HTREEITEM> made;
  made.reserve(items.size());
  for (const JukeboxItem& item : items) {
    const ui::HTREEITEM parent =
        item.parent < 0 ? ui::TVI_ROOT : made[static_cast<size_t>(item.parent)];
    const ui::HTREEITEM h = tree_.InsertItem(item.text, item.kind, item.kind, parent);
    (void)tree_.SetItemData(h, item.data);  // just inserted
    made.push_back(h);
  }
  for (int kind : {KIND_ROOT, KIND_DRIVE_GROUP, KIND_SLOT_GROUP})
    if (ui::HTREEITEM h = FindGroup(kind))
      (void)tree_.Expand(h, ui::TVE_EXPAND);  // an empty group has nothing to open
  if (ui::HTREEITEM root = tree_.GetRootItem())
    (void)tree_.EnsureVisible(root);  // an item of the tree
}

int JukeboxTree::KindOf(ui::HTREEITEM item) const {
  int image = -1, selected = -1;
  if (!item || !tree_.GetItemImage(item, image, selected))
    return -1;
  return image;
}

int JukeboxTree::DataOf(ui::HTREEITEM item) const {
  return item ? static_cast<int>(tree_.GetItemData(item)) : 0;
}

// `grouping` separates items whose data collide. For example, slot 2 and the drive group both
// carry 2: FindItem(2, false) returns slot 2 and FindItem(2, true) returns the group.
ui::HTREEITEM JukeboxTree::FindItem(int data, bool grouping) const {
  // Depth first through the three levels the tree has. The root and the
  // groups carry their kind as data, which element numbers share.
  std::vector<ui::HTREEITEM> pending;
  for (ui::HTREEITEM h = tree_.GetRootItem(); h; h = tree_.GetNextSiblingItem(h))
    pending.push_back(h);
  while (!pending.empty()) {
    ui::HTREEITEM h = pending.back();
    pending.pop_back();
    const int kind = KindOf(h);
    const bool isGrouping =
        kind == KIND_ROOT || kind == KIND_DRIVE_GROUP || kind == KIND_SLOT_GROUP;
    if (DataOf(h) == data && isGrouping == grouping)
      return h;
    for (ui::HTREEITEM c = tree_.GetChildItem(h); c; c = tree_.GetNextSiblingItem(c))
      pending.push_back(c);
  }
  return nullptr;
}

// Pushing the top-level items at the front and each item's children in reverse makes the pops
// follow the display order, depth first, which the tests compare against expected lists.
std::vector<std::string> JukeboxTree::Texts() const {
  std::vector<std::string> out;
  std::vector<ui::HTREEITEM> stack;
  for (ui::HTREEITEM h = tree_.GetRootItem(); h; h = tree_.GetNextSiblingItem(h))
    stack.insert(stack.begin(), h);
  while (!stack.empty()) {
    ui::HTREEITEM h = stack.back();
    stack.pop_back();
    out.push_back(tree_.GetItemText(h));
    std::vector<ui::HTREEITEM> children;
    for (ui::HTREEITEM c = tree_.GetChildItem(h); c; c = tree_.GetNextSiblingItem(c))
      children.push_back(c);
    stack.insert(stack.end(), children.rbegin(), children.rend());
  }
  return out;
}

bool JukeboxTree::BeginDrag(ui::HTREEITEM item) {
  if (!item || !CanDragFrom(KindOf(item)))
    return false;
  source_ = item;
  // cursorSet_ stays false here, so the first DragTo always applies a cursor to the viewport.
  cursor_ = Qt::ArrowCursor;
  return true;
}

// Outside the viewport's top or bottom edge, each call moves the highlight one item from where it
// is and scrolls it into view, so repeated moves scroll step by step. For example, with the
// highlight on "Drive 1" and y = -3, there is no previous sibling, so the drive group becomes the
// target. With no highlight yet, the hit test decides.
void JukeboxTree::DragTo(QPoint point) {
  if (!source_)
    return;
  QWidget* viewport = Viewport();
  const int height = viewport ? viewport->height() : 0;
  ui::HTREEITEM target = nullptr;
  ui::HTREEITEM current = tree_.GetDropHilightItem();
  if (point.y() < 0 && current) {
    // Above the top edge: the previous sibling, or the parent at the first.
    target = tree_.GetPrevSiblingItem(current);
    if (!target)
      target = tree_.GetParentItem(current);
    if (!target)
      target = current;
  } else if (point.y() >= height && current) {
    target = tree_.GetNextSiblingItem(current);
    if (!target)
      target = current;
  } else {
    target = tree_.HitTest(point);
  }
  // An item of the tree, or none.
  (void)tree_.SelectDropTarget(target);
  if (target)
    (void)tree_.EnsureVisible(target);
  const Qt::CursorShape shape =
      target && ShowsNoDropCursor(KindOf(target)) ? Qt::ForbiddenCursor : Qt::ArrowCursor;
  // The viewport cursor changes only when the shape changes, or once at the start of a drag.
  if (shape != cursor_ || !cursorSet_) {
    cursor_ = shape;
    if (viewport)
      viewport->setCursor(shape);
    cursorSet_ = true;
  }
}

// The target and source are read before EndDrag, which clears both the highlight and source_. The
// handler runs only after the drag has ended, so a handler that refills the tree finds no drag
// under way. A drop on the source item is refused.
void JukeboxTree::Drop() {
  if (!source_)
    return;
  const ui::HTREEITEM target = tree_.GetDropHilightItem();
  const int source = DataOf(source_);
  const bool accepted = target && target != source_ && CanDropOn(KindOf(target));
  const int element = accepted ? DataOf(target) : 0;
  EndDrag();
  if (accepted && onMove_) {
    if (ui::HTREEITEM root = tree_.GetRootItem())
      (void)tree_.EnsureVisible(root);  // an item of the tree
    onMove_(source, element);
  }
}

// With no drag under way, this only resets cursor_.
void JukeboxTree::EndDrag() {
  if (source_ && tree_.widget())
    (void)tree_.SelectDropTarget(nullptr);  // fails only without a tree
  source_ = nullptr;
  if (cursorSet_) {
    if (QWidget* viewport = Viewport())
      viewport->unsetCursor();
    cursorSet_ = false;
  }
  cursor_ = Qt::ArrowCursor;
}

// The element numbers are cast to 16 bits for the engine. refill runs even when the move fails, so
// the tree shows what the engine holds. The wait cursor covers only the engine call. Example: slot
// 2 to 1001 with slot 2 empty gives moved = false, a refill, and then the engine's reason in the
// status line.
bool MoveJukeboxMedium(CJukebox* jukebox, int source, int target,
                       const std::function<void(const std::string&)>& status,
                       const std::function<bool()>& refill) {
  status(MovingText(source, target));
  TKError_t err{};
  bool moved = false;
  if (jukebox) {
    app::WaitCursor wait;
    moved = jukebox->mf_MoveMedium(static_cast<uint16_t>(source), static_cast<uint16_t>(target),
                                   &err) != 0;
  }
  const bool refilled = refill();
  if (!moved)
    status(app::FillText(app::UiText(IDS_JUKEBOX_MOVE_FAILED), err.ErrorText));
  else
    status(app::UiText(refilled ? IDS_JUKEBOX_READY : IDS_JUKEBOX_NO_INFORMATION));
  return moved;
}

void JukeboxTree::OfferMovesForSelection(const JukeInfo_t& info, QWidget* owner) {
  const ui::HTREEITEM selected = tree_.GetSelectedItem();
  // With no selection, KindOf gives -1, which offers neither the move-to list nor "Load disc".
  const int kind = KindOf(selected);
  if (OffersMoveTo(kind)) {
    CJukeboxMoveToDlg dlg(&info);
    dlg.DoModal();
    // A Chosen() of 0 or less is taken as no choice (Cancel).
    if (dlg.Chosen() <= 0 || !onMove_)
      return;
    // Redraws the tree at once, before the handler runs the move.
    if (QWidget* w = tree_.widget())
      w->repaint();
    onMove_(DataOf(selected), dlg.Chosen());
    return;
  }
  if (OffersLoadDisc(kind)) {
    ui::PopupItem loadDisc;
    loadDisc.id = ID_JUKEBOX_LOAD_DISC;
    loadDisc.text = app::UiText(IDS_JUKEBOX_LOAD_DISC);
    if (ui::Menus().Track(owner, {loadDisc}, QCursor::pos()) == ID_JUKEBOX_LOAD_DISC)
      LoadDiscIntoSelection();
  }
}

void JukeboxTree::LoadDiscIntoSelection() {
  const ui::HTREEITEM selected = tree_.GetSelectedItem();
  // The kind is checked again because this is reached from the menu as well as directly.
  if (!OffersLoadDisc(KindOf(selected)) || !onMove_)
    return;
  if (ui::HTREEITEM root = tree_.GetRootItem())
    (void)tree_.EnsureVisible(root);  // an item of the tree
  // The source is always the mailbox, 2001; the selected empty element receives its medium.
  onMove_(kMailboxElement, DataOf(selected));
}

}  // namespace jukebox
