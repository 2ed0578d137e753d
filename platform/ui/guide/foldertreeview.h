#pragma once
// The guide's tree view: the document's folders, each folder's subfolders
// made when it first opens. Selecting a folder makes it the document's
// current folder and tells the other views with a hint.
#include <kelnui/ctrlview.h>

#include <guide/guidedoc.h>

namespace guide {

constexpr int ID_UP_ONE_LEVEL = 32863;

class CFolderTreeView : public ui::TreeView {
 public:
  CFolderTreeView();
  CGuideDoc* GetDocument() const { return static_cast<CGuideDoc*>(ui::View::GetDocument()); }

 protected:
  bool PreCreateWindow(ui::CreateStruct& cs) override;
  void OnInitialUpdate() override;

 private:
  ui::HTREEITEM AddFolderNode(ui::HTREEITEM parent, const std::string& folder,
                              const std::string& name);
  std::string FolderOf(ui::HTREEITEM item) const;
  void OnItemExpanding(ui::NotifyInfo& n);
  void OnSelChanged(ui::NotifyInfo& n);
  void OnUpOneLevel();
  void OnUpdateUpOneLevel(ui::CmdUI& cmd);

  std::vector<std::string> folders_;  // item data is the index here
};

}  // namespace guide
