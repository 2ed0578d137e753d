#pragma once
// Internal: the Qt item views inside the list and tree controls, and the
// delegate they share. The views hand every user action to their control
// (the host) before acting on it, so the control can notify its owner and
// take its answer (a refused edit, a consumed key).
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <functional>

namespace ui {

// Roles the delegate paints from, beside Qt's own.
constexpr int kStateImageRole = Qt::UserRole + 1;  // QIcon or none
constexpr int kCutRole = Qt::UserRole + 2;
constexpr int kDropHiliteRole = Qt::UserRole + 3;
constexpr int kHotRole = Qt::UserRole + 4;
constexpr int kBoldRole = Qt::UserRole + 5;

class ItemViewHost {
 public:
  virtual ~ItemViewHost() = default;
  // The user (or the program through EditLabel) starts editing a label;
  // false refuses.
  [[nodiscard]] virtual bool beginEdit(const QModelIndex& index) = 0;
  // The edit ended with Escape.
  virtual void editCancelled(const QModelIndex& index) = 0;
  // Before the view's own handling; true consumes the event.
  [[nodiscard]] virtual bool beforeViewportEvent(QAbstractItemView* view, QEvent* e) = 0;
  // After the view's own handling.
  virtual void afterViewportEvent(QAbstractItemView* view, QEvent* e) = 0;
  [[nodiscard]] virtual bool keyPress(QAbstractItemView* view, QKeyEvent* e) = 0;
  // After the view's own handling of a key.
  virtual void keyDone() {}
  // The control the view is part of.
  virtual QWidget* control() = 0;
};

template <class Base>
class HostedView : public Base {
 public:
  HostedView(QWidget* parent, ItemViewHost* host) : Base(parent), host_(host) {}
  void forgetHost() { host_ = nullptr; }
  // Starts an edit as the program's EditLabel does.
  [[nodiscard]] bool startEdit(const QModelIndex& index) {
    return edit(index, QAbstractItemView::AllEditTriggers, nullptr);
  }
  QModelIndex editing() const { return editing_; }
  // The width the cells of column `column` that are shown, or near, need.
  int contentsWidth(int column) const { return this->sizeHintForColumn(column); }
  // The scroll bars follow the columns' widths now, not on the next turn.
  void fitScrollBars() { this->updateGeometries(); }

 protected:
  bool edit(const QModelIndex& index, QAbstractItemView::EditTrigger trigger,
            QEvent* event) override {
    const bool wanted =
        trigger == QAbstractItemView::AllEditTriggers || (this->editTriggers() & trigger);
    const bool editable = index.isValid() && (index.flags() & Qt::ItemIsEditable) &&
                          this->state() != QAbstractItemView::EditingState;
    if (wanted && editable) {
      if (!host_ || !host_->beginEdit(index))
        return false;
      editing_ = index;
      if (!Base::edit(index, trigger, event)) {
        editing_ = QModelIndex();
        return false;
      }
      openRaw_ = this->indexWidget(index);
      open_ = openRaw_;
      return true;
    }
    return Base::edit(index, trigger, event);
  }
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
    const QPersistentModelIndex index = editing_;
    // The owner may rebuild the rows while an edit ends; the view lets go of
    // the editor with its row then, and the close that Qt queued for it
    // comes later, when the editor may be gone: nothing is left to close.
    const bool released = editor == openRaw_ && (open_.isNull() || !index.isValid());
    const bool closedBefore = editor == closedRaw_ && (closed_.isNull() || !closed_->isVisible());
    if (editor == openRaw_) {
      editing_ = QModelIndex();
      openRaw_ = nullptr;
      open_ = nullptr;
    }
    if (released || closedBefore)
      return;
    closedRaw_ = editor;
    closed_ = editor;
    if (hint == QAbstractItemDelegate::RevertModelCache && host_ && index.isValid())
      host_->editCancelled(index);
    Base::closeEditor(editor, hint);
  }
  bool viewportEvent(QEvent* e) override {
    if (host_ && host_->beforeViewportEvent(this, e))
      return true;
    const bool r = Base::viewportEvent(e);
    if (host_)
      host_->afterViewportEvent(this, e);
    return r;
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (host_ && host_->keyPress(this, e))
      return;
    Base::keyPressEvent(e);
    if (!host_)
      return;
    host_->keyDone();
    // A key the view leaves goes on to the control's parents, past the
    // control, which would hand it back to the view.
    if (!e->isAccepted()) {
      QWidget* control = host_->control();
      if (control && !control->isWindow() && control->parentWidget())
        QApplication::sendEvent(control->parentWidget(), e);
      e->accept();
    }
  }

 private:
  ItemViewHost* host_;
  QPersistentModelIndex editing_;
  // The editor open now and the one closed last, by address and by a
  // pointer that knows when it is gone.
  QWidget* openRaw_ = nullptr;
  QPointer<QWidget> open_;
  QWidget* closedRaw_ = nullptr;
  QPointer<QWidget> closed_;
};

using ReportView = HostedView<QTreeView>;
using IconsView = HostedView<QListView>;

// Paints what Qt's own delegate does not: state images, cut items (faded),
// the drop highlight and the hot item; grid lines when asked. Label edits
// go to the control instead of into the model.
class ItemDelegate : public QStyledItemDelegate {
 public:
  explicit ItemDelegate(QObject* parent) : QStyledItemDelegate(parent) {}
  bool gridLines = false;
  // The width, in pixels, that a label under its picture wraps at; 0 wraps
  // at the picture's width, which breaks short names word by word.
  int labelWidth = 0;
  // The editor of an edit that starts (the control made it before asking
  // its owner, who may have limited it); the edit's end.
  std::function<QLineEdit*(QWidget* parent)> makeEditor;
  std::function<void(const QModelIndex&, const QString&)> onCommit;

  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

}  // namespace ui
