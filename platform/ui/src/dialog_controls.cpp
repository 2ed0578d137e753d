// Building a dialog's controls from its template, wiring their Qt signals to
// the dialog's notifications, and the by-id control operations.
#include <kelnui/dialog.h>
#include <kelnui/windowtext.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>

#include "dialogwindow.h"
#include "listctrlwidget.h"
#include "tabcontrol.h"
#include "treectrlwidget.h"
#include "updownwidget.h"

namespace ui {

namespace {

// "&Save" shows as "Save" with the S underlined where Qt draws mnemonics;
// on a plain label the prefix is dropped and "&&" becomes "&".
QString labelText(const std::string& text, bool noPrefix) {
  QString s = QString::fromStdString(text);
  if (noPrefix)
    return s;
  QString out;
  // A '&' followed by any character is skipped and the character is kept, so "&&Go" gives "&Go"
  // and "a&b" gives "ab"; a '&' at the very end stays.
  for (int i = 0; i < s.size(); ++i) {
    if (s[i] == '&' && i + 1 < s.size())
      ++i;
    out += s[i];
  }
  return out;
}

Qt::Alignment staticAlignment(Style style) {
  // SS_CENTERIMAGE picks vertical centring over top alignment. SS_CENTER is tested before
  // SS_RIGHT, so a style with both is centred.
  Qt::Alignment a = (style & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop;
  if (style & SS_CENTER)
    return a | Qt::AlignHCenter;
  if (style & SS_RIGHT)
    return a | Qt::AlignRight;
  return a | Qt::AlignLeft;
}

}  // namespace

// Controls are built in template order, so the previous widget handed to MakeControl is always the
// one declared just before it; the up-down control relies on this to find its buddy.
void Dialog::CreateControls() {
  QWidget* previous = nullptr;
  QButtonGroup* radios = nullptr;
  bool previousWasRadio = false;
  for (const ControlTemplate& declared : template_->controls) {
    // Works on a copy, so the template keeps its declared text; the text from TemplateText is what
    // the widget and kTextProperty receive.
    ControlTemplate c = declared;
    c.text = TemplateText(declared.textId, declared.text);
    QWidget* w = MakeControl(c, previous);
    // eventFilter reads this id back to tell which control an event came from.
    w->setProperty(kCtrlIdProperty, c.id);
    // Keeps the text with its '&' prefixes, which GetDlgItemText returns for controls that hold no
    // text of their own.
    w->setProperty(kTextProperty, QString::fromStdString(c.text));
    if (c.kind == Ctl::RadioButton) {
      // A radio group runs from a WS_GROUP radio (or the first radio after
      // other controls) to the next such start.
      if (!radios || (c.style & WS_GROUP) || !previousWasRadio) {
        // Radios are made with auto-exclusive off, so their exclusivity comes only from this
        // group, which is parented to the dialog's widget.
        radios = new QButtonGroup(w->parent());
        radios->setExclusive(true);
      }
      radios->addButton(static_cast<QRadioButton*>(w));
    }
    previousWasRadio = c.kind == Ctl::RadioButton;
    if (c.style & WS_DISABLED)
      w->setEnabled(false);
    if (c.style & WS_HIDDEN)
      w->hide();
    // Lowered to the bottom of the sibling stack, so a box drawn around other controls does not
    // cover them.
    if (c.kind == Ctl::GroupBox || c.kind == Ctl::Frame)
      w->lower();
    WireControl(w, c);
    previous = w;
  }
}

// Creates the Qt widget for one control on the dialog's window and sizes it from dialog units
// through units_. The previous widget is used only by the UpDown case.
QWidget* Dialog::MakeControl(const ControlTemplate& c, QWidget* previous) {
  QWidget* parent = GetSafeHwnd();
  QRect r = DluToPixels(c.x, c.y, c.cx, c.cy, units_);
  QWidget* w = nullptr;
  switch (c.kind) {
    case Ctl::Static: {
      auto* l = new QLabel(parent);
      // A static control shows its text as it is, as the other system's
      // does: a file name or a server's reply that looks like markup is not
      // rendered as rich text.
      l->setTextFormat(Qt::PlainText);
      // Stored so that later SetDlgItemText calls apply the same prefix rule.
      l->setProperty(kNoPrefixProperty, static_cast<bool>(c.style & SS_NOPREFIX));
      l->setText(labelText(c.text, c.style & SS_NOPREFIX));
      l->setAlignment(staticAlignment(c.style));
      // SS_CENTERIMAGE labels stay on one line so the vertical centring can show; other labels
      // wrap within their rectangle.
      l->setWordWrap(!(c.style & SS_CENTERIMAGE));
      if (c.style & SS_PATHELLIPSIS)
        SetPathEllipsis(l);
      if (c.style & (WS_EX_CLIENTEDGE | WS_BORDER))
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      w = l;
      break;
    }
    case Ctl::Icon: {
      auto* l = new QLabel(parent);
      l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      w = l;
      break;
    }
    case Ctl::Frame: {
      auto* f = new QFrame(parent);
      f->setFrameStyle(QFrame::Box | QFrame::Plain);
      w = f;
      break;
    }
    case Ctl::Edit: {
      // Only the one-line branch gets an EditValidator, so ES_NUMBER and LimitText take effect on
      // single-line edits only.
      if (c.style & ES_MULTILINE) {
        auto* e = new QPlainTextEdit(QString::fromStdString(c.text), parent);
        SetEditReadOnly(e, c.style & ES_READONLY);
        w = e;
      } else {
        auto* e = new QLineEdit(QString::fromStdString(c.text), parent);
        SetEditReadOnly(e, c.style & ES_READONLY);
        if (c.style & ES_PASSWORD)
          e->setEchoMode(QLineEdit::Password);
        // If both ES_CENTER and ES_RIGHT are set, the later call wins and the text is
        // right-aligned.
        if (c.style & ES_CENTER)
          e->setAlignment(Qt::AlignCenter);
        if (c.style & ES_RIGHT)
          e->setAlignment(Qt::AlignRight);
        // Parented to the edit, so it is deleted with it; LimitText finds it again through
        // validator().
        auto* v = new EditValidator(e);
        v->digitsOnly = c.style & ES_NUMBER;
        e->setValidator(v);
        w = e;
      }
      break;
    }
    case Ctl::Button: {
      if (c.style & BS_OWNERDRAW) {
        // The program's picture above the caption.
        auto* t = new QToolButton(parent);
        t->setText(QString::fromStdString(c.text));
        t->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        // StrongFocus lets the button take focus both by Tab and by click.
        t->setFocusPolicy(Qt::StrongFocus);
        w = t;
        break;
      }
      auto* b = new QPushButton(QString::fromStdString(c.text), parent);
      // Auto-default is off for every push button, so only one marked BS_DEFPUSHBUTTON becomes the
      // default. defId_ keeps its id, and if several are marked, the last one's id is kept.
      b->setAutoDefault(false);
      if (c.style & BS_DEFPUSHBUTTON) {
        b->setDefault(true);
        defId_ = c.id;
      }
      w = b;
      break;
    }
    case Ctl::CheckBox: {
      auto* b = new QCheckBox(QString::fromStdString(c.text), parent);
      // BS_3STATE adds the partly checked state, which CheckDlgButton and IsDlgButtonChecked map
      // to BST_INDETERMINATE.
      b->setTristate(c.style & BS_3STATE);
      w = b;
      break;
    }
    case Ctl::RadioButton: {
      auto* b = new QRadioButton(QString::fromStdString(c.text), parent);
      // Off so that Qt does not group radios by their parent; CreateControls groups them by
      // template order instead.
      b->setAutoExclusive(false);
      w = b;
      break;
    }
    case Ctl::GroupBox:
      w = new QGroupBox(QString::fromStdString(c.text), parent);
      break;
    case Ctl::ComboBox: {
      auto* b = new QComboBox(parent);
      b->setEditable(c.style & CBS_DROPDOWN);
      // The template height includes the dropped list; the box itself is one line.
      r.setHeight(std::min(r.height(), DluY(14)));
      w = b;
      break;
    }
    case Ctl::ListBox:
      w = new QListWidget(parent);
      static_cast<QListWidget*>(w)->setSelectionMode((c.style & LBS_EXTENDEDSEL)
                                                         ? QAbstractItemView::ExtendedSelection
                                                         : QAbstractItemView::SingleSelection);
      break;
    case Ctl::ListView: {
      auto* l = new ListControlWidget(parent, c.style);
      l->setOwner(Handle());
      w = l;
      break;
    }
    case Ctl::TreeView: {
      auto* t = new TreeControlWidget(parent, c.style);
      t->setOwner(Handle());
      w = t;
      break;
    }
    case Ctl::UpDown: {
      auto* u = new UpDownWidget(parent);
      u->setWrap(c.style & UDS_WRAP);
      // The buddy can only be the control declared just before, and only if it is a one-line edit;
      // otherwise the arrows stand alone.
      auto* buddy = qobject_cast<QLineEdit*>(previous);
      if (buddy && (c.style & UDS_AUTOBUDDY)) {
        u->setBuddy(buddy, c.style & UDS_SETBUDDYINT, c.style & UDS_ARROWKEYS);
        if (c.style & UDS_ALIGNRIGHT) {
          // The arrows take the right end of the buddy, which gives up the room.
          QRect b = buddy->geometry();
          // For example, a 100-pixel buddy and 16-pixel arrows leave the edit 84 pixels wide. The
          // arrows are then placed just past its new right edge, at the buddy's top and height.
          b.setWidth(std::max(0, b.width() - r.width()));
          buddy->setGeometry(b);
          r = QRect(b.right() + 1, b.top(), r.width(), b.height());
        }
      }
      w = u;
      break;
    }
    case Ctl::Progress: {
      auto* p = new QProgressBar(parent);
      p->setTextVisible(false);
      p->setRange(0, 100);
      p->setValue(0);
      w = p;
      break;
    }
    case Ctl::Slider:
      w = new QSlider((c.style & TBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
      break;
    case Ctl::Tab: {
      // Tabs above a panel; the pages shown in it are the dialog's business.
      auto* t = new TabControlWidget(parent);
      t->setOwner(Handle());
      w = t;
      break;
    }
    case Ctl::Animation:
      w = new QLabel(parent);
      break;
  }
  // Geometry is set last, so the UpDown case can move r to the room taken from its buddy and the
  // combo box can keep its shortened height.
  w->setGeometry(r);
  return w;
}

// Connects the widget's Qt signals to the dialog's Notify, Command and Scroll calls. The branches
// are tried in order and the first match wins, so each widget gets a single set of connections.
void Dialog::WireControl(QWidget* w, const ControlTemplate& c) {
  const int id = c.id;
  // item and sub stay at -1 when a signal has no item to report; every notification carries the
  // control id captured here.
  auto notify = [this, id](int code, int item = -1, int sub = -1) {
    NotifyInfo n;
    n.id = id;
    n.code = code;
    n.item = item;
    n.subItem = sub;
    Notify(n);
  };
  auto* window = static_cast<DialogWindow*>(GetSafeHwnd());
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    // textChanged, not textEdited: the program's own changes notify too.
    QObject::connect(e, &QLineEdit::textChanged, window, [notify] {
      notify(EN_UPDATE);
      notify(EN_CHANGE);
    });
    // Lets eventFilter turn the edit's focus changes into EN_SETFOCUS and EN_KILLFOCUS.
    e->installEventFilter(window);
  } else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
    QObject::connect(e, &QPlainTextEdit::textChanged, window, [notify] {
      notify(EN_UPDATE);
      notify(EN_CHANGE);
    });
    e->installEventFilter(window);
  } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    // Covers push, tool, check and radio buttons alike; a click goes to Command, not Notify, with
    // BN_CLICKED.
    QObject::connect(b, &QAbstractButton::clicked, window, [this, id] { Command(id, BN_CLICKED); });
  } else if (auto* b = qobject_cast<QComboBox*>(w)) {
    // activated is raised for the user's choices only.
    QObject::connect(b, &QComboBox::activated, window, [notify] { notify(CBN_SELCHANGE); });
    if (b->lineEdit()) {
      // textEdited fires on typing only, so setEditText from SetDlgItemText sends no
      // CBN_EDITCHANGE.
      QObject::connect(b->lineEdit(), &QLineEdit::textEdited, window,
                       [notify] { notify(CBN_EDITCHANGE); });
    }
    // eventFilter turns the box's focus events into CBN_SETFOCUS and CBN_KILLFOCUS.
    b->installEventFilter(window);
    // The dropped list's window: shown is CBN_DROPDOWN, hidden CBN_CLOSEUP.
    if (QWidget* popup = b->view()->window(); popup && popup != window) {
      popup->setProperty(kCtrlIdProperty, id);
      popup->setProperty(kComboPopupProperty, true);
      popup->installEventFilter(window);
    }
  } else if (auto* l = qobject_cast<QListWidget*>(w)) {
    QObject::connect(l, &QListWidget::itemSelectionChanged, window, [this, notify] {
      // While Quiet() holds, selection changes send no LBN_SELCHANGE.
      if (!Quiet())
        notify(LBN_SELCHANGE);
    });
    QObject::connect(l, &QListWidget::itemDoubleClicked, window, [notify] { notify(LBN_DBLCLK); });
  } else if (auto* u = dynamic_cast<UpDownWidget*>(w)) {
    // Each step the widget reports sends UDN_DELTAPOS first, then passes the new position to
    // Scroll with vertical set.
    u->onUserStep = [this, id, notify](int pos) {
      notify(UDN_DELTAPOS);
      Scroll(id, pos, true);
    };
  } else if (auto* s = qobject_cast<QSlider*>(w)) {
    // Orientation is read once here. Each valueChanged then reaches Scroll unless Quiet() holds.
    bool vertical = s->orientation() == Qt::Vertical;
    QObject::connect(s, &QSlider::valueChanged, window, [this, id, vertical](int v) {
      if (!Quiet())
        Scroll(id, v, vertical);
    });
  }
}

bool DialogWindow::eventFilter(QObject* watched, QEvent* event) {
  // After orphan() has cleared owner_, every event goes straight to QDialog.
  if (!owner_)
    return QDialog::eventFilter(watched, event);
  // An object without the id property gives id 0.
  int id = watched->property(kCtrlIdProperty).toInt();
  NotifyInfo n;
  n.id = id;
  switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
      bool in = event->type() == QEvent::FocusIn;
      // Combo boxes report CBN codes; every other watched object reports EN codes.
      if (qobject_cast<QComboBox*>(watched)) {
        n.code = in ? CBN_SETFOCUS : CBN_KILLFOCUS;
      } else {
        n.code = in ? EN_SETFOCUS : EN_KILLFOCUS;
      }
      owner_->Notify(n);
      break;
    }
    case QEvent::Show:
    case QEvent::Hide:
      if (watched->property(kComboPopupProperty).toBool()) {
        n.code = event->type() == QEvent::Show ? CBN_DROPDOWN : CBN_CLOSEUP;
        // The popup's showing and hiding go out through Command, not Notify; showing or hiding any
        // other watched object sends nothing.
        owner_->Command(id, n.code);
      }
      break;
    default:
      break;
  }
  // The event is still handed to QDialog's filter, so the notification above is sent in addition
  // to normal handling.
  return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- by id

