#pragma once
// CViewImageFileList: the lower right pane of a data project. It shows the
// current folder of the current track: a track built from files as a file
// list (name, size, type, date, start sector, attributes, new or old and,
// on a Rock Ridge track, the POSIX mode, owner and group), a physical
// image as one row describing the image file. Rows come from a snapshot
// of the document (FileListSource): a folder of any size costs what is
// shown. Its commands create folders, rename in place, restore entries to
// disk, play audio files, add dropped files and folders, delete the
// selection and change Rock Ridge values; every change goes through the
// document, which tells the list to show its folder again. An audio file
// of an audio track can be played (the lists' player) and declicked by the
// outside declick tool, while its program is in the program folder; once
// the tool has ended, the folder's files are copied again from their
// sources.
//
// The columns are built again whenever the layout, the Rock Ridge flag or
// the file system that names the entries changes.
#include <kelnui/imagelist.h>

#include <memory>
#include <string>
#include <vector>

#include <project/views/filelistrules.h>
#include <project/views/filelistsource.h>
#include <project/views/kelnprojectlistbase.h>

namespace project {

class CViewImageFileList : public CKELNProjectListBase {
 public:
  // Layouts.
  static constexpr int kNoLayout = -1;
  static constexpr int kFileSystemLayout = 1;
  static constexpr int kPhysicalLayout = 2;

  CViewImageFileList();
  ~CViewImageFileList() override;

  // ---- the base's operations
  void AddFiles(const std::vector<std::string>& paths) override;
  [[nodiscard]] bool AddTrackFile(const std::string& path, const std::string& title,
                                  const std::string& performer, bool ask, bool newTrack,
                                  bool refresh) override;
  void Refresh() override;
  // Shows no rows (a track without files to list) until the next refresh.
  void Clear();

  // ---- what tests and the frame read
  int Layout() const { return layout_; }
  const FileListSource& Rows() const { return source_; }
  bool IsEditingLabel() const { return editingLabel_; }
  // The state the command rules and the context menu look at.
  FileListState State() const;

  // ---- commands
  void OnNewFolder();
  void OnRename();
  void OnDelete();
  void OnRestore();
  void OnPlay();
  // Runs outside audio tool `tool` (audiotools.h) on the source file of the
  // first selected row of an audio track; WM_EXTPROG_ENDED tells the list
  // when it has ended.
  void RunAudioToolOnSelection(int tool);
  void OnRockRidgeProperties();
  void OnUpOneLevel();
  // Shows the folder of a folder row, as a double click on it does.
  void OpenFolderRow(int row);

 protected:
  void OnInitialUpdate() override;
  void OnUpdate(ui::View* sender, ui::LPARAM hint, ui::UpdateHint* pHint) override;
  void OnKeyDown(int qtKey, Qt::KeyboardModifiers mods) override;
  void OnLButtonDblClk(ui::UINT flags, QPoint point) override;
  void OnContextMenu(int ctrlId, QPoint point) override;
  void SortRows(int column, bool ascending, int sortType) override;

 private:
  void BuildCommandMap();
  void OnUpdateCommand(ui::CmdUI& cmd);
  void OnUpdateViewStyle(ui::CmdUI& cmd);
  void OnViewStyle(int id);
  void OnNewTrack();
  void OnConvertTrack();
  void OnTrackProperties();
  void OnVerifyTrack();
  void OnBeginLabelEdit(ui::NotifyInfo& n);
  void OnEndLabelEdit(ui::NotifyInfo& n);
  void OnToolFinished();

  void FillFileSystemTrack(bool rockRidge);
  void FillPhysicalTrack();
  void SetupFileColumns(bool rockRidge, const std::string& fileSystemWord);
  void SetupPhysicalColumns();
  void SelectFirstRow();
  // Widens each column but the names to its widest cell or its heading
  // (a 2 GB file's size, a date with its time); never narrows one.
  void FitColumnsToCells();
  // The entries of the selected rows, from the top.
  std::vector<FileListSource::Entry> SelectedEntries() const;
  // The source path of an entry of the current folder (its name matched
  // exactly); empty when none.
  std::string SourceOf(const std::string& name) const;
  // The source path of the first selected row; empty when none.
  std::string FirstSelectedSource() const;
  // Shows a failure: the program's sentence (a text with one %s, filled
  // with `subject`), then the engine's text of `err` unless the engine
  // already showed a message since it had shown `shownBefore`; `icon` the
  // box's icon.
  void ReportFailure(int sentence, const std::string& subject, const std::string& caption,
                     const TKError_t& err, uint64_t shownBefore,
                     unsigned icon = ui::MB_ICONEXCLAMATION);
  // The same with the document's last file error.
  void ReportFileFailure(int sentence, const std::string& subject, const std::string& caption,
                         uint64_t shownBefore, unsigned icon = ui::MB_ICONEXCLAMATION);

  FileListSource source_;
  ui::ImageList images_;
  int layout_ = kNoLayout;
  // What the columns were built for, so a change of either builds them again.
  bool columnsRockRidge_ = false;
  std::string columnsWord_;
  uint32_t sessionStart_ = 0;
  int audioPregap_ = 150;
  bool editingLabel_ = false;
};

}  // namespace project
