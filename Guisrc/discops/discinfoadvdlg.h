#pragma once
// CDiscInfoAdvDlg: the Disc Information dialog over a record its opener has
// read. A tree of device, disc and sessions chooses what the list shows:
// the disc's properties, its sessions or the tracks of one session. From
// it the user copies tracks to files, picks a track to append to, erases
// the disc, ejects or closes the tray and switches the reading of ISRC codes
// and CD-Text. The dialog never reads the disc itself: Refresh and the two
// switches end it with a refresh request, and the opener reads again and
// opens a new one.
//
// Outcomes for the opener after DoModal: none (Close), RefreshRequested(),
// AppendRequested() with GetSelectedTrackRange, EraseStarted() (the erase
// job then owns the recorder).
#include <kelntk32/records.h>

#include <functional>
#include <memory>
#include <string>

#include <kelnui/imagelist.h>
#include <kelnui/tooltipctrl.h>

#include <app/dialogs/dialoganchors.h>
#include <app/dialogs/kelndialog.h>
#include <app/jobs/jobstatus.h>
#include <audio/ripwork.h>
#include <discops/discinforows.h>

class CRecorder;

namespace app {
class BackgroundJob;
class CBusyDlg;
}  // namespace app

namespace discops {

// What the dialog needs of the program around it.
struct DiscInfoDlgContext {
  std::string recorderName;
  // The folder the copy's file dialog starts in.
  std::string workingDir;
  std::function<bool()> isProjectOpen;
  std::function<void()> closeProject;
  // Asks for the erase kind and starts the erase job, which then owns the
  // recorder (a start the engine refuses gives it back); false when the
  // user cancelled the choice.
  std::function<bool()> startErase;
  // Reads one track to a file for the copy (runs on the copy's thread).
  audio::RipTrackReader reader;
  // A line in the program's log: each file a copy makes, or why it made
  // none, and how the copy ended. None: no lines.
  std::function<void(const std::string&)> logLine;
  std::function<bool()> eject;
  std::function<bool()> retract;
};

class CDiscInfoAdvDlg : public app::CKelnDialog {
 public:
  static const int IDD;  // IDD_DISC_INFO_ADV

  // Read state: 2 the record was read, 1 no disc (toolkit error 2020),
  // 0 the read failed otherwise. The record stays the caller's and must
  // outlive the dialog.
  CDiscInfoAdvDlg(const TKDiscInfoEx_t* disc, int readState, DiscInfoDlgContext context,
                  ui::Wnd* parent = nullptr);
  ~CDiscInfoAdvDlg() override;

  // The read switches: set before DoModal, read back after it.
  bool isrcOn = false;
  bool cdTextOn = false;

  bool RefreshRequested() const { return refreshRequested_; }
  bool AppendRequested() const { return appendRequested_; }
  bool EraseStarted() const { return eraseStarted_; }
  void GetSelectedTrackRange(int& session, int& track) const {
    session = appendSession_;
    track = appendTrack_;
  }

  ListMode Mode() const { return mode_; }
  // A copy of tracks to files runs; the dialog stays until it has ended.
  bool Copying() const { return job_ != nullptr; }
  const app::JobStatus& LastStatus() const { return lastStatus_; }
  // What the busy window's Cancel does: the copy stops before the next track.
  void CancelCopy();

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnTimer(int id) override;
  void OnContextMenu(int ctrlId, QPoint screenPos) override;

  // The tip a control shows; empty without one.
  std::string TipOf(int ctrlId) const { return tips_.GetText(ctrlId); }

  // The commands, as their buttons and menu items run them.
  void OnRefresh();
  void OnAppendTo();
  void OnCopyTracks();
  void OnErase();
  void OnEject();
  void OnRetract();

 private:
  void ResetTree();
  void BuildTree();
  void OnTreeSelection();
  void SetListMode(ListMode mode);
  void ShowMessage(const std::string& text);
  void ShowProperties();
  void ShowSessions();
  void ShowTracks(int session);
  void EnableButtons();
  void SetSwitchCaptions();
  void FinishCopy();
  // The tracks the copy has finished since the last look, into the log.
  void TakeResults();

  const TKDiscInfoEx_t* disc_;
  int readState_;
  DiscInfoDlgContext context_;
  bool isCd_ = false;
  bool treeReady_ = false;
  int session_ = -1;
  ListMode mode_ = ListMode::None;
  bool refreshRequested_ = false;
  bool appendRequested_ = false;
  bool eraseStarted_ = false;
  int appendSession_ = 0;
  int appendTrack_ = 0;
  std::unique_ptr<app::BackgroundJob> job_;
  std::shared_ptr<audio::RipResults> results_;
  int copied_ = 0;          // files the running or last copy made
  std::string copyFolder_;  // where it makes them
  std::unique_ptr<app::CBusyDlg> busy_;
  app::JobStatus lastStatus_;
  ui::ImageList images_;
  ui::ToolTipCtrl tips_;
  app::DialogAnchors anchors_;
};

}  // namespace discops
