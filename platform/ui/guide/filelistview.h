#pragma once
// The guide's list view: the files of the document's current folder in a
// report list, renamed in place, sorted by a click on a column, deleted by
// command, key or context menu, and added by dropping files on it.
#include <kelnui/ctrlview.h>

#include <guide/guidedoc.h>

namespace guide {

constexpr int ID_FILE_DELETE = 32856;
constexpr int ID_FILE_RENAME = 32875;

class CFileListView : public ui::ListView {
 public:
  CFileListView();
  CGuideDoc* GetDocument() const { return static_cast<CGuideDoc*>(ui::View::GetDocument()); }

 protected:
  bool PreCreateWindow(ui::CreateStruct& cs) override;
  void OnInitialUpdate() override;
  void OnUpdate(ui::View* sender, ui::LPARAM hint, ui::UpdateHint* pHint) override;
  void OnContextMenu(int ctrlId, QPoint point) override;
  void OnKeyDown(int key, Qt::KeyboardModifiers mods) override;
  void OnDropFiles(const std::vector<std::string>& paths) override;

 private:
  void Fill();
  void OnEndLabelEdit(ui::NotifyInfo& n);
  void OnColumnClick(ui::NotifyInfo& n);
  void OnDelete();
  void OnRename();
  void OnUpdateNeedsSelection(ui::CmdUI& cmd);

  int sortColumn_ = -1;
  bool ascending_ = true;
};

}  // namespace guide
