/*
 * ItemDelegate turns the extra item roles into style state and paints a state image at a cell's
 * left, moving the rest of the cell over. It draws grid lines on request and widens or wraps sizes
 * to match what it paints. Editors come from the control's makeEditor. Committed text goes to
 * onCommit and never into the model.
 */
#include "itemviews.h"

#include <QApplication>
#include <QPainter>

#include "dialogwindow.h"

namespace ui {

namespace {
constexpr int kStateImageGap = 2;

QIcon stateImage(const QModelIndex& index) {
  return index.data(kStateImageRole).value<QIcon>();
}
}  // namespace

void ItemDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  // The drop highlight is drawn as a selection and the hot item as mouse-over, so the style paints
  // both.
  if (index.data(kDropHiliteRole).toBool())
    option->state |= QStyle::State_Selected;
  if (index.data(kHotRole).toBool())
    option->state |= QStyle::State_MouseOver;
  if (index.data(kBoldRole).toBool())
    option->font.setBold(true);
  if (index.data(kCutRole).toBool() && !option->icon.isNull()) {
    // A cut item's picture shows faded until it is pasted or the cut ends.
    const QSize size = option->decorationSize;
    // The disabled-mode pixmap at the decoration size stands in for the normal icon.
    option->icon = QIcon(option->icon.pixmap(size, QIcon::Disabled));
  }
}

void ItemDelegate::paint(QPainter* p, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
  QStyleOptionViewItem opt = option;
  const QIcon state = stateImage(index);
  if (!state.isNull()) {
    const QSize size = option.decorationSize;
    // The state image is centred vertically: in a cell 24 high with a 16-high image, it starts 4
    // pixels down.
    QRect r(opt.rect.left(), opt.rect.top() + (opt.rect.height() - size.height()) / 2, size.width(),
            size.height());
    state.paint(p, r);
    // The rest of the cell starts after the image and the gap: 16 + 2 = 18 pixels further right.
    opt.rect.setLeft(opt.rect.left() + size.width() + kStateImageGap);
  }
  QStyledItemDelegate::paint(p, opt, index);
  if (gridLines) {
    p->save();
    p->setPen(option.palette.color(QPalette::Mid));
    // The lines follow the original rect, so they close the whole cell, state image included.
    p->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    p->drawLine(option.rect.topRight(), option.rect.bottomRight());
    p->restore();
  }
}

QSize ItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem opt = option;
  // This applies only to the layout with the picture above the label.
  if (labelWidth > 0 && opt.decorationPosition == QStyleOptionViewItem::Top)
    opt.rect = QRect(0, 0, labelWidth, 1);  // the style wraps at a valid rect's width
  QSize s = QStyledItemDelegate::sizeHint(opt, index);
  if (!stateImage(index).isNull())
    s.setWidth(s.width() + option.decorationSize.width() + kStateImageGap);
  return s;
}

QWidget* ItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                    const QModelIndex&) const {
  if (makeEditor)
    return makeEditor(parent);
  // Without makeEditor, a plain line edit with an EditValidator is made here.
  auto* edit = new QLineEdit(parent);
  edit->setValidator(new EditValidator(edit));
  return edit;
}

void ItemDelegate::setModelData(QWidget* editor, QAbstractItemModel*,
                                const QModelIndex& index) const {
  auto* edit = qobject_cast<QLineEdit*>(editor);
  // The model is left untouched; with no onCommit, the edited text is dropped.
  if (edit && onCommit)
    onCommit(index, edit->text());
}

}  // namespace ui
