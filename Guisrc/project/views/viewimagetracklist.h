#pragma once
// CViewImageTrackList: the list pane of a project while the tree's root is
// selected: one row per track of the volume, row r always track r + 1 (a
// click on a column header sorts nothing). It shows each track's number,
// type, length and playing time and, for audio CDs and mixed mode, the
// pause, the CD-Text title and performer and the ISRC, which can be edited
// in their cells. Audio rows are reordered by dragging one; dropped audio
// files and one M3U playlist become new tracks. Its commands act on the
// tracks of the selected rows; every change goes through the document.
//
// Playing a track (the lists' player, kelnprojectlistbase.h) and editing it
// in the audio editor are done by whoever the program registers for them;
// the commands stay disabled while nobody is.
#include <kelnui/imagelist.h>

#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <app/dialogs/lvedit.h>
#include <project/views/kelnprojectlistbase.h>
#include <project/views/tracklistrules.h>
#include <project/views/tracklistsource.h>

namespace project {

class CViewImageTrackList : public CKELNProjectListBase {
 public:
  // Opens (or plays) `file`, the first file of audio track `track`. An
  // editor calls `closed` with the track when it is done with the file;
  // the call does nothing once the list has gone. (The message
  // WM_AUDIOEDITOR_CLOSED with the track number does the same.)
  using AudioFileAction = std::function<void(int track, const std::string& file,
                                             std::function<void(int track)> closed)>;
  static void SetAudioEditor(AudioFileAction open);
  // Writes the open project on the selected recorder; without it a dropped
  // playlist is imported without offering a write.
  static void SetProjectWriter(std::function<void()> write);
  // Opens the recorder settings of the recorder selected in the device
  // window; the list fills its rows again afterwards (Recorder > Settings
  // while the list is the active view).
  static void SetRecorderSettings(std::function<void()> open);

  CViewImageTrackList();
  ~CViewImageTrackList() override;

  // ---- the base's operations
  void AddFiles(const std::vector<std::string>& paths) override;
  [[nodiscard]] bool AddTrackFile(const std::string& path, const std::string& title,
                                  const std::string& performer, bool ask, bool newTrack,
                                  bool refresh) override;
  void Refresh() override;

  // ---- rows
  void FillTracks();
  const TrackListSource& Rows() const { return source_; }
  bool PauseEditable() const { return pauseEditable_; }
  TrackListState State() const;
  // The context menu of a row (-1: no row).
  int MenuAt(int row) const;

  // ---- commands on the selection
  void DeleteSelectedTracks();
  void SetPauseOfSelection();
  void SetISRCOfSelection();
  // The CD-Text editor for each selected audio track in turn.
  void EditCDTextOfSelection();
  void SetArtistForAllTracks();
  void EditAudioTrack();
  void PlaySelectedTrack();
  void OnAudioEditorClosed(int track);

  // ---- editing in place
  // As a double click on a cell: opens its editor where the cell takes
  // one; false when none opened.
  [[nodiscard]] bool BeginCellEdit(int row, int column);
  app::CLVEdit* CellEditor() const { return editor_.data(); }
  // Moves the track of `sourceRow` as a drop on `dropRow` does.
  void DropRow(int sourceRow, int dropRow);
  bool IsDragging() const { return dragging_; }
  int DropHighlight() const { return dropRow_; }

 protected:
  void OnInitialUpdate() override;
  void OnUpdate(ui::View* sender, ui::LPARAM hint, ui::UpdateHint* pHint) override;
  void OnKeyDown(int qtKey, Qt::KeyboardModifiers mods) override;
  void OnLButtonDblClk(ui::UINT flags, QPoint point) override;
  void OnLButtonUp(ui::UINT flags, QPoint point) override;
  void OnMouseMove(ui::UINT flags, QPoint point) override;
  void OnContextMenu(int ctrlId, QPoint point) override;
  bool HeaderSorts() const override { return false; }

 private:
  void BuildCommandMap();
  void OnUpdateCommand(ui::CmdUI& cmd);
  void SetupColumns(bool audioLayout, bool cdMedium);
  int FirstSelectedRow() const;
  void SelectRow(int row);
  // Runs `ask` for the track of each selected row, again while it answers
  // `askAgain`; refreshes when the last answer was 0 (also when no row is
  // selected).
  void AskForEachSelectedTrack(const std::function<int(CKelnDoc&, int track)>& ask, int askAgain);
  // The first selected row's track made current, with its first file's
  // source; false unless it is an audio track that has a file.
  [[nodiscard]] bool FirstSelectedAudioFile(int& track, std::string& file);
  void OnBeginDrag(ui::NotifyInfo& n);
  void EndCellEdit();
  // Reads the session's CD-Text, lets `change` edit it, and writes it
  // back with tracks 1 to `lastTrack`; false, with the engine's reason
  // shown, when the engine did not store it.
  [[nodiscard]] bool ChangeCDText(int lastTrack,
                                  const std::function<void(TKCDTextDiscInfo_t&)>& change);

  TrackListSource source_;
  ui::ImageList images_;
  bool pauseEditable_ = false;
  // The open cell editor: the list's child, which may go before this view.
  QPointer<app::CLVEdit> editor_;
  bool dragging_ = false;
  int dropRow_ = -1;
  std::shared_ptr<CViewImageTrackList*> self_;

  // What the program registered: the audio editor, the writer, the
  // recorder settings.
  struct Hooks {
    AudioFileAction editor;
    std::function<void()> writer;
    std::function<void()> recorderSettings;
  };
  static Hooks& hooks();
};

}  // namespace project
