#pragma once
// MDIChildWnd: a child frame inside the main frame's MDI area, holding one
// view of a document. The document template makes and destroys it; the
// user's close of the frame asks the template to close its document.
#include <kelnui/cmdtarget.h>
#include <kelnui/wnd.h>

#include <memory>
#include <string>

class QMdiSubWindow;

namespace ui {

class Document;
class MDIFrameWnd;
class View;

class MDIChildWnd : public Wnd, public CmdTarget {
 public:
  MDIChildWnd();
  ~MDIChildWnd() override;

  // Makes the frame in the main frame's MDI area with a view made by
  // OnCreateClient. False when either fails (nothing is left behind).
  bool LoadFrame(MDIFrameWnd* mainFrame, Document* document, std::unique_ptr<View> view);
  // Shows the frame: -1 as it is, 1 normal, 3 maximised.
  virtual void ActivateFrame(int nCmdShow = -1);
  // Removes the view and the frame's window.
  void DestroyFrame();

  View* GetActiveView() const { return view_.get(); }
  Document* GetActiveDocument() const { return document_; }
  MDIFrameWnd* GetMDIFrame() const { return mainFrame_; }
  QMdiSubWindow* SubWindow() const;
  void SetWindowText(const std::string& caption);
  std::string GetWindowText() const;

 protected:
  // Hook before the view is placed: false fails the frame.
  virtual bool OnCreateClient() { return true; }

 private:
  std::unique_ptr<View> view_;
  Document* document_ = nullptr;
  MDIFrameWnd* mainFrame_ = nullptr;
};

}  // namespace ui
