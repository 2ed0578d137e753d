#pragma once
// View: a window inside a child frame that shows its document. The frame
// (or a splitter in it) makes its views; each view is attached to its
// document until it goes. The view that holds the keyboard focus is the
// frame's active view and sees commands first.
//
// Input reaches the view's hooks before its control acts: keys, mouse
// buttons and moves (the mouse can be captured, with a cursor of the
// view's choosing), the context menu (OnContextMenu, by the right button
// and by Shift+F10 or the menu key, then at (-1, -1)), scrolling, size
// changes and files dropped from the desktop. A hook that calls the base
// class's version lets the control go on as usual (Default); one that does
// not keeps the event for itself.
#include <kelnui/cmdtarget.h>
#include <kelnui/document.h>
#include <kelnui/wnd.h>

#include <QPoint>

#include <string>
#include <vector>

class QAbstractScrollArea;
class QPainter;
class QWidget;

namespace ui {

class MDIChildWnd;
class SplitterWnd;
class View;
class ViewInput;

// The pane id of the view that fills a frame or a splitter pane.
constexpr int AFX_IDW_PANE_FIRST = 0xE900;

// Mouse flags of the mouse hooks.
constexpr UINT MK_LBUTTON = 0x1;
constexpr UINT MK_RBUTTON = 0x2;
constexpr UINT MK_SHIFT = 0x4;
constexpr UINT MK_CONTROL = 0x8;
constexpr UINT MK_MBUTTON = 0x10;

// What a view is made with: its document and frame.
struct CreateContext {
  Document* document = nullptr;
  MDIChildWnd* frame = nullptr;
};

class View : public Wnd, public CmdTarget, private DocumentView {
 public:
  // Every view handles ID_NEXT_PANE and ID_PREV_PANE: the keyboard moves to
  // the next (previous) pane of the splitter the view lives in. Both are
  // off for a view that is not in a splitter of several panes.
  View();
  ~View() override;

  Document* GetDocument() const { return document_; }
  MDIChildWnd* GetParentFrame() const { return frame_; }
  // The splitter whose pane holds the view; null when it fills its frame.
  SplitterWnd* GetParentSplitter() const { return splitter_; }
  // The id of the view's window in its frame or pane.
  int GetDlgCtrlID() const;
  void SetDlgCtrlID(int id);

  // Makes the view's widget inside `parent` and attaches the document.
  [[nodiscard]] bool Create(QWidget* parent, const CreateContext& context);
  [[nodiscard]] bool Create(MDIChildWnd* frame, Document* document);

  // Once, after the frame is made and the document loaded (SendInitialUpdate
  // makes sure of the once).
  virtual void OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }
  void SendInitialUpdate();
  bool HadInitialUpdate() const { return initialUpdateDone_; }
  // The document changed; sender is the view that changed it, or null.
  void OnUpdate(View* sender, LPARAM hint, UpdateHint* pHint) override {
    (void)sender, (void)hint, (void)pHint;
  }
  // The frame made this view active, or another one instead.
  virtual void OnActivateView(bool activate, View* activated, View* deactivated) {
    (void)activate, (void)activated, (void)deactivated;
  }
  // Paints a view that draws itself (a plain or a scroll view).
  virtual void OnDraw(QPainter& p) { (void)p; }

  // ---- Input hooks (points in the view's client coordinates)
  virtual void OnKeyDown(int qtKey, Qt::KeyboardModifiers mods);
  virtual void OnLButtonDown(UINT flags, QPoint point);
  virtual void OnLButtonUp(UINT flags, QPoint point);
  virtual void OnLButtonDblClk(UINT flags, QPoint point);
  virtual void OnRButtonDown(UINT flags, QPoint point);
  virtual void OnRButtonUp(UINT flags, QPoint point);
  virtual void OnMouseMove(UINT flags, QPoint point);
  virtual void OnSize(int cx, int cy) { (void)cx, (void)cy; }
  virtual void OnHScroll(int pos) { (void)pos; }
  virtual void OnVScroll(int pos) { (void)pos; }
  virtual void OnSetFocus() {}
  virtual void OnKillFocus() {}
  // Files dropped from the desktop or another program (local paths), while
  // the view accepts files; the source was told they are copied.
  virtual void OnDropFiles(const std::vector<std::string>& paths) { (void)paths; }
  void DragAcceptFiles(bool accept = true);
  bool AcceptsFiles() const { return acceptFiles_; }

  // Commands tracked with the view as owner go to the view, then its document.
  std::vector<CmdTarget*> CommandRoute() override;

  // Client coordinates and the screen.
  QPoint ClientToScreen(QPoint p) const;
  QPoint ScreenToClient(QPoint p) const;
  void SetFocus();

 protected:
  // The view's own widget; the default draws through OnDraw.
  virtual QWidget* CreateViewWidget(QWidget* parent);
  // The widgets whose mouse input and drops reach the hooks; the first is
  // where the client coordinates are, and it takes the mouse capture.
  virtual std::vector<QWidget*> MouseWidgets() const;
  // The widgets whose keys reach OnKeyDown.
  virtual std::vector<QWidget*> KeyWidgets() const;
  // True when the view's control asks for the context menu itself (list and
  // tree views); otherwise the view turns the right button and the menu keys
  // into OnContextMenu.
  virtual bool ControlMakesContextMenu() const { return false; }
  QWidget* CaptureWidget() const override;
  void OnDetach(QWidget* w) override;
  // Scroll bars whose movements reach OnHScroll and OnVScroll.
  void WatchScrollBars(QAbstractScrollArea* area);
  // Called from a hook: the event goes on to the control as usual.
  void Default() { defaultWanted_ = true; }
  // Hooks the input widgets again (after the view's control changed them).
  void WatchInput();

 private:
  friend class MDIChildWnd;
  friend class SplitterWnd;
  friend class ViewInput;
  void Detach();
  View* AsView() override { return this; }
  void OnDocumentGone() override { document_ = nullptr; }

  Document* document_ = nullptr;
  MDIChildWnd* frame_ = nullptr;
  SplitterWnd* splitter_ = nullptr;
  bool initialUpdateDone_ = false;
  bool acceptFiles_ = false;
  bool defaultWanted_ = false;
  ViewInput* input_ = nullptr;
};

}  // namespace ui
