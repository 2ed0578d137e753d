#pragma once
// CJukeboxCtrlDlg: the control dialog inside the Jukebox docking bar. It
// lists every jukebox opened so far, shows the elements of the current one
// as a tree and moves media between them: by dragging a medium onto the
// mailbox, an empty drive or an empty slot; by the move-to list that a
// right click on a medium opens; by "Load disc" on an empty drive or slot,
// which moves the mailbox's medium there. Every move is one
// CJukebox::mf_MoveMedium, after which the tree is read again; a refused
// move shows the engine's reason in the status line.
//
// The jukeboxes belong to the device table; they must outlive the dialog.
// GUI thread only.
#include <kelntk32/records.h>
#include <kelnui/dialog.h>

#include <functional>
#include <string>

#include <jukebox/jukeboxtreectrl.h>

class CJukebox;

namespace jukebox {

class CJukeboxCtrlDlg : public ui::Dialog {
 public:
  static const int IDD;  // IDD_JUKEBOX_BAR

  explicit CJukeboxCtrlDlg(ui::Wnd* parent = nullptr);
  ~CJukeboxCtrlDlg() override;

  bool OnInitDialog() override;

  // A jukebox was opened: its entry goes to the top of the list (the
  // "No jukeboxes initialized" entry goes first).
  void AddJukebox(CJukebox* jukebox);
  // Shows the list's first jukebox, enabling the list and both buttons.
  void SelectFirstJukebox();
  // Makes the jukebox the current one and builds its tree; false, with
  // nothing changed, when its information cannot be read.
  [[nodiscard]] bool ShowJukebox(CJukebox* jukebox);
  // One move of a medium between two elements of the current jukebox; the
  // tree is built again afterwards. False when the jukebox refused.
  [[nodiscard]] bool MoveMedium(int source, int target);

  // The "Refresh Info" and "Settings" buttons.
  void OnRefreshInfo();
  void OnSettings();
  // What "Settings" opens for the current jukebox.
  using SettingsOpener = std::function<void(CJukebox*)>;
  void SetSettingsOpener(SettingsOpener opener) { settingsOpener_ = std::move(opener); }

  // A right click on the tree, which acts on the selected item.
  void OnTreeRightClick();
  // "Load disc": the mailbox's medium goes to the selected element.
  void OnLoadDisc();

  CJukebox* Current() const { return current_; }
  const JukeInfo_t& Info() const { return info_; }
  JukeboxTree& TreeView() { return tree_; }

 private:
  void Layout();
  void OnJukeboxChosen();
  void SetStatus(const std::string& text);

  JukeboxTree tree_;
  CJukebox* current_ = nullptr;
  JukeInfo_t info_{};
  SettingsOpener settingsOpener_;
};

}  // namespace jukebox
