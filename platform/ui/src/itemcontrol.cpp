/*
 * ItemControl holds what the list and tree controls share. Its label-edit flow runs in order:
 * prepareEditor makes a hidden editor and stores it in editor_; the owner is asked; keepEditor
 * deletes the editor on refusal; the delegate's makeEditor, set by serveEditors, then hands over
 * the prepared editor. pressed, moved and released track one button press through a possible drag.
 * finishEdit ends an edit by sending the editor a key.
 */
#include "itemcontrol.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTextDocument>
#include <QToolTip>

#include "dialogwindow.h"

namespace ui {

void ItemControl::keyPressEvent(QKeyEvent* e) {
  // Keys sent to the control itself go to its view (which passes on what
  // it leaves).
  QApplication::sendEvent(keyView(), e);
  // The control accepts the key so it goes no further itself; the view passes on what it leaves.
  e->accept();
}

QLineEdit* ItemControl::prepareEditor(QWidget* viewport, const QString& text) {
  auto* e = new QLineEdit(viewport);
  e->hide();
  e->setValidator(new EditValidator(e));
  e->setText(text);
  editor_ = e;
  return e;
}

bool ItemControl::keepEditor(QLineEdit* made, bool refused) {
  if (!refused && editor_ == made)
    return true;
  // Whether refused or replaced, the made editor is deleted and editor_ is cleared.
  delete made;
  editor_ = nullptr;
  return false;
}

void ItemControl::serveEditors(ItemDelegate* d,
                               std::function<void(const QModelIndex&, const QString&)> commit) {
  d->makeEditor = [this](QWidget* parent) {
    QLineEdit* e = editor_;
    // When no editor was prepared, a fresh one is made with the usual EditValidator. Either way it
    // is reparented to the view's widget and tracked in editor_.
    if (!e) {
      e = new QLineEdit;
      e->setValidator(new EditValidator(e));
    }
    e->setParent(parent);
    editor_ = e;
    return e;
  };
  d->onCommit = std::move(commit);
}

void ItemControl::finishEdit(bool cancel) {
  QLineEdit* e = editor_;
  if (!e)
    return;
  // The delegate's event filter treats Escape as a revert and Return as a commit, so the edit ends
  // as if the user had pressed the key.
  QKeyEvent key(QEvent::KeyPress, cancel ? Qt::Key_Escape : Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(e, &key);
}

void ItemControl::pressed(const QMouseEvent* m, bool onItem) {
  pressPos_ = m->position().toPoint();
  pressButton_ = m->button();
  pressOnItem_ = onItem;
  dragStarted_ = false;
}

ItemControl::Drag ItemControl::moved(const QMouseEvent* m, bool allowed) {
  // Only a press on an item counts, and only while the same button is still held.
  if (!pressOnItem_ || !allowed || !(m->buttons() & pressButton_))
    return Drag::None;
  if (dragStarted_)
    return Drag::Going;
  // The distance is Manhattan: with a start distance of 10, a move of (6, 3) is 9 and returns
  // None, while (6, 4) is 10 and begins the drag.
  if ((m->position().toPoint() - pressPos_).manhattanLength() < QApplication::startDragDistance())
    return Drag::None;
  dragStarted_ = true;
  return Drag::Begins;
}

bool ItemControl::released() {
  const bool dragged = dragStarted_;
  pressOnItem_ = false;
  pressButton_ = Qt::NoButton;
  dragStarted_ = false;
  return dragged;
}

bool ItemControl::textIsCut(const QAbstractItemView* v, const QModelIndex& at, int right) {
  const QRect cell = v->visualRect(at);
  const int icon = at.data(Qt::DecorationRole).isNull() ? 0 : v->iconSize().width() + 4;
  const int text = v->fontMetrics().horizontalAdvance(at.data(Qt::DisplayRole).toString());
  // With cell left 0, an icon 16 wide (16 + 4 = 20) and text 100 wide, the sum is 0 + 20 + 100 + 8
  // = 128, so against right = 120 the text is cut.
  return cell.left() + icon + text + 8 > right;
}

void ItemControl::showTip(QAbstractItemView* v, const QHelpEvent* e, const QModelIndex& at,
                          const QString& tip) {
  // An empty tip or an invalid index hides any tip already showing.
  if (tip.isEmpty() || !at.isValid()) {
    QToolTip::hideText();
    return;
  }
  // A tip shows an item's text, often from outside (a file name, a title
  // from a disc): one that looks like markup goes escaped, as Qt would
  // render it as rich text.
  const QString shown =
      Qt::mightBeRichText(tip) ? Qt::convertFromPlainText(tip, Qt::WhiteSpaceNoWrap) : tip;
  QToolTip::showText(e->globalPos(), shown, v->viewport(), v->visualRect(at));
}

}  // namespace ui
