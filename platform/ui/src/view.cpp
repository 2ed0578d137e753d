/*
 * Ties a View to a widget (a ViewCanvas unless CreateViewWidget is overridden), to its document
 * and to its frame, and routes that widget's input through a ViewInput event filter into
 * OnKeyDown, OnLButtonDown and the other handlers. The filter clears defaultWanted_ before each
 * handler and consumes the event unless it comes back set; the base handlers only call Default().
 * An unconsumed right release or context-menu key becomes OnContextMenu unless the control makes
 * its own menu. Scrolling in a scroll area around the mouse widgets reaches OnVScroll and
 * OnHScroll; detaching makes the filter and the canvases forget the view.
 */
#include <kelnui/document.h>
#include <kelnui/mdichildwnd.h>
#include <kelnui/splitterwnd.h>
#include <kelnui/view.h>

#include <QAbstractScrollArea>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWidget>

#include "controlwidget.h"
#include "viewinput.h"

namespace ui {

namespace {

// Maps held buttons and Shift or Ctrl to MK_ bits. Example: left held with Shift gives MK_LBUTTON
// | MK_SHIFT. Alt has no bit.
UINT mouseFlags(const QMouseEvent* m) {
  UINT f = 0;
  if (m->buttons() & Qt::LeftButton)
    f |= MK_LBUTTON;
  if (m->buttons() & Qt::RightButton)
    f |= MK_RBUTTON;
  if (m->buttons() & Qt::MiddleButton)
    f |= MK_MBUTTON;
  if (m->modifiers() & Qt::ShiftModifier)
    f |= MK_SHIFT;
  if (m->modifiers() & Qt::ControlModifier)
    f |= MK_CONTROL;
  return f;
}

}  // namespace

ViewCanvas::ViewCanvas(QWidget* parent, View* view) : QWidget(parent), view_(view) {
  setFocusPolicy(Qt::StrongFocus);
}

void ViewCanvas::paintEvent(QPaintEvent*) {
  // A canvas whose view was forgotten on detach paints nothing.
  if (!view_)
    return;
  QPainter p(this);
  view_->OnDraw(p);
}

// ---------------------------------------------------------------- input

bool ViewInput::eventFilter(QObject* watched, QEvent* e) {
  View* v = view_;
  auto* w = qobject_cast<QWidget*>(watched);
  if (!v || !w)
    return false;
  // The widget lists are fetched again for each event, so they follow whatever MouseWidgets and
  // KeyWidgets return now.
  const std::vector<QWidget*> mouse = v->MouseWidgets();
  const std::vector<QWidget*> keys = v->KeyWidgets();
  const bool isMouse = std::find(mouse.begin(), mouse.end(), w) != mouse.end();
  const bool isKey = std::find(keys.begin(), keys.end(), w) != keys.end();
  const int id = v->GetDlgCtrlID();
  switch (e->type()) {
    case QEvent::KeyPress: {
      if (!isKey)
        return false;
      auto* k = static_cast<QKeyEvent*>(e);
      v->defaultWanted_ = false;
      v->OnKeyDown(k->key(), k->modifiers());
      if (!v->defaultWanted_)
        return true;
      if (!v->ControlMakesContextMenu() &&
          ControlWidget::isContextMenuKey(k->key(), k->modifiers())) {
        v->OnContextMenu(id, QPoint(-1, -1));
        return true;
      }
      return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
      if (!isMouse || mouse.empty())
        return false;
      auto* m = static_cast<QMouseEvent*>(e);
      const QPoint global = m->globalPosition().toPoint();
      // Points are mapped into the first mouse widget, whichever widget got the event, so handlers
      // see one coordinate space that matches ClientToScreen.
      const QPoint point = mouse.front()->mapFromGlobal(global);
      const UINT flags = mouseFlags(m);
      v->defaultWanted_ = false;
      if (e->type() == QEvent::MouseMove) {
        v->OnMouseMove(flags, point);
      } else if (m->button() == Qt::LeftButton) {
        if (e->type() == QEvent::MouseButtonPress)
          v->OnLButtonDown(flags, point);
        else if (e->type() == QEvent::MouseButtonRelease)
          v->OnLButtonUp(flags, point);
        else
          v->OnLButtonDblClk(flags, point);
      } else if (m->button() == Qt::RightButton) {
        // A right press and a right double-click both go to OnRButtonDown.
        if (e->type() == QEvent::MouseButtonRelease)
          v->OnRButtonUp(flags, point);
        else
          v->OnRButtonDown(flags, point);
      } else {
        // Middle and other buttons have no handler and are left to the widget.
        v->defaultWanted_ = true;
      }
      if (!v->defaultWanted_)
        return true;
      // Only a right release the handler left to the default, on a control that makes no menu of
      // its own, turns into OnContextMenu at the global point.
      if (e->type() == QEvent::MouseButtonRelease && m->button() == Qt::RightButton &&
          !v->ControlMakesContextMenu()) {
        v->OnContextMenu(id, global);
        return true;
      }
      return false;
    }
    case QEvent::Resize:
      // Only the view's own widget reports sizes, not child mouse widgets.
      if (w == v->GetSafeHwnd())
        v->OnSize(w->width(), w->height());
      return false;
    case QEvent::FocusIn:
      if (isKey)
        v->OnSetFocus();
      return false;
    case QEvent::FocusOut:
      if (isKey)
        v->OnKillFocus();
      return false;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop: {
      if (!isMouse)
        return false;
      // drops_ tracks the drag events and returns paths only for an accepted file drop;
      // acceptFiles_ decides acceptance.
      const std::vector<std::string> paths = drops_.Handle(e, v->acceptFiles_);
      if (!paths.empty())
        v->OnDropFiles(paths);
      // The control's own handling of a leave stays.
      return e->type() != QEvent::DragLeave;
    }
    default:
      return false;
  }
}

// ---------------------------------------------------------------- view

View::View() {
  // ID_PREV_PANE moves backward and ID_NEXT_PANE forward. Both do nothing, and are shown disabled,
  // outside a splitter or when it cannot move.
  OnCommandRange(ID_NEXT_PANE, ID_PREV_PANE, [this](int id) {
    if (splitter_)
      splitter_->ActivateNext(id == ID_PREV_PANE);
  });
  OnUpdateCommandUIRange(ID_NEXT_PANE, ID_PREV_PANE, [this](CmdUI& cmd) {
    cmd.Enable(splitter_ && splitter_->CanActivateNext(cmd.Id() == ID_PREV_PANE));
  });
}

View::~View() {
  // The view is unregistered from document and frame before its window is destroyed.
  if (document_)
    document_->RemoveView(this);
  if (frame_)
    frame_->UnregisterView(this);
  DestroyWindowNow();
}

int View::GetDlgCtrlID() const {
  QWidget* w = GetSafeHwnd();
  // The id lives as a property on the widget; without a widget it reads as 0 and setting it does
  // nothing.
  return w ? w->property(kCtrlIdProperty).toInt() : 0;
}

void View::SetDlgCtrlID(int id) {
  if (QWidget* w = GetSafeHwnd())
    w->setProperty(kCtrlIdProperty, id);
}

bool View::Create(QWidget* parent, const CreateContext& context) {
  frame_ = context.frame;
  document_ = context.document;
  if (document_)
    document_->AddView(this);
  if (frame_)
    frame_->RegisterView(this);
  QWidget* w = CreateViewWidget(parent);
  if (!w)
    return false;
  AttachWidget(w);
  // A widget that brought no id gets AFX_IDW_PANE_FIRST.
  if (!w->property(kCtrlIdProperty).isValid())
    w->setProperty(kCtrlIdProperty, AFX_IDW_PANE_FIRST);
  // A view that is a control (a list, a tree) hears its own notifications.
  if (auto* control = dynamic_cast<ControlWidget*>(w))
    control->setOwner(Handle());
  input_ = new ViewInput(w, this);
  WatchInput();
  // Views that scroll tell their scrolling to the hooks.
  for (QWidget* m : MouseWidgets()) {
    // Walks up from each mouse widget to the view's own widget, inclusive, never above it, and
    // watches the nearest scroll area it finds.
    for (QWidget* p = m; p; p = p == w ? nullptr : p->parentWidget()) {
      if (auto* area = qobject_cast<QAbstractScrollArea*>(p)) {
        WatchScrollBars(area);
        break;
      }
    }
  }
  return true;
}

bool View::Create(MDIChildWnd* frame, Document* document) {
  return Create(nullptr, CreateContext{document, frame});
}

void View::SendInitialUpdate() {
  // OnInitialUpdate runs at most once per view.
  if (initialUpdateDone_)
    return;
  initialUpdateDone_ = true;
  OnInitialUpdate();
}

QWidget* View::CreateViewWidget(QWidget* parent) {
  return new ViewCanvas(parent, this);
}

std::vector<QWidget*> View::MouseWidgets() const {
  QWidget* w = GetSafeHwnd();
  return w ? std::vector<QWidget*>{w} : std::vector<QWidget*>{};
}

std::vector<QWidget*> View::KeyWidgets() const {
  // Calls the base MouseWidgets by name, so by default the keys go to the view's own widget even
  // when a subclass overrides MouseWidgets.
  return View::MouseWidgets();
}

// The first mouse widget, the same one the filter maps mouse points into, so client coordinates
// agree.
QWidget* View::CaptureWidget() const {
  const std::vector<QWidget*> mouse = MouseWidgets();
  return mouse.empty() ? nullptr : mouse.front();
}

void View::WatchInput() {
  QWidget* w = GetSafeHwnd();
  if (!w || !input_)
    return;
  // Installing the same filter again on a widget in both lists does not make it run twice.
  w->installEventFilter(input_);
  for (QWidget* m : MouseWidgets()) {
    m->installEventFilter(input_);
    m->setAcceptDrops(acceptFiles_);
  }
  for (QWidget* k : KeyWidgets())
    k->installEventFilter(input_);
}

void View::WatchScrollBars(QAbstractScrollArea* area) {
  if (!area || !input_)
    return;
  // input_ is the connection context, so these connections end when it is destroyed.
  QObject::connect(area->verticalScrollBar(), &QScrollBar::valueChanged, input_,
                   [this](int pos) { OnVScroll(pos); });
  QObject::connect(area->horizontalScrollBar(), &QScrollBar::valueChanged, input_,
                   [this](int pos) { OnHScroll(pos); });
}

void View::DragAcceptFiles(bool accept) {
  // Stored so WatchInput and the drop handling use the same setting later.
  acceptFiles_ = accept;
  for (QWidget* m : MouseWidgets())
    m->setAcceptDrops(accept);
}

void View::OnKeyDown(int, Qt::KeyboardModifiers) {
  Default();
}
void View::OnLButtonDown(UINT, QPoint) {
  Default();
}
void View::OnLButtonUp(UINT, QPoint) {
  Default();
}
void View::OnLButtonDblClk(UINT, QPoint) {
  Default();
}
void View::OnRButtonDown(UINT, QPoint) {
  Default();
}
void View::OnRButtonUp(UINT, QPoint) {
  Default();
}
void View::OnMouseMove(UINT, QPoint) {
  Default();
}

std::vector<CmdTarget*> View::CommandRoute() {
  // Commands are tried on the view first, then its document.
  std::vector<CmdTarget*> route{this};
  if (document_)
    route.push_back(document_);
  return route;
}

QPoint View::ClientToScreen(QPoint p) const {
  QWidget* w = CaptureWidget();
  return w ? w->mapToGlobal(p) : p;
}

QPoint View::ScreenToClient(QPoint p) const {
  QWidget* w = CaptureWidget();
  return w ? w->mapFromGlobal(p) : p;
}

void View::SetFocus() {
  // Focus goes to the first key widget, if there is one.
  const std::vector<QWidget*> keys = KeyWidgets();
  if (!keys.empty())
    keys.front()->setFocus(Qt::OtherFocusReason);
}

void View::OnDetach(QWidget* w) {
  // The filter and every canvas in the widget's tree drop their view pointer, so events or paints
  // arriving during teardown stop at them.
  if (input_)
    input_->forget();
  input_ = nullptr;
  if (auto* canvas = dynamic_cast<ViewCanvas*>(w))
    canvas->forget();
  // Not qobject_cast: the canvas is a plain subclass without a meta-object.
  for (QWidget* child : w->findChildren<QWidget*>())
    if (auto* canvas = dynamic_cast<ViewCanvas*>(child))
      canvas->forget();
}

void View::Detach() {
  // Leaves the document and destroys the window now; the frame registration is undone only in the
  // destructor.
  if (document_)
    document_->RemoveView(this);
  document_ = nullptr;
  DestroyWindowNow();
}

}  // namespace ui
