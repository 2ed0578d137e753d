#pragma once
// Internal: what the list and tree controls share: the editor of a label
// edit, made before the owner is asked so the owner can limit it; a press
// on an item that may become a drag; tips over cells; keys sent to the
// control going to its view.
#include <QPointer>

#include "controlwidget.h"
#include "itemviews.h"

class QHelpEvent;
class QLineEdit;
class QMouseEvent;

namespace ui {

class ItemControl : public ControlWidget, protected ItemViewHost {
 public:
  explicit ItemControl(QWidget* parent) : ControlWidget(parent) {}
  QLineEdit* editor() const { return editor_; }
  // Ends the edit under way as Escape (cancel) or Enter would.
  void finishEdit(bool cancel);

 protected:
  QWidget* control() override { return this; }
  // The view that takes the keys sent to the control.
  virtual QAbstractItemView* keyView() const = 0;
  void keyPressEvent(QKeyEvent* e) override;

  // A new label editor showing `text`, hidden until the view opens it.
  QLineEdit* prepareEditor(QWidget* viewport, const QString& text);
  // After the owner answered: a refused edit (or an editor replaced
  // meanwhile) loses its editor; true when the edit goes on.
  [[nodiscard]] bool keepEditor(QLineEdit* made, bool refused);
  // Lets a delegate open the prepared editor and hand in the edit's end.
  void serveEditors(ItemDelegate* d,
                    std::function<void(const QModelIndex&, const QString&)> commit);

  // A press on an item (or beside the items) that may become a drag.
  void pressed(const QMouseEvent* m, bool onItem);
  enum class Drag { None, Begins, Going };
  // A move with the button held: a drag begins once past the drag
  // distance; its later moves are the drag's (no selecting on the way).
  Drag moved(const QMouseEvent* m, bool allowed);
  // The button came up; true when it ended a drag (and so no click).
  [[nodiscard]] bool released();
  QPoint pressPos() const { return pressPos_; }
  Qt::MouseButton pressButton() const { return pressButton_; }

  // True when a cell's text does not fit between its left edge and `right`.
  static bool textIsCut(const QAbstractItemView* v, const QModelIndex& at, int right);
  // Shows a tip over a cell; an empty one hides any tip.
  static void showTip(QAbstractItemView* v, const QHelpEvent* e, const QModelIndex& at,
                      const QString& tip);

 private:
  QPointer<QLineEdit> editor_;
  QPoint pressPos_;
  Qt::MouseButton pressButton_ = Qt::NoButton;
  bool pressOnItem_ = false;
  bool dragStarted_ = false;
};

}  // namespace ui
