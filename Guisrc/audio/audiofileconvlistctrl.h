#pragma once
// CAudiofileConvListCtrl: the conversion window's list of source files with
// their paths and conversion results. It takes files one by one, whole
// folders (searched breadth-first under a busy window with Abort) and files
// and folders dropped from the desktop (asking for each dropped folder
// whether its subfolders are searched); it refuses duplicates and names the
// filter does not take, shows an animated status per row, sorts by a
// clicked column, removes the selection on Delete, and shows a hint while
// it is empty. Before and after each change it sends its parent window
// WM_LIST_CHANGING (wParam 0 adding, 1 removing, 2 clearing all rows, 3
// clearing states) and WM_LIST_CHANGED.
//
// Built on the dialog's owner-data list control: the rows are kept here and
// the control asks for them; a locked list takes and removes nothing.
#include <kelnui/filedrop.h>
#include <kelnui/listctrl.h>
#include <kelnui/wnd.h>

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <audio/conversionfiles.h>

namespace audio {

class CAudiofileConvListCtrl : public QObject, public ui::ListCtrl {
 public:
  // Takes over an owner-data list; `parent` receives the notices.
  CAudiofileConvListCtrl(const ui::ListCtrl& list, ui::Wnd* parent);
  ~CAudiofileConvListCtrl() override;

  // Columns, pictures, the drop target; columns fill the list's width.
  void InitList();
  // "*.wav;*.mp3"; an empty text takes every file.
  void SetFilter(const std::string& patterns) { files_.SetFilter(patterns); }
  bool IsSupportedFile(const std::string& path, bool* isFolder = nullptr) const;

  int AddFile(const std::string& path, bool notify);
  // Every supported file of the folder (and of its subfolders); 0 when the
  // list is locked. A search aborted in the busy window keeps what it found.
  int AddFolder(const std::string& folder, bool recursive, bool notify);
  // What a drop of desktop files and folders adds.
  void DropFiles(const std::vector<std::string>& paths);
  // The question for a dropped folder: an answer of FolderAnswer. By
  // default the folder question dialog.
  using FolderQuestion = std::function<int(const std::string& folder, bool offerToAll)>;
  void SetFolderQuestion(FolderQuestion question) { question_ = std::move(question); }

  int RemoveItem(int row);
  int RemoveSelection();
  int RemoveUnselected();
  int ClearFiles();
  // Every row back to "not converted"; answers the row count.
  int ClearStates();
  void SetRowStatus(int row, const std::string& text, int32_t status, bool animate);
  int32_t GetRowStatus(int row) const;
  // The file a row was converted to; empty until then and after ClearStates.
  void SetRowOutput(int row, const std::string& path);
  std::string GetRowOutput(int row) const;

  void SetLocked(bool locked) { locked_ = locked; }
  bool IsLocked() const { return locked_; }
  void SetSortable(bool sortable) { sortable_ = sortable; }
  // Sorts by a column as a click on its header does: ascending, or the
  // other way when it already is the sort column. Only while sortable.
  void SortByColumn(int column);

  std::string GetItemPath(int row) const;
  void SetEntryIndex(int row, int32_t index);
  int32_t GetEntryIndex(int row) const;
  void EnsureRowVisible(int row);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Row;
  class Source;
  bool Reflect(ui::NotifyInfo& n);
  void Notice(ui::UINT msg, ui::WPARAM code);
  [[nodiscard]] bool RemoveRows(bool selected);
  void Sort();
  int IconFor(const std::string& name);

  ui::Wnd* parent_;
  ConversionFileSet files_;
  std::vector<Row> rows_;
  std::unique_ptr<Source> source_;
  FolderQuestion question_;
  bool locked_ = false;
  bool sortable_ = true;
  int sortColumn_ = 1;
  int sortOrder_ = 1;
  QPointer<QWidget> viewport_;  // the list's, which may go before this object
  ui::FileDropTarget drops_;
  std::vector<std::string> iconKeys_;  // the small pictures' file types, by index
};

}  // namespace audio
