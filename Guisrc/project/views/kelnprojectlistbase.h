#pragma once
// CKELNProjectListBase: the list view both list panes of an open project
// derive from (the file list, the track list). Its list holds no cells: the
// derived view gives it a row source over a snapshot of the document. It
// keeps the column bookkeeping and the sort by a click on a column header
// (one sort state shared by every project list), the drop target for files
// from the desktop with the DVD-Video rules, the free-space status text,
// and the four operations through which the document's other windows hand
// files and tracks to whichever list is shown.
//
// The view observes its document: a change notice of the volume or of the
// entries of a folder refreshes it while it is shown.
#include <kelnui/ctrlview.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <project/model/documentobserver.h>

namespace project {

class CKelnDoc;

class CKELNProjectListBase : public ui::ListView, public DocumentObserver {
 public:
  static constexpr int kMaxColumns = 20;

  CKELNProjectListBase();
  ~CKELNProjectListBase() override;

  // Plays an audio file of the project. The program registers its player
  // once for both lists; their Play commands stay disabled while none is.
  using FilePlayer = std::function<void(const std::string& file)>;
  static void SetPlayer(FilePlayer play);
  static bool HasPlayer();

  CKelnDoc* GetKelnDoc() const;

  // ---- what the document's other windows call
  // Adds the files and folders at these local paths to the project.
  virtual void AddFiles(const std::vector<std::string>& paths) { (void)paths; }
  // Adds one file read from a disc track; false when the list takes none.
  [[nodiscard]] virtual bool AddTrackFile(const std::string& path, const std::string& title,
                                          const std::string& performer, bool ask, bool newTrack,
                                          bool refresh) {
    (void)path, (void)title, (void)performer, (void)ask, (void)newTrack, (void)refresh;
    return false;
  }
  // Builds the rows again from the document.
  virtual void Refresh() {}
  // A dropped VIDEO_TS folder for a DVD-Video project: exactly one folder
  // is imported; a file or several paths are refused with a message.
  virtual void ImportVideoTS(const std::vector<std::string>& paths);

  // ---- styles and columns
  void SetEditLabels(bool on) { editLabels_ = on; }
  void SetViewStyle(int style);
  int GetViewStyle() const;
  void SetColumnCount(int count) { columnCount_ = count; }
  int GetColumnCount() const { return columnCount_; }
  void RemoveAllColumns();
  void SelectAll();
  bool HasSelection() const;
  // The row under a client point; in the report view also its column (-1
  // right of the last one) with the column's left edge and width.
  int HitTestEx(QPoint point, int* column, int* left = nullptr, int* width = nullptr) const;

  // ---- the header's sort; the state is the process's
  static int LastSortedColumn();
  static bool SortAscending();
  // As a left click on a column header: the same column again turns the
  // order round, another sorts ascending.
  void OnHeaderItemClick(int column);

  // ---- the status bar's free-space text for the document's volume
  void ShowFreeSpace();

  // ---- DVD-Video
  bool IsInVideoTSFolder() const;
  bool IsVideoTSEmpty() const;
  bool IsFirstSelectedVideoTS() const;

  // Whether the list takes dropped files, and with it the project tree
  // beside it while this list is the one the frame shows: the tree hands
  // its drops to that list, so it takes what the list takes.
  void SetDragAcceptFiles(bool accept);
  // A drop of local paths, as a drop from the desktop or another of the
  // program's windows reaches it.
  void OnDropFiles(const std::vector<std::string>& paths) override;

  bool IsAudioEditorOpen() const { return audioEditorOpen_; }
  void SetAudioEditorOpen(bool open) { audioEditorOpen_ = open; }

 protected:
  bool PreCreateWindow(ui::CreateStruct& cs) override;
  void OnInitialUpdate() override;
  // Scrolling takes the focus first, which ends an in-place edit.
  void OnHScroll(int pos) override;
  void OnVScroll(int pos) override;
  void OnDocumentChanged(const DocumentChange& change) override;

  // Whether a click on a column header sorts the rows (and changes the
  // process's sort state); a list whose rows keep a fixed order says no.
  virtual bool HeaderSorts() const { return true; }
  // Sorts the rows by a column in the given direction; the base knows no rows.
  virtual void SortRows(int column, bool ascending, int sortType) {
    (void)column, (void)ascending, (void)sortType;
  }
  // Inserts a column with its sort type.
  void AddColumn(int column, const std::string& heading, int format, int width, int sortType);
  int SortType(int column) const;
  // Hands `file` to the registered player; false when there is none.
  [[nodiscard]] static bool PlayFile(const std::string& file);

 private:
  // The warning that the volume has grown larger than its medium, once.
  void WarnOverfull();
  void OnColumnClick(ui::NotifyInfo& n);

  bool editLabels_ = false;
  int columnCount_ = 0;
  int sortTypes_[kMaxColumns] = {};
  bool audioEditorOpen_ = false;
  CKelnDoc* observed_ = nullptr;
};

}  // namespace project
