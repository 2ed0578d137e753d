#include <kelnui/document.h>
#include <kelnui/view.h>

#include <QWidget>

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

void Document::UpdateAllViews(View* sender, LPARAM hint) {
  // A copy: a view may close while it updates.
  const std::vector<View*> views = views_;
  for (View* v : views)
    if (v != sender)
      v->OnUpdate(sender, hint);
}

void Document::AddView(View* v) {
  if (std::find(views_.begin(), views_.end(), v) == views_.end())
    views_.push_back(v);
}

void Document::RemoveView(View* v) {
  views_.erase(std::remove(views_.begin(), views_.end(), v), views_.end());
}

View::~View() {
  if (document_)
    document_->RemoveView(this);
}

bool View::Create(MDIChildWnd* frame, Document* document) {
  frame_ = frame;
  document_ = document;
  if (document_)
    document_->AddView(this);
  QWidget* w = CreateViewWidget(nullptr);
  if (!w)
    return false;
  AttachWidget(w);
  return true;
}

QWidget* View::CreateViewWidget(QWidget* parent) {
  return new QWidget(parent);
}

void View::Detach() {
  if (document_)
    document_->RemoveView(this);
  document_ = nullptr;
  DestroyWindowNow();
}

}  // namespace ui
