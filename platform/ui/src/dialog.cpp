#include <kelnui/busyframe.h>
#include <kelnui/dataexchange.h>
#include <kelnui/dialog.h>
#include <kelnui/messagefit.h>
#include <kelnui/services.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include <algorithm>

#include "dialogwindow.h"
#include "updownwidget.h"

namespace ui {

// ---------------------------------------------------------------- window

DialogWindow::DialogWindow(Dialog& owner, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), owner_(&owner) {}

// Qt's own OK/Cancel paths (close box, platform shortcuts) become the
// dialog's commands, so OnOK and OnCancel decide as they do for buttons.
void DialogWindow::accept() {
  if (owner_)
    owner_->Command(IDOK, BN_CLICKED);
}

void DialogWindow::reject() {
  if (owner_) {
    owner_->Command(IDCANCEL, BN_CLICKED);
  } else {
    QDialog::reject();
  }
}

void DialogWindow::keyPressEvent(QKeyEvent* e) {
  bool consumed = false;
  if (owner_)
    owner_->HandleKey(e->key(), &consumed);
  if (consumed) {
    e->accept();
  } else {
    e->ignore();  // on to the parent window (a page's keys reach its sheet)
  }
}

void DialogWindow::paintEvent(QPaintEvent* e) {
  QDialog::paintEvent(e);
  if (!owner_)
    return;
  QPainter p(this);
  owner_->OnPaint(p);
}

void DialogWindow::mousePressEvent(QMouseEvent* e) {
  if (owner_ && e->button() == Qt::LeftButton) {
    owner_->OnLButtonDown(e->globalPosition().toPoint());
  }
  QDialog::mousePressEvent(e);
}

void DialogWindow::mouseReleaseEvent(QMouseEvent* e) {
  if (owner_ && e->button() == Qt::LeftButton) {
    owner_->OnLButtonUp(e->globalPosition().toPoint());
  }
  QDialog::mouseReleaseEvent(e);
}

namespace {

// A template is as wide as its controls need, but the window manager draws
// the caption, often longer once the code has added a device or file name
// ("Erase disc" and the recorder's name): a window narrower than its caption
// gets it cut in the title bar. The window grows, up to the screen's width,
// its controls keeping their places in its middle and the window its centre.
void fitCaption(QWidget& w) {
  if (!w.isWindow() || (w.windowFlags() & Qt::FramelessWindowHint))
    return;
  QFont title = QApplication::font();
  title.setBold(true);
  int needed = CaptionFitWidth(w.windowTitle(), QFontMetrics(title));
  if (const QScreen* screen = w.screen())
    needed = std::min(needed, screen->availableGeometry().width());
  const int extra = needed - w.width();
  if (extra <= 0)
    return;
  for (QWidget* child : w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!child->isWindow())
      child->move(child->x() + extra / 2, child->y());
  }
  w.move(w.x() - extra / 2, w.y());
  w.resize(w.width() + extra, w.height());
}

}  // namespace

void DialogWindow::showEvent(QShowEvent* e) {
  if (!e->spontaneous())
    fitCaption(*this);
  QDialog::showEvent(e);
  if (owner_)
    owner_->OnShowWindow(true);
}

void DialogWindow::hideEvent(QHideEvent* e) {
  QDialog::hideEvent(e);
  if (owner_)
    owner_->OnShowWindow(false);
}

QValidator::State EditValidator::validate(QString& input, int&) const {
  if (digitsOnly) {
    for (QChar c : input) {
      if (!c.isDigit())
        return Invalid;
    }
  }
  if (maxBytes >= 0 && input.toUtf8().size() > maxBytes)
    return Invalid;
  return Acceptable;
}

// ---------------------------------------------------------------- dialog

Dialog::Dialog(int templateId, Wnd* parent)
    : template_(&TemplateById(templateId)), parent_(parent) {}

Dialog::Dialog(const DialogTemplate& t, Wnd* parent) : template_(&t), parent_(parent) {}

Dialog::~Dialog() {
  DestroyWindow();
}

const DialogTemplate& Dialog::Template() const {
  static const DialogTemplate kNone{};
  return template_ ? *template_ : kNone;
}

QDialog* Dialog::window() const {
  return static_cast<QDialog*>(GetSafeHwnd());
}

bool Dialog::CreateWindowFor(QWidget* parentWidget, bool modal) {
  if (GetSafeHwnd())
    return false;  // one window at a time
  const DialogTemplate& t = BuildTemplate();
  template_ = &t;
  ended_ = false;
  endCode_ = IDCANCEL;
  if (!parentWidget && parent_)
    parentWidget = parent_->GetSafeHwnd();
  Qt::WindowFlags flags = Qt::Dialog;
  if (IsChildDialog()) {
    flags = Qt::Widget;
  } else if (t.style & DS_NOCAPTION) {
    flags = Qt::Dialog | Qt::FramelessWindowHint;
  }
  auto* w = new DialogWindow(*this, parentWidget, flags);
  // QDialog makes itself a window whatever the flags say; a child is told again.
  if (IsChildDialog())
    w->setWindowFlags(Qt::Widget);
  AttachWidget(w);
  QFont font = DialogFont(t.pointSize);
  w->setFont(font);
  units_ = DialogBaseUnits(font);
  w->setWindowTitle(QString::fromStdString(TemplateText(t.captionTextId, t.caption)));
  w->resize(DluX(t.cx), DluY(t.cy));
  if (modal)
    w->setWindowModality(Qt::ApplicationModal);
  CreateControls();
  if (t.style & DS_CENTER)
    CenterWindow();
  OnInitDialog();
  return true;
}

