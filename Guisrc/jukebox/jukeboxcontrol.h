#pragma once
// CJukeboxControl: a child dialog that shows the elements of one jukebox as
// a tree and moves media between them: by dragging a medium onto the
// mailbox, an empty drive or an empty slot; by a double click on a medium,
// which opens the move-to list; by a double click on an empty drive or
// slot, which offers "Load disc" (the mailbox's medium goes there). A move
// the jukebox refuses shows the engine's reason in the status line.
//
// The creator sets the jukebox (which must outlive the dialog) and fills
// the tree. GUI thread only.
#include <kelntk32/records.h>

#include <string>

#include <app/dialogs/kelndialog.h>
#include <jukebox/jukeboxtreectrl.h>

class CJukebox;

namespace jukebox {

class CJukeboxControl : public app::CKelnDialog {
 public:
  static const int IDD;  // IDD_JUKEBOX_CONTROL

  explicit CJukeboxControl(ui::Wnd* parent = nullptr);
  ~CJukeboxControl() override;

  void SetJukebox(CJukebox* jukebox) { jukebox_ = jukebox; }
  bool OnInitDialog() override;

  // Rebuilds the tree; false when the jukebox's information cannot be read.
  [[nodiscard]] bool FillTree();
  // One move; the tree is filled again. False when the jukebox refused.
  [[nodiscard]] bool MoveMedium(int source, int target);
  // A double click on the selected item.
  void OnTreeDoubleClick();
  // "Load disc" on the selected item.
  void OnLoadDisc();

  JukeboxTree& TreeView() { return tree_; }
  const JukeInfo_t& Info() const { return info_; }

 private:
  JukeboxTree tree_;
  CJukebox* jukebox_ = nullptr;
  JukeInfo_t info_{};
};

}  // namespace jukebox
