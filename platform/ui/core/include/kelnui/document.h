#pragma once
// Document: the data of one open document and the views that show it. The
// document template makes it and its frames, and deletes it when it is
// closed; views observe it and are told of changes by UpdateAllViews.
//
// Part of the layer's widget-free core: the document knows its views only
// as DocumentView, the side of a view that takes updates, so a program's
// document class links no widget library.
#include <kelnui/cmdtarget.h>
#include <kelnui/wintypes.h>

#include <string>
#include <vector>

namespace ui {

class Document;
class MultiDocTemplate;
class View;

// A hint that travels with an update from one view to the others; views
// that know the kind of hint cast it.
class UpdateHint {
 public:
  virtual ~UpdateHint() = default;
};

// What a document knows of a view attached to it. The layer's View
// (view.h) is the one implementation: it attaches itself when it is made
// and detaches when it goes.
class DocumentView {
 public:
  // The view itself, to compare with an update's sender.
  virtual View* AsView() = 0;
  // The document changed; sender is the view that changed it, or null.
  virtual void OnUpdate(View* sender, LPARAM hint, UpdateHint* pHint) = 0;

 protected:
  ~DocumentView() = default;

 private:
  friend class Document;
  // The document is deleted while the view still shows it.
  virtual void OnDocumentGone() = 0;
};

class Document : public CmdTarget {
 public:
  Document() = default;
  ~Document() override;
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // Hooks of the template's open: a new, empty document, or one read from
  // a path. False makes the template close it again at once.
  virtual bool OnNewDocument() { return true; }
  virtual bool OnOpenDocument(const std::string& path);
  // Called once before the template deletes the document, after its frames
  // have gone.
  virtual void OnCloseDocument() {}
  // Asked before the user's close of the document's last frame; false keeps it.
  virtual bool CanCloseFrame() { return true; }

  const std::string& GetTitle() const { return title_; }
  void SetTitle(const std::string& title) { title_ = title; }
  const std::string& GetPathName() const { return pathName_; }
  void SetPathName(const std::string& path) { pathName_ = path; }
  MultiDocTemplate* GetDocTemplate() const { return template_; }

  // The attached views, in the order they attached.
  std::vector<View*> Views() const;
  // OnUpdate(sender, hint, pHint) of every view but the sender. A view
  // that detaches during the round is not called after that.
  void UpdateAllViews(View* sender, LPARAM hint = 0, UpdateHint* pHint = nullptr);

  // A view attaches when it is made for this document and detaches when
  // it goes; attaching twice keeps one entry.
  void AddView(DocumentView* view);
  void RemoveView(DocumentView* view);

 private:
  friend class MultiDocTemplate;

  std::string title_;
  std::string pathName_;
  MultiDocTemplate* template_ = nullptr;
  std::vector<DocumentView*> views_;
};

}  // namespace ui
