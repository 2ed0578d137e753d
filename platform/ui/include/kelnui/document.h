#pragma once
// Document: the data of one open document and the views that show it. The
// document template makes it and its frames, and deletes it when it is
// closed; views observe it and are told of changes by UpdateAllViews.
#include <kelnui/cmdtarget.h>
#include <kelnui/wintypes.h>

#include <string>
#include <vector>

namespace ui {

class MultiDocTemplate;
class UpdateHint;
class View;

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

  const std::vector<View*>& Views() const { return views_; }
  // OnUpdate(sender, hint, pHint) of every view but the sender.
  void UpdateAllViews(View* sender, LPARAM hint = 0, UpdateHint* pHint = nullptr);

 private:
  friend class MultiDocTemplate;
  friend class View;
  void AddView(View* v);
  void RemoveView(View* v);

  std::string title_;
  std::string pathName_;
  MultiDocTemplate* template_ = nullptr;
  std::vector<View*> views_;
};

}  // namespace ui
