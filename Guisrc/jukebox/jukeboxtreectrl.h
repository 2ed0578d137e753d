#pragma once
// JukeboxTree: the tree control of the Jukebox bar and of the jukebox tree
// dialog, filled from BuildJukeboxTree, with the drag of a medium from one
// element to another: the item under the mouse gets the drop highlight,
// the cursor says whether a drop there would move the medium, and leaving
// the tree at its top or bottom edge moves the highlight to the previous or
// next item, scrolled into view. A release over a target that CanDropOn
// accepts hands the two element numbers to the owner's move handler, as do
// the moves chosen from the selected item's choices.
//
// GUI thread only. The drag follows the mouse button that started it in the
// tree; tests drive it through BeginDrag, DragTo and Drop.
#include <kelnui/imagelist.h>
#include <kelnui/treectrl.h>

#include <QPoint>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

#include <jukebox/jukeboxtree.h>

class CJukebox;
class QObject;
class QWidget;

namespace jukebox {

// The pictures of the item kinds, by kind.
ui::ImageList JukeboxImageList();

class JukeboxTree {
 public:
  using MoveHandler = std::function<void(int source, int target)>;

  JukeboxTree();
  ~JukeboxTree();
  JukeboxTree(const JukeboxTree&) = delete;
  JukeboxTree& operator=(const JukeboxTree&) = delete;

  // Takes the dialog's tree control; the image list goes onto it.
  void Attach(ui::TreeCtrl tree, MoveHandler onMove);
  ui::TreeCtrl& Ctrl() { return tree_; }

  // Replaces every item; the root and both groups expanded, the root
  // scrolled into view.
  void Fill(const std::vector<JukeboxItem>& items);
  void Clear();
  // The item's kind (its image), -1 for none; its item data.
  int KindOf(ui::HTREEITEM item) const;
  int DataOf(ui::HTREEITEM item) const;
  // The item of an element (mailbox, drive or slot); null.
  ui::HTREEITEM Find(int element) const { return FindItem(element, false); }
  // The root or a group, by its kind; null.
  ui::HTREEITEM FindGroup(int kind) const { return FindItem(kind, true); }
  // The texts of every item, in order (for the status and the tests).
  std::vector<std::string> Texts() const;

  // ---- the drag
  // ---- moves chosen on the selected item, handed to the move handler
  // On a medium, the move-to list of `info`'s empty elements; on an empty
  // drive or slot, the pop-up menu with "Load disc" at the mouse. Other
  // items offer nothing.
  void OfferMovesForSelection(const JukeInfo_t& info, QWidget* owner);
  // "Load disc" on the selected empty drive or slot: the mailbox's medium
  // goes there; the tree is scrolled to its top first.
  void LoadDiscIntoSelection();

  // Starts dragging the item's medium when CanDragFrom allows it.
  [[nodiscard]] bool BeginDrag(ui::HTREEITEM item);
  bool Dragging() const { return source_ != nullptr; }
  // The mouse at a point of the tree's viewport.
  void DragTo(QPoint point);
  // The button is released: a drop over an accepted target calls the drop
  // handler; the drag ends in every case.
  void Drop();
  // The cursor the drag shows now.
  Qt::CursorShape DragCursor() const { return cursor_; }

 private:
  class MouseFilter;
  ui::HTREEITEM FindItem(int data, bool grouping) const;
  void EndDrag();
  QWidget* Viewport() const;

  ui::TreeCtrl tree_;
  ui::ImageList images_;
  MoveHandler onMove_;
  ui::HTREEITEM source_ = nullptr;
  Qt::CursorShape cursor_ = Qt::ArrowCursor;
  bool cursorSet_ = false;
  QPointer<QObject> filter_;
};

// One move of a medium between two elements of `jukebox` (null refuses),
// as both jukebox windows make it: the status line says which move runs,
// the jukebox moves it with the wait cursor shown, `refill` reads the tree
// again whatever the outcome (false when the jukebox's information cannot
// be read), and the status line ends at "Ready", with the engine's reason
// for refusing, or saying that the information could not be read. False
// when the medium did not move.
[[nodiscard]] bool MoveJukeboxMedium(CJukebox* jukebox, int source, int target,
                                     const std::function<void(const std::string&)>& status,
                                     const std::function<bool()>& refill);

}  // namespace jukebox
