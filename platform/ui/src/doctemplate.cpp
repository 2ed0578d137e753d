/*
 * Owns each document the template creates together with the frames showing it, kept in creation
 * order. OpenDocumentFile runs CreateNewDocument, then CreateNewFrame, then OnNewDocument for an
 * empty path or OnOpenDocument otherwise, and finally InitialUpdateFrame. Any failure closes the
 * document again. The destructor closes whatever is left.
 */
#include <kelnui/doctemplate.h>
#include <kelnui/document.h>
#include <kelnui/mdichildwnd.h>
#include <kelnui/mdiframewnd.h>
#include <kelnui/view.h>

#include <algorithm>

namespace ui {

MultiDocTemplate::MultiDocTemplate(int resourceId, std::string docString, DocumentFactory document,
                                   FrameFactory frame, ViewFactory view)
    : resourceId_(resourceId),
      docString_(std::move(docString)),
      makeDocument_(std::move(document)),
      makeFrame_(std::move(frame)),
      makeView_(std::move(view)) {}

MultiDocTemplate::~MultiDocTemplate() {
  CloseAllDocuments();
}

Document* MultiDocTemplate::CreateNewDocument() {
  std::unique_ptr<Document> doc = makeDocument_ ? makeDocument_() : nullptr;
  if (!doc)
    return nullptr;
  // The document learns its template before any frame or view is made for it.
  doc->template_ = this;
  entries_.push_back({std::move(doc), {}});
  return entries_.back().document.get();
}

MDIChildWnd* MultiDocTemplate::CreateNewFrame(Document* document) {
  Entry* entry = find(document);
  // A document this template did not create gets no frame.
  if (!entry || !makeFrame_ || !makeView_)
    return nullptr;
  std::unique_ptr<MDIChildWnd> frame = makeFrame_();
  // A frame that fails LoadFrame is destroyed here and nullptr is returned, while the document
  // stays listed; OpenDocumentFile then closes it.
  if (!frame || !frame->LoadFrame(mainFrame_, document, makeView_()))
    return nullptr;
  entry->frames.push_back(std::move(frame));
  return entry->frames.back().get();
}

void MultiDocTemplate::InitialUpdateFrame(MDIChildWnd* frame, Document* document,
                                          bool makeVisible) {
  if (!frame)
    return;
  // Views the frame already brought up in an order of its own are left alone.
  frame->InitialUpdateViews();
  if (makeVisible)
    frame->ActivateFrame(-1);
  (void)document;
}

Document* MultiDocTemplate::OpenDocumentFile(const std::string& path, bool makeVisible) {
  Document* doc = CreateNewDocument();
  if (!doc)
    return nullptr;
  MDIChildWnd* frame = CreateNewFrame(doc);
  bool ok = frame && (path.empty() ? doc->OnNewDocument() : doc->OnOpenDocument(path));
  if (!ok) {
    CloseDocument(doc);
    return nullptr;
  }
  InitialUpdateFrame(frame, doc, makeVisible);
  return doc;
}

void MultiDocTemplate::CloseDocument(Document* document) {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const Entry& e) { return e.document.get() == document; });
  if (it == entries_.end())
    return;
  // The entry is removed from the list before any callback runs, so a repeated CloseDocument for
  // the same document returns at once.
  Entry entry = std::move(*it);
  entries_.erase(it);
  // Frames are destroyed before OnCloseDocument runs and before the document is freed.
  for (auto& frame : entry.frames)
    frame->DestroyFrame();
  entry.frames.clear();
  entry.document->OnCloseDocument();
  entry.document.reset();
  if (mainFrame_)
    mainFrame_->OnUpdateFrameTitle();
}

void MultiDocTemplate::CloseAllDocuments() {
  // Each CloseDocument call erases the front entry, so the loop ends once every document is
  // closed.
  while (!entries_.empty())
    CloseDocument(entries_.front().document.get());
}

Document* MultiDocTemplate::GetFirstDocument() const {
  return entries_.empty() ? nullptr : entries_.front().document.get();
}

std::vector<MDIChildWnd*> MultiDocTemplate::FramesOf(const Document* document) const {
  // An unknown document gives an empty list.
  std::vector<MDIChildWnd*> frames;
  for (const Entry& e : entries_)
    if (e.document.get() == document)
      for (const auto& f : e.frames)
        frames.push_back(f.get());
  return frames;
}

MultiDocTemplate::Entry* MultiDocTemplate::find(const Document* document) {
  for (Entry& e : entries_)
    if (e.document.get() == document)
      return &e;
  return nullptr;
}

}  // namespace ui
