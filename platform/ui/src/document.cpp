#include <kelnui/document.h>
#include <kelnui/view.h>

#include <algorithm>

namespace ui {

Document::~Document() {
  for (View* v : views_)
    v->document_ = nullptr;
}

bool Document::OnOpenDocument(const std::string& path) {
  SetPathName(path);
  return true;
}

void Document::UpdateAllViews(View* sender, LPARAM hint, UpdateHint* pHint) {
  // A copy: a view may close while it updates; one that has gone is skipped.
  const std::vector<View*> views = views_;
  for (View* v : views)
    if (v != sender && std::find(views_.begin(), views_.end(), v) != views_.end())
      v->OnUpdate(sender, hint, pHint);
}

void Document::AddView(View* v) {
  if (std::find(views_.begin(), views_.end(), v) == views_.end())
    views_.push_back(v);
}

void Document::RemoveView(View* v) {
  views_.erase(std::remove(views_.begin(), views_.end(), v), views_.end());
}

}  // namespace ui
