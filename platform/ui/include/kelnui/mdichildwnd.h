#pragma once
// MDIChildWnd: a child frame inside the main frame's MDI area, holding the
// views of one document. OnCreateClient makes them: by default the one
// view the document template made fills the frame; a frame of its own
// kind makes several, in a splitter (splitterwnd.h). The document template
// makes and destroys the frame; the user's close of the frame asks the
// template to close its document.
//
// The frame's active view is the one that sees commands first: the view
// that last took the keyboard focus, or the one made active by the
// program, else the first view made.
#include <kelnui/cmdtarget.h>
#include <kelnui/view.h>
#include <kelnui/wnd.h>

#include <QPointer>

#include <memory>
#include <string>
#include <vector>

class QMdiSubWindow;

namespace ui {

class Document;
class MDIFrameWnd;

class MDIChildWnd : public Wnd, public CmdTarget {
 public:
  MDIChildWnd();
  ~MDIChildWnd() override;

  // Makes the frame in the main frame's MDI area with the views that
  // OnCreateClient makes (`view` is the template's view). False when any
  // fails (nothing is left behind).
  [[nodiscard]] bool LoadFrame(MDIFrameWnd* mainFrame, Document* document,
                               std::unique_ptr<View> view);
  // Shows the frame: -1 as it is, 1 normal, 3 maximised.
  virtual void ActivateFrame(int nCmdShow = -1);
  // Removes the views and the frame's window.
  void DestroyFrame();
  // The user closes the frame: by default its document closes with it,
  // once the window's own close event is over.
  virtual void OnClose();

  View* GetActiveView() const;
  // Makes a view the active one (OnActivateView to both views); with
  // `focus` it takes the keyboard focus too.
  void SetActiveView(View* view, bool focus = true);
  // Every view of the frame, in the order they were made.
  const std::vector<View*>& GetViews() const { return views_; }
  // Runs OnInitialUpdate once for every view that has not had it.
  void InitialUpdateViews();

  Document* GetActiveDocument() const { return document_; }
  MDIFrameWnd* GetMDIFrame() const { return mainFrame_; }
  QMdiSubWindow* SubWindow() const;
  // The area OnCreateClient fills.
  QWidget* ClientArea() const;
  void SetWindowText(const std::string& caption);
  std::string GetWindowText() const;

  // Commands tracked with the frame as owner: its active view, the
  // document, the frame.
  std::vector<CmdTarget*> CommandRoute() override;

 protected:
  // Makes the frame's views in ClientArea(); false fails the frame. The
  // default puts the template's view there.
  virtual bool OnCreateClient(const CreateContext& context);
  // The template's view, once (null afterwards).
  std::unique_ptr<View> TakeTemplateView() { return std::move(templateView_); }
  // Makes a view of the frame filling the client area; the frame owns it.
  View* CreateView(std::unique_ptr<View> view, const CreateContext& context);

 private:
  friend class View;
  void RegisterView(View* v);
  void UnregisterView(View* v);
  void FocusMoved(QWidget* now);

  std::unique_ptr<View> templateView_;
  std::vector<std::unique_ptr<View>> ownViews_;
  std::vector<View*> views_;
  View* active_ = nullptr;
  Document* document_ = nullptr;
  MDIFrameWnd* mainFrame_ = nullptr;
  QPointer<QWidget> client_;
};

}  // namespace ui
