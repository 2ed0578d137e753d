#pragma once
// The program's file-dialog filters and the open dialog of the project
// commands, and UI texts by number for the document.
#include <string>
#include <vector>

#include <project/model/documentui.h>

namespace project {

// Filter kinds.
enum FilterKind : int {
  FILTER_PROJECT = 1,
  FILTER_EXTERNAL_IMAGE = 2,
  FILTER_TRACK_LIST = 3,
  FILTER_BATCH_AND_LOG = 4,
};

// The filter of a kind ("desc|pattern|" pieces and one more "|") and filter
// index 1; any other kind gives "" and leaves the index.
void BuildFileDialogFilter(int kind, std::string& filter, int& filterIndex);

// Open-dialog kinds; any other number is the open-project dialog.
enum OpenDialogKind : int {
  OPEN_BATCH = 1,
  OPEN_TRACK_LIST = 2,
  OPEN_EXTERNAL_IMAGE = 3,
  OPEN_DELETE_PROJECT = 5,
  OPEN_PROJECT = 0,
};

// The title, folder label and OK text of an open-dialog kind, as UI text
// numbers.
struct OpenDialogTexts {
  int title;
  int folderLabel;
  int okText;
};
OpenDialogTexts OpenDialogTextIds(int kind);

// The open dialog of a kind through the document's UI, starting in
// `folder` with the filter. On OK: the chosen path in `path` and the filter
// in force in `filterIndex` (kind 5: every chosen path in `paths`), `text`
// emptied; true. False when cancelled.
[[nodiscard]] bool ShowFileOpenDialog(DocumentUI& documentUi, int kind, const std::string& folder,
                                      const std::string& filter, int& filterIndex,
                                      std::string& path, std::string& text,
                                      std::vector<std::string>& paths);

// The UI text of a number ("" without one).
std::string GetUIText(int id);

}  // namespace project