int Dialog::DoModal() {
  if (!template_)
    return -1;
  if (!CreateWindowFor(nullptr, true))
    return -1;
  int code = ended_ ? endCode_ : Services().modal->Run(*this);
  DestroyWindow();
  return code;
}

bool Dialog::Create(QWidget* parentWidget) {
  if (!template_)
    return false;
  return CreateWindowFor(parentWidget, false);
}

void Dialog::DestroyWindow() {
  if (!GetSafeHwnd())
    return;
  OnDestroy();
  DestroyWindowNow();
}

void Dialog::EndDialog(int code) {
  endCode_ = code;
  ended_ = true;
  if (QDialog* w = window())
    w->done(code);
}

bool Dialog::UpdateData(bool saveAndValidate) {
  DataExchange dx(*this, saveAndValidate);
  DoDataExchange(dx);
  return !dx.Failed();
}

bool Dialog::OnInitDialog() {
  (void)UpdateData(false);  // filling the controls refuses nothing
  return true;
}

void Dialog::OnOK() {
  if (!UpdateData(true))
    return;
  EndDialog(IDOK);
}

void Dialog::OnCancel() {
  EndDialog(IDCANCEL);
}

bool Dialog::OnHelpInfo(const HelpInfo& info) {
  if (auto* p = dynamic_cast<Dialog*>(parent_))
    return p->OnHelpInfo(info);
  return false;
}

void Dialog::OnDetach(QWidget* w) {
  // Nothing the window or its controls do from now on may reach this object,
  // which can be gone before a window left to be deleted later.
  if (auto* d = dynamic_cast<DialogWindow*>(w))
    d->orphan();
  for (QObject* child : w->findChildren<QObject*>()) {
    QObject::disconnect(child, nullptr, w, nullptr);
    if (auto* u = dynamic_cast<UpDownWidget*>(child))
      u->onUserStep = nullptr;
  }
}

void Dialog::Command(int id, int code) {
  NotifyInfo n;
  n.id = id;
  n.code = code;
  Notify(n);
  if (n.handled || code != BN_CLICKED)
    return;
  if (id == IDOK)
    OnOK();
  if (id == IDCANCEL)
    OnCancel();
}

CommandState Dialog::QueryCommand(int id) {
  CommandState s;
  s.enabled = HasHandler(BN_CLICKED, id) || id == IDOK || id == IDCANCEL;
  return s;
}

bool Dialog::RouteCommand(int id) {
  if (!QueryCommand(id).enabled)
    return false;
  Command(id, BN_CLICKED);
  return true;
}

void Dialog::Scroll(int id, int pos, bool vertical) {
  if (vertical) {
    OnVScroll(id, pos);
  } else {
    OnHScroll(id, pos);
  }
}

void Dialog::HandleKey(int key, bool* consumed) {
  *consumed = true;
  if (PreTranslateKey(key))
    return;
  // The window's own focus widget: right even while another window is active.
  QWidget* focus = window()->focusWidget();
  if (key == Qt::Key_F1) {
    HelpInfo info{ControlIdOf(focus), QCursor::pos()};
    OnHelpInfo(info);
    return;
  }
  if (key == Qt::Key_Escape && OwnsDialogKeys()) {
    Command(IDCANCEL, BN_CLICKED);
    return;
  }
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && OwnsDialogKeys()) {
    // A push button with the focus is the default button for the moment.
    auto* button = qobject_cast<QPushButton*>(focus);
    int id =
        (button && window()->isAncestorOf(button)) ? ControlIdOf(button) : (defId_ ? defId_ : IDOK);
    QWidget* target = GetDlgItem(id);
    if (target && !target->isEnabled())
      return;
    Command(id, BN_CLICKED);
    return;
  }
  *consumed = false;
}

// ---------------------------------------------------------------- the window

void Dialog::SetWindowText(const std::string& caption) {
  if (QWidget* w = GetSafeHwnd())
    w->setWindowTitle(QString::fromStdString(caption));
}

std::string Dialog::GetWindowText() const {
  QWidget* w = GetSafeHwnd();
  return w ? w->windowTitle().toStdString() : std::string();
}

QRect Dialog::GetClientRect() const {
  QWidget* w = GetSafeHwnd();
  return w ? QRect(0, 0, w->width(), w->height()) : QRect();
}

QRect Dialog::GetWindowRect() const {
  QWidget* w = GetSafeHwnd();
  if (!w)
    return {};
  // Mapped the way mouse positions are mapped, plus the frame around it.
  QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
  if (w->isWindow()) {
    QRect f = w->frameGeometry(), g = w->geometry();
    r.adjust(f.left() - g.left(), f.top() - g.top(), f.right() - g.right(),
             f.bottom() - g.bottom());
  }
  return r;
}

void Dialog::MoveWindow(const QRect& r) {
  QWidget* w = GetSafeHwnd();
  if (!w)
    return;
  QRect frame = w->frameGeometry(), inner = w->geometry();
  // The rectangle is the outer one; Qt places the inner one.
  int dw = frame.width() - inner.width(), dh = frame.height() - inner.height();
  w->move(r.topLeft());
  w->resize(r.width() - dw, r.height() - dh);
}

void Dialog::SetClientSize(int width, int height) {
  if (QWidget* w = GetSafeHwnd())
    w->resize(width, height);
}

void Dialog::CenterWindow() {
  QWidget* w = GetSafeHwnd();
  if (w && w->isWindow())
    CenterOn(w, w->parentWidget());
}

void Dialog::ShowWindow(bool show) {
  if (QWidget* w = GetSafeHwnd())
    w->setVisible(show);
}

}  // namespace ui