void Dialog::SetDlgItemText(int id, const std::string& text) {
  QWidget* w = GetDlgItem(id);
  // An unknown id is ignored.
  if (!w)
    return;
  QString s = QString::fromStdString(text);
  // The raw text is stored for every control, so GetDlgItemText can return it for controls whose
  // widget shows no text or a changed text.
  w->setProperty(kTextProperty, s);
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    // setText emits textChanged, so the program's own change also sends EN_UPDATE and EN_CHANGE.
    e->setText(s);
  } else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
    e->setPlainText(s);
  } else if (auto* l = qobject_cast<QLabel*>(w)) {
    // A path-ellipsis label goes through SetWindowTextOf; other labels use the '&' rule saved when
    // they were created.
    if (HasPathEllipsis(l))
      SetWindowTextOf(l, text);
    else
      l->setText(labelText(text, l->property(kNoPrefixProperty).toBool()));
  } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    b->setText(s);
  } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
    g->setTitle(s);
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    // A drop-down list without an edit field keeps its shown text, and only the stored property
    // changes.
    if (c->isEditable())
      c->setEditText(s);
  }
}

std::string Dialog::GetDlgItemText(int id) const {
  QWidget* w = GetDlgItem(id);
  if (!w)
    return {};
  // The widget's live text wins. Labels, group boxes, lists and other controls return the stored
  // text, with its '&' prefixes as given.
  if (auto* e = qobject_cast<QLineEdit*>(w))
    return e->text().toStdString();
  if (auto* e = qobject_cast<QPlainTextEdit*>(w))
    return e->toPlainText().toStdString();
  if (auto* c = qobject_cast<QComboBox*>(w))
    return c->currentText().toStdString();
  if (auto* b = qobject_cast<QAbstractButton*>(w))
    return b->text().toStdString();
  return w->property(kTextProperty).toString().toStdString();
}

