#include <kelnui/document.h>

#include <algorithm>

namespace ui {

Document::~Document() {
  // A copy: a view told of the going may detach itself.
  const std::vector<DocumentView*> views = views_;
  views_.clear();
  for (DocumentView* v : views)
    v->OnDocumentGone();
}

bool Document::OnOpenDocument(const std::string& path) {
  SetPathName(path);
  return true;
}

std::vector<View*> Document::Views() const {
  std::vector<View*> views;
  for (DocumentView* v : views_)
    views.push_back(v->AsView());
  return views;
}

void Document::UpdateAllViews(View* sender, LPARAM hint, UpdateHint* pHint) {
  // A copy: a view may close while it updates; one that has gone is skipped.
  const std::vector<DocumentView*> views = views_;
  for (DocumentView* v : views)
    if (std::find(views_.begin(), views_.end(), v) != views_.end() && v->AsView() != sender)
      v->OnUpdate(sender, hint, pHint);
}

void Document::AddView(DocumentView* view) {
  if (std::find(views_.begin(), views_.end(), view) == views_.end())
    views_.push_back(view);
}

void Document::RemoveView(DocumentView* view) {
  std::erase(views_, view);
}

}  // namespace ui
