#pragma once
// CKelnFileDialog: the program's open and save dialog, run through the
// layer's file service (so tests script it). It keeps three texts: a
// title, a location label and the OK button's label; the title captions
// the chooser and the last labels the accept button. Filters are written "desc|pat;pat|...|"; the
// flags are those of filedialogflags.h.
#include <kelnui/wnd.h>

#include <string>
#include <vector>

#include <app/common/filedialogflags.h>

namespace app {

class CKelnFileDialog {
 public:
  CKelnFileDialog(bool openDialog, std::string title, std::string locationLabel,
                  std::string okLabel, ui::Wnd* parent, std::string filter,
                  std::string defaultFileName = {}, std::string defaultExt = {},
                  unsigned flags = OFN_EXPLORER | OFN_HIDEREADONLY);

  void SetInitialDir(const std::string& folder) { initialDir_ = folder; }
  // The filter shown first, from 1 (0: the first).
  void SetFilterIndex(int index) { filterIndex_ = index; }
  // After DoModal: the filter in force when the user chose.
  int GetFilterIndex() const { return filterIndex_; }

  // IDOK with at least one file chosen, else IDCANCEL.
  int DoModal();
  std::string GetPathName() const { return paths_.empty() ? std::string() : paths_.front(); }
  const std::vector<std::string>& GetPathNames() const { return paths_; }

  const std::string& TitleText() const { return title_; }
  const std::string& LocationLabel() const { return locationLabel_; }
  const std::string& OkLabel() const { return okLabel_; }

 private:
  bool open_;
  std::string title_;
  std::string locationLabel_;
  std::string okLabel_;
  ui::Wnd* parent_;
  std::string filter_;
  std::string fileName_;
  std::string defaultExt_;
  unsigned flags_;
  std::string initialDir_;
  int filterIndex_ = 0;
  std::vector<std::string> paths_;
};

}  // namespace app