void Dialog::SetDlgItemPixmap(int id, const QPixmap& picture) {
  if (auto* l = qobject_cast<QLabel*>(GetDlgItem(id)))
    l->setPixmap(picture);
}

void Dialog::SetDlgItemInt(int id, long long value) {
  // Writes the value in decimal, for example -42 as "-42".
  SetDlgItemText(id, std::to_string(value));
}

void Dialog::CheckDlgButton(int id, int state) {
  auto* b = qobject_cast<QAbstractButton*>(GetDlgItem(id));
  if (!b)
    return;
  // BST_INDETERMINATE applies only to a check box; on a radio or push button it falls through and
  // unchecks.
  if (auto* c = qobject_cast<QCheckBox*>(b); c && state == BST_INDETERMINATE) {
    c->setCheckState(Qt::PartiallyChecked);
    return;
  }
  // An exclusive group refuses to uncheck its checked button; clearing a
  // radio button is a program's right.
  QButtonGroup* group = b->group();
  // Exclusivity is lifted only while unchecking, then restored, so the group stays exclusive
  // afterwards.
  bool exclusive = group && group->exclusive();
  if (exclusive && state == BST_UNCHECKED)
    group->setExclusive(false);
  b->setChecked(state == BST_CHECKED);
  if (exclusive)
    group->setExclusive(true);
}

