#pragma once
// MultiDocTemplate: makes the documents of the program with their child
// frames and views, keeps them, and closes them. The template owns its
// documents and their frames; a frame owns its view.
#include <kelnui/cmdtarget.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class Document;
class MDIChildWnd;
class MDIFrameWnd;
class View;

class MultiDocTemplate : public CmdTarget {
 public:
  using DocumentFactory = std::function<std::unique_ptr<Document>()>;
  using FrameFactory = std::function<std::unique_ptr<MDIChildWnd>()>;
  using ViewFactory = std::function<std::unique_ptr<View>()>;

  // `docString` is the template's string (its resource id's text).
  MultiDocTemplate(int resourceId, std::string docString, DocumentFactory document,
                   FrameFactory frame, ViewFactory view);
  ~MultiDocTemplate() override;

  int ResourceId() const { return resourceId_; }
  const std::string& GetDocString() const { return docString_; }
  // The main frame that holds the child frames (the application's).
  void SetMainFrame(MDIFrameWnd* frame) { mainFrame_ = frame; }

  // A new document (path empty) or one opened from path, with its frame and
  // view: OnNewDocument or OnOpenDocument, then the frame's initial update
  // and, when makeVisible, the frame shown. Null when any step fails;
  // nothing is left behind then.
  Document* OpenDocumentFile(const std::string& path, bool makeVisible = true);

  // The steps of an open, for callers that arrange them themselves.
  Document* CreateNewDocument();
  MDIChildWnd* CreateNewFrame(Document* document);
  void InitialUpdateFrame(MDIChildWnd* frame, Document* document, bool makeVisible = true);

  // Destroys the document's frames (and views), calls its OnCloseDocument
  // and deletes it.
  void CloseDocument(Document* document);
  void CloseAllDocuments();

  Document* GetFirstDocument() const;
  size_t DocumentCount() const { return entries_.size(); }
  std::vector<MDIChildWnd*> FramesOf(const Document* document) const;

 private:
  struct Entry {
    std::unique_ptr<Document> document;
    std::vector<std::unique_ptr<MDIChildWnd>> frames;
  };
  Entry* find(const Document* document);

  int resourceId_;
  std::string docString_;
  DocumentFactory makeDocument_;
  FrameFactory makeFrame_;
  ViewFactory makeView_;
  MDIFrameWnd* mainFrame_ = nullptr;
  std::vector<Entry> entries_;
};

}  // namespace ui
