#pragma once
// View: a window inside a child frame that shows its document. The template
// makes it with the frame; it is attached to its document until it goes.
#include <kelnui/cmdtarget.h>
#include <kelnui/wnd.h>

class QWidget;

namespace ui {

class Document;
class MDIChildWnd;

class View : public Wnd, public CmdTarget {
 public:
  View() = default;
  ~View() override;

  Document* GetDocument() const { return document_; }
  MDIChildWnd* GetParentFrame() const { return frame_; }

  // Makes the view's widget inside the frame and attaches the document.
  bool Create(MDIChildWnd* frame, Document* document);

  // Once, after the frame is made and the document loaded.
  virtual void OnInitialUpdate() { OnUpdate(nullptr, 0); }
  // The document changed; sender is the view that changed it, or null.
  virtual void OnUpdate(View* sender, LPARAM hint) { (void)sender, (void)hint; }

 protected:
  // The view's own widget; the default is an empty one.
  virtual QWidget* CreateViewWidget(QWidget* parent);

 private:
  friend class Document;
  friend class MDIChildWnd;
  void Detach();

  Document* document_ = nullptr;
  MDIChildWnd* frame_ = nullptr;
};

}  // namespace ui
