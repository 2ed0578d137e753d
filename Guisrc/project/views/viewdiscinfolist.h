#pragma once
// CViewDiscInfoList: the disc in a recorder, shown in the upper right pane
// of a project instead of the folder's files: the tracks of one session
// (with titles looked up on the CDDB server when the settings ask for
// them), the disc's properties, its sessions, or one message line. In the
// track list the user edits title, artist and album in place, sets the
// album or artist of every row at once, ejects, closes the tray, reads the
// disc again, and drags audio tracks onto the project's file or track
// list, which reads them into WAV files and adds those to the project.
//
// The commands act on the drive of the last track display; before one,
// and while a command holds that drive, they say the device is locked.
//
// The CDDB lookup of a track display runs as a background job: the rows
// show at once with their placeholder titles, which the answer replaces
// when the job has ended (polled on the view's timer). Meanwhile the edits,
// set-all and dragging, which take those titles, wait; another display, the
// pane's showing something else (StopLookup) or the view's end stops the
// lookup without a message.
#include <kelntk32/records.h>
#include <kelnui/ctrlview.h>
#include <kelnui/imagelist.h>

#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <app/dialogs/lvedit.h>
#include <audio/freedbclient.h>
#include <audio/freedblookupjob.h>
#include <project/views/explorerdrives.h>

class QWidget;

namespace project {
// A tray that did not move: the engine's words in a box captioned with the
// command (`eject`, else the closing of the tray).
void ShowTrayRefusal(const TKError_t& err, bool eject);
}  // namespace project

namespace app {
class BackgroundJob;
}  // namespace app

namespace discops {
struct DiscTitles;
}  // namespace discops

namespace project {

class BusyWindow;
class CKELNProjectListBase;

// Reads the recorder's disc in its own command mode as the main frame's
// disc read does, under the wait cursor and the busy window "Reading Disc
// Information..." over the main window, which it disables (through the
// view's document; no busy window for a view without one). True when read.
[[nodiscard]] bool ReadDiscWaiting(ui::View& view, CRecorder& recorder, TKDiscInfoEx_t& disc,
                                   uint32_t flags);

class CViewDiscInfoList : public ui::ListView {
 public:
  enum class Mode { None, Properties, Sessions, Tracks, NoDisc, DeviceLocked };

  CViewDiscInfoList();
  ~CViewDiscInfoList() override;

  // The drives whose recorders the commands take, and the settings' source.
  void SetDrives(ExplorerDrives* drives) { drives_ = drives; }

  // ---- what the explorer tree and the disc-information tree show here
  // The tracks of `session` (from 1) of `disc`, remembering `drivePath`
  // (the drive's folder) for the commands.
  void ShowTracks(const TKDiscInfoEx_t& disc, int session, const std::string& drivePath);
  void ShowDiscInformation(const TKDiscInfoEx_t& disc);
  void ShowSessions(const TKDiscInfoEx_t& disc);
  void ShowNoDisc();
  void ShowDeviceLocked();

  Mode ListMode() const { return mode_; }
  const std::string& DrivePath() const { return drivePath_; }
  // The titles of the track list came from a CDDB entry.
  bool TitlesLookedUp() const { return freeDbValid_; }
  // The CDDB lookup of the shown tracks is under way.
  bool LookingUp() const { return lookup_ && lookup_->Running(); }
  // Ends a running lookup without a word, for a pane that no longer shows
  // the list.
  void StopLookup();

  // ---- commands
  void OnRefresh();
  void OnEject();
  void OnRetract();
  void OnSetAlbum();
  void OnSetArtist();

  // ---- in-place editing of title, artist and album
  [[nodiscard]] bool BeginCellEdit(int row, int column);
  app::CLVEdit* CellEditor() const { return editor_.data(); }

  // ---- dragging tracks into the project
  // Reads the selected audio tracks into WAV files of the settings' folder
  // and, once read, adds each to `target`. A row that is not an audio track
  // is refused with a warning and the others still go. The reading runs
  // as a background job under a busy window; Copying() until it ended.
  void DropTracks(CKELNProjectListBase& target);
  // The same for the rows a drag began with.
  void DropTracks(CKELNProjectListBase& target, const std::vector<int>& rows);
  bool Copying() const { return job_ != nullptr; }
  bool IsDragging() const { return dragging_; }

  void OnTimer(int id) override;

 protected:
  bool PreCreateWindow(ui::CreateStruct& cs) override;
  void OnContextMenu(int ctrlId, QPoint screenPos) override;
  void OnLButtonDblClk(ui::UINT flags, QPoint point) override;
  void OnMouseMove(ui::UINT flags, QPoint point) override;
  void OnLButtonUp(ui::UINT flags, QPoint point) override;

 private:
  struct Dropped {
    int track = 0;
    std::string path;
    bool replace = false;  // the user agreed to lose a file at `path`
    std::string title;
    std::string artist;
  };

  // Runs `use` on the recorder of the shown drive and gives it back; false,
  // and the device-locked message, when no recorder is free.
  [[nodiscard]] bool WithRecorder(const std::function<void(CRecorder&)>& use);
  void SetMode(Mode mode);
  void ShowMessage(Mode mode, const std::string& text);
  // Rows of the shown tracks with `titles`; `titlesOnly` rewrites only the
  // title, artist and album of the rows in place.
  void FillTrackRows(const discops::DiscTitles& titles, bool titlesOnly);
  void Lookup(const DiscInfoListSettings& settings);
  void OnLookupEnded();
  static constexpr int kLookupTimer = 32;
  void SetAllRows(int column, int caption, int prompt);
  void EndCellEdit();
  void OnBeginDrag(ui::NotifyInfo& n);
  // The project list under a point of the screen; null over anything else.
  static CKELNProjectListBase* DropTargetAt(QPoint screenPos);
  // The path a dropped track is read into, after asking for another name
  // when it exists (unless `overwrite`); `replace` says whether the user
  // agreed to lose a file there (the setting, or Cancel: "overwrite it").
  std::string DropPath(const std::string& folder, std::string name, bool overwrite, bool& replace);
  void FinishDrop();

  ExplorerDrives* drives_ = nullptr;
  std::string drivePath_;
  Mode mode_ = Mode::None;
  // The track display: its disc and session, which the lookup's answer
  // retitles.
  std::unique_ptr<TKDiscInfoEx_t> shownDisc_;
  int shownSession_ = 0;
  std::unique_ptr<audio::FreeDBLookupJob> lookup_;
  audio::FreeDBDiscEntry_t entry_;
  bool freeDbValid_ = false;
  QPointer<app::CLVEdit> editor_;  // the list's child, which may go first
  bool dragging_ = false;
  std::vector<int> dragRows_;  // selected when the drag began

  // The drop under way: its job, the recorder it reads, the list the
  // files go to and what each track became.
  std::unique_ptr<app::BackgroundJob> job_;
  CRecorder* recorder_ = nullptr;
  CKELNProjectListBase* target_ = nullptr;
  std::vector<Dropped> dropped_;
  std::shared_ptr<std::vector<char>> read_;
  // Why each track that failed was not read; empty for the others, and for
  // one the user stopped.
  std::shared_ptr<std::vector<std::string>> unread_;
  std::unique_ptr<BusyWindow> busy_;
  // The pictures of the rows, and those that follow a drag of tracks.
  ui::ImageList images_;
  ui::ImageList dragImages_;
};

}  // namespace project
