/*
 * Typed wrappers over a dialog's controls. Each handle keeps the dialog and a control id and looks
 * the widget up again on every call. A handle whose control does not exist, or is of another type,
 * does nothing and answers -1 or an empty value. Combo and list boxes honour the template's sort
 * style on AddString. List and slider changes run inside the dialog's quiet scope. Up-down
 * controls take their buddy flags from the template and their step size from an acceleration
 * table.
 */
#include <kelnui/controls.h>
#include <kelnui/dialog.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QSlider>

#include "updownwidget.h"

namespace ui {

namespace {
QString q(const std::string& s) {
  return QString::fromStdString(s);
}
constexpr int kDataRole = Qt::UserRole;

// Where a string goes in a sorted box: before the first greater one,
// without regard to case.
template <class CountFn, class TextFn>
int sortedPlace(const QString& s, CountFn count, TextFn text) {
  // Inserting "banana" among "apple" and "Cherry" gives 1. A string equal to an existing one,
  // ignoring case, goes after it. One greater than all goes at n, which is 0 for an empty box.
  int n = count();
  for (int i = 0; i < n; ++i) {
    if (QString::compare(text(i), s, Qt::CaseInsensitive) > 0)
      return i;
  }
  return n;
}
}  // namespace

QWidget* ControlHandle::widget() const {
  return dlg_.GetDlgItem(id_);
}

// ---------------------------------------------------------------- combo box

int ComboBox::AddString(const std::string& text) {
  auto* c = qobject_cast<QComboBox*>(widget());
  if (!c)
    return -1;
  // The sort style is read from this id's template entry; a control with no entry always appends.
  const ControlTemplate* t = dlg_.Template().find(id_);
  int at = c->count();
  if (t && (t->style & CBS_SORT)) {
    at = sortedPlace(
        q(text), [c] { return c->count(); }, [c](int i) { return c->itemText(i); });
  }
  return InsertString(at, text);
}

int ComboBox::InsertString(int index, const std::string& text) {
  auto* c = qobject_cast<QComboBox*>(widget());
  if (!c)
    return -1;
  // Any out-of-range index, -1 included, appends. The answer is where the text went.
  if (index < 0 || index > c->count())
    index = c->count();
  int keep = c->currentIndex();
  c->insertItem(index, q(text));
  // A list box keeps no selection on insertion, but Qt selects the first
  // item of an empty box; put the old state back.
  if (keep < 0)
    c->setCurrentIndex(-1);
  return index;
}

void ComboBox::DeleteString(int index) {
  if (auto* c = qobject_cast<QComboBox*>(widget()))
    c->removeItem(index);
}

void ComboBox::ResetContent() {
  if (auto* c = qobject_cast<QComboBox*>(widget()))
    c->clear();
}

int ComboBox::GetCount() const {
  auto* c = qobject_cast<QComboBox*>(widget());
  return c ? c->count() : -1;
}

int ComboBox::GetCurSel() const {
  auto* c = qobject_cast<QComboBox*>(widget());
  return c ? c->currentIndex() : -1;
}

void ComboBox::SetCurSel(int index) {
  auto* c = qobject_cast<QComboBox*>(widget());
  if (!c)
    return;
  // An out-of-range index, such as -1 or the count, clears the selection rather than keeping the
  // old one.
  c->setCurrentIndex(index >= 0 && index < c->count() ? index : -1);
}

std::string ComboBox::GetLBText(int index) const {
  auto* c = qobject_cast<QComboBox*>(widget());
  return c ? c->itemText(index).toStdString() : std::string();
}

void ComboBox::SetItemData(int index, std::intptr_t data) {
  if (auto* c = qobject_cast<QComboBox*>(widget())) {
    c->setItemData(index, QVariant::fromValue<qlonglong>(data), kDataRole);
  }
}

// -1 answers both a missing item and a stored -1.
std::intptr_t ComboBox::GetItemData(int index) const {
  auto* c = qobject_cast<QComboBox*>(widget());
  if (!c || index < 0 || index >= c->count())
    return -1;
  return static_cast<std::intptr_t>(c->itemData(index, kDataRole).toLongLong());
}

// A linear search that answers the first item whose data matches.
int ComboBox::FindItemData(std::intptr_t data) const {
  for (int i = 0, n = GetCount(); i < n; ++i) {
    if (GetItemData(i) == data)
      return i;
  }
  return -1;
}

int ComboBox::FindStringExact(const std::string& text) const {
  auto* c = qobject_cast<QComboBox*>(widget());
  // MatchFixedString without MatchCaseSensitive compares the whole text ignoring case; the answer
  // is -1 when nothing matches.
  return c ? c->findText(q(text), Qt::MatchFixedString) : -1;
}

// ---------------------------------------------------------------- list box

int ListBox::AddString(const std::string& text) {
  auto* l = qobject_cast<QListWidget*>(widget());
  if (!l)
    return -1;
  const ControlTemplate* t = dlg_.Template().find(id_);
  int at = l->count();
  if (t && (t->style & LBS_SORT)) {
    at = sortedPlace(
        q(text), [l] { return l->count(); }, [l](int i) { return l->item(i)->text(); });
  }
  return InsertString(at, text);
}

int ListBox::InsertString(int index, const std::string& text) {
  auto* l = qobject_cast<QListWidget*>(widget());
  if (!l)
    return -1;
  if (index < 0 || index > l->count())
    index = l->count();
  // Held across the change, as in the other list mutators here, so any signals the insert raises
  // fall inside the dialog's quiet scope.
  Dialog::QuietScope quiet(dlg_);
  l->insertItem(index, q(text));
  return index;
}

void ListBox::DeleteString(int index) {
  auto* l = qobject_cast<QListWidget*>(widget());
  if (!l)
    return;
  Dialog::QuietScope quiet(dlg_);
  // takeItem answers null for a bad index, and deleting null does nothing.
  delete l->takeItem(index);
}

void ListBox::ResetContent() {
  auto* l = qobject_cast<QListWidget*>(widget());
  if (!l)
    return;
  Dialog::QuietScope quiet(dlg_);
  l->clear();
}

int ListBox::GetCount() const {
  auto* l = qobject_cast<QListWidget*>(widget());
  return l ? l->count() : -1;
}

int ListBox::GetCurSel() const {
  auto* l = qobject_cast<QListWidget*>(widget());
  if (!l)
    return -1;
  // Answers the row of the first entry in the selection list, or -1 when nothing is selected.
  auto sel = l->selectedItems();
  return sel.isEmpty() ? -1 : l->row(sel.front());
}

void ListBox::SetCurSel(int index) {
  auto* l = qobject_cast<QListWidget*>(widget());
  if (!l)
    return;
  Dialog::QuietScope quiet(dlg_);
  if (index < 0 || index >= l->count()) {
    l->clearSelection();
  } else {
    // ClearAndSelect leaves this row as the only selected row and the current one.
    l->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
  }
}

std::string ListBox::GetText(int index) const {
  auto* l = qobject_cast<QListWidget*>(widget());
  QListWidgetItem* it = l ? l->item(index) : nullptr;
  return it ? it->text().toStdString() : std::string();
}

void ListBox::SetItemData(int index, std::intptr_t data) {
  auto* l = qobject_cast<QListWidget*>(widget());
  if (QListWidgetItem* it = l ? l->item(index) : nullptr) {
    it->setData(kDataRole, QVariant::fromValue<qlonglong>(data));
  }
}

std::intptr_t ListBox::GetItemData(int index) const {
  auto* l = qobject_cast<QListWidget*>(widget());
  QListWidgetItem* it = l ? l->item(index) : nullptr;
  // Answers -1 for a missing item, the same as a stored -1.
  return it ? static_cast<std::intptr_t>(it->data(kDataRole).toLongLong()) : -1;
}

void ListBox::SetTopIndex(int index) {
  auto* l = qobject_cast<QListWidget*>(widget());
  if (QListWidgetItem* it = l ? l->item(index) : nullptr) {
    l->scrollToItem(it, QAbstractItemView::PositionAtTop);
  }
}

// ---------------------------------------------------------------- up-down

namespace {
UpDownWidget* upDown(const ControlHandle& h) {
  return dynamic_cast<UpDownWidget*>(h.widget());
}
}  // namespace

void UpDownCtrl::SetRange(int lower, int upper) {
  if (auto* u = upDown(*this))
    u->setRange(lower, upper);
}

void UpDownCtrl::GetRange(int* lower, int* upper) const {
  auto* u = upDown(*this);
  *lower = u ? u->lower() : 0;
  *upper = u ? u->upper() : 0;
}

void UpDownCtrl::SetPos(int pos) {
  if (auto* u = upDown(*this))
    u->setPos(pos);
}

int UpDownCtrl::GetPos() const {
  auto* u = upDown(*this);
  return u ? u->pos() : -1;
}

void UpDownCtrl::SetBase(int base) {
  if (auto* u = upDown(*this))
    u->setBase(base);
}

void UpDownCtrl::SetBuddy(int buddyId) {
  auto* u = upDown(*this);
  // The buddy flags come from the up-down's own template style. The buddy is null when buddyId
  // names no line edit.
  const ControlTemplate* t = dlg_.Template().find(id_);
  if (u && t) {
    u->setBuddy(qobject_cast<QLineEdit*>(dlg_.GetDlgItem(buddyId)), t->style & UDS_SETBUDDYINT,
                t->style & UDS_ARROWKEYS);
  }
}

void UpDownCtrl::Step(int delta, int heldMs) {
  // A disabled control ignores steps. The step is multiplied by the acceleration that applies
  // after heldMs.
  if (auto* u = upDown(*this); u && u->isEnabled())
    u->step(delta * AccelerationStep(u->accel(), heldMs));
}

bool UpDownCtrl::SetAccel(const std::vector<UDACCEL>& accel) {
  auto* u = upDown(*this);
  if (!u)
    return false;
  u->setAccel(accel);
  return true;
}

std::vector<UDACCEL> UpDownCtrl::GetAccel() const {
  auto* u = upDown(*this);
  return u ? u->accel() : std::vector<UDACCEL>();
}

// Picks the last entry whose cumulative time heldMs has reached. Entry i becomes due once the nSec
// of entries 1 through i have passed, so entry 0's nSec is never read. With {{0,1},{2,5},{5,20}},
// 3000 ms passes 2000 but not 7000, so the step is 5. From 7000 ms on it is 20. An empty table, or
// an nInc of 0, gives 1.
int AccelerationStep(const std::vector<UDACCEL>& accel, int heldMs) {
  if (accel.empty())
    return 1;
  size_t chosen = 0;
  long long due = 0;
  for (size_t i = 1; i < accel.size(); ++i) {
    // The 1000LL factor keeps the sum in 64 bits.
    due += 1000LL * accel[i].nSec;
    if (heldMs < due)
      break;
    chosen = i;
  }
  return static_cast<int>(std::max<UINT>(1, accel[chosen].nInc));
}

// ---------------------------------------------------------------- progress, slider, tab

void ProgressCtrl::SetRange(int lower, int upper) {
  if (auto* p = qobject_cast<QProgressBar*>(widget()))
    p->setRange(lower, upper);
}

void ProgressCtrl::SetPos(int pos) {
  if (auto* p = qobject_cast<QProgressBar*>(widget()))
    p->setValue(pos);
}

int ProgressCtrl::GetPos() const {
  auto* p = qobject_cast<QProgressBar*>(widget());
  return p ? p->value() : -1;
}

void SliderCtrl::SetRange(int lower, int upper) {
  auto* s = qobject_cast<QSlider*>(widget());
  if (!s)
    return;
  // Done in the quiet scope; setRange may also move the value into the new range.
  Dialog::QuietScope quiet(dlg_);
  s->setRange(lower, upper);
}

void SliderCtrl::SetPos(int pos) {
  auto* s = qobject_cast<QSlider*>(widget());
  if (!s)
    return;
  Dialog::QuietScope quiet(dlg_);
  s->setValue(pos);
}

int SliderCtrl::GetPos() const {
  auto* s = qobject_cast<QSlider*>(widget());
  return s ? s->value() : -1;
}

// The animation control is in animatectrl.cpp.

}  // namespace ui