int Dialog::IsDlgButtonChecked(int id) const {
  auto* b = qobject_cast<QAbstractButton*>(GetDlgItem(id));
  // A missing or non-button id reads as BST_UNCHECKED.
  if (!b)
    return BST_UNCHECKED;
  if (auto* c = qobject_cast<QCheckBox*>(b); c && c->checkState() == Qt::PartiallyChecked) {
    return BST_INDETERMINATE;
  }
  return b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void Dialog::CheckRadioButton(int firstId, int lastId, int checkId) {
  // Every id from firstId to lastId except checkId is unchecked, then checkId is checked, so a
  // checkId outside the range is still checked. Ids that are not buttons are skipped.
  for (int id = firstId; id <= lastId; ++id) {
    if (id != checkId)
      CheckDlgButton(id, BST_UNCHECKED);
  }
  CheckDlgButton(checkId, BST_CHECKED);
}

int Dialog::GetCheckedRadioButton(int firstId, int lastId) const {
  // Returns the lowest checked id in the range, or 0 when none is checked; an indeterminate check
  // box does not count.
  for (int id = firstId; id <= lastId; ++id) {
    if (IsDlgButtonChecked(id) == BST_CHECKED)
      return id;
  }
  return 0;
}

void Dialog::EnableDlgItem(int id, bool enable) {
  if (QWidget* w = GetDlgItem(id))
    w->setEnabled(enable);
}

void Dialog::ShowDlgItem(int id, bool show) {
  if (QWidget* w = GetDlgItem(id))
    w->setVisible(show);
}

bool Dialog::IsDlgItemEnabled(int id) const {
  QWidget* w = GetDlgItem(id);
  return w && w->isEnabled();
}

bool Dialog::IsDlgItemVisible(int id) const {
  QWidget* w = GetDlgItem(id);
  // isHidden reflects the control's own hidden flag, so a control counts as visible even while its
  // dialog is not shown.
  return w && !w->isHidden();
}

void Dialog::GotoDlgCtrl(int id) {
  QWidget* w = GetDlgItem(id);
  if (!w)
    return;
  w->setFocus(Qt::OtherFocusReason);
  // Edits also get all their text selected; for other controls this step does nothing.
  SelectAllText(id);
}

void Dialog::LimitText(int id, int maxBytes) {
  if (auto* e = qobject_cast<QLineEdit*>(GetDlgItem(id))) {
    // Only a one-line edit made by MakeControl has an EditValidator. validator() returns it as
    // const, hence the cast.
    if (auto* v = const_cast<EditValidator*>(dynamic_cast<const EditValidator*>(e->validator()))) {
      v->maxBytes = maxBytes;
    }
  }
}

void Dialog::SelectAllText(int id) {
  if (auto* e = qobject_cast<QLineEdit*>(GetDlgItem(id)))
    e->selectAll();
  if (auto* e = qobject_cast<QPlainTextEdit*>(GetDlgItem(id)))
    e->selectAll();
}

QRect Dialog::GetDlgItemRect(int id) const {
  QWidget* w = GetDlgItem(id);
  // The rect is relative to the dialog's window; an unknown id gives an empty rect.
  return w ? w->geometry() : QRect();
}

void Dialog::MoveDlgItem(int id, const QRect& r) {
  if (QWidget* w = GetDlgItem(id))
    w->setGeometry(r);
}

void Dialog::ClickDlgButton(int id) {
  auto* b = qobject_cast<QAbstractButton*>(GetDlgItem(id));
  // An enabled button is clicked through Qt, which toggles a check or radio and emits clicked,
  // reaching Command through WireControl. A disabled button does nothing, and an id with no button
  // sends BN_CLICKED straight to Command.
  if (b && b->isEnabled()) {
    b->click();
  } else if (!b) {
    Command(id, BN_CLICKED);
  }
}

}  // namespace ui
