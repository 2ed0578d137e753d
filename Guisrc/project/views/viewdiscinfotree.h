#pragma once
// CViewDiscInfoTree: the device, its disc and the disc's sessions as a
// tree, the companion of a disc-information list in a track view. Choosing
// the device shows the disc's properties in the list, choosing the disc its
// sessions; a session item changes nothing. Refresh reads the disc again;
// Eject and Retract move the tray.
#include <kelntk32/records.h>
#include <kelnui/ctrlview.h>
#include <kelnui/imagelist.h>

#include <memory>

#include <project/views/explorerdrives.h>

class CRecorder;

namespace project {

class CViewDiscInfoList;

// Makes a track view's panes: this tree and a disc-information list over
// `drives`, the tree filling the list.
struct DiscInfoPanes;
DiscInfoPanes DiscInfoViewPanes(ExplorerDrives* drives);

class CViewDiscInfoTree : public ui::TreeView {
 public:
  CViewDiscInfoTree();
  ~CViewDiscInfoTree() override;

  // The recorder whose disc the tree shows (not owned); null: none.
  void SetRecorder(CRecorder* recorder) { recorder_ = recorder; }
  void SetDiscInfoList(CViewDiscInfoList* list) { list_ = list; }

  // Reads the disc and builds the tree: the device, the disc ("CD", "DVD",
  // with "-RW" when erasable) and one item a session, the device chosen.
  // Without a disc the device alone is marked "[no disc]" and the list
  // says no disc is loaded.
  void BuildTree();
  bool TreeReady() const { return treeReady_; }
  const TKDiscInfoEx_t& DiscInfo() const { return *disc_; }

  void OnEject();
  void OnRetract();

 protected:
  bool PreCreateWindow(ui::CreateStruct& cs) override;
  void OnContextMenu(int ctrlId, QPoint screenPos) override;

 private:
  void OnSelectionChanged(ui::NotifyInfo& n);

  std::unique_ptr<TKDiscInfoEx_t> disc_;
  ui::ImageList images_;  // device, disc and sessions
  CRecorder* recorder_ = nullptr;
  CViewDiscInfoList* list_ = nullptr;
  bool treeReady_ = false;
};

}  // namespace project
