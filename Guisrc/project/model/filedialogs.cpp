/*
 * Builds the filter strings of the program's file dialogs and runs the open dialog through
 * DocumentUI. A dialog kind picks its three UI texts, and ShowFileOpenDialog fills a FileChoice
 * from them and the caller's filter. It hands back one path or, for deleting projects, every
 * chosen path.
 */
#include <project/model/filedialogs.h>

#include <app/common/apptexts.h>
#include <app/common/filedialogflags.h>
#include <project/model/projectmodelids.h>

namespace project {

void BuildFileDialogFilter(int kind, std::string& filter, int& filterIndex) {
  switch (kind) {
    case FILTER_PROJECT:
      filter = GetUIText(IDS_FILTER_PROJECT);
      break;
    case FILTER_EXTERNAL_IMAGE:
      filter = GetUIText(IDS_FILTER_EXTERNAL_IMAGE);
      break;
    case FILTER_TRACK_LIST:
      // The pieces are joined in this order, so filter index 1 is the CUE filter.
      filter = GetUIText(IDS_FILTER_CUE) + GetUIText(IDS_FILTER_TRACK_LIST);
      break;
    case FILTER_BATCH_AND_LOG:
      filter = GetUIText(IDS_FILTER_BATCH) + GetUIText(IDS_FILTER_LOG) + GetUIText(IDS_FILTER_ALL);
      break;
    default:
      // An unknown kind returns before the closing bar and leaves filterIndex as it was.
      filter.clear();
      return;
  }
  // One more bar closes the list after the pieces' own trailing bars.
  filter += "|";
  filterIndex = 1;
}

OpenDialogTexts OpenDialogTextIds(int kind) {
  switch (kind) {
    case OPEN_BATCH:
      return {IDS_OPEN_BATCH_TITLE, IDS_OPEN_BATCH_FROM, IDS_OPEN_BATCH_BUTTON};
    case OPEN_TRACK_LIST:
      return {IDS_OPEN_CUE_TITLE, IDS_OPEN_CUE_FROM, IDS_OPEN_CUE_BUTTON};
    case OPEN_EXTERNAL_IMAGE:
      return {IDS_OPEN_IMAGE_TITLE, IDS_OPEN_IMAGE_FROM, IDS_OPEN_IMAGE_BUTTON};
    case OPEN_DELETE_PROJECT:
      return {IDS_DELETE_PROJECT_TITLE, IDS_DELETE_PROJECT_FROM, IDS_DELETE_PROJECT_BUTTON};
    default:
      return {IDS_OPEN_PROJECT_TITLE, IDS_OPEN_PROJECT_FROM, IDS_OPEN_PROJECT_BUTTON};
  }
}

bool ShowFileOpenDialog(DocumentUI& documentUi, int kind, const std::string& folder,
                        const std::string& filter, int& filterIndex, std::string& path,
                        std::string& text, std::vector<std::string>& paths) {
  const OpenDialogTexts texts = OpenDialogTextIds(kind);
  FileChoice choice;
  choice.title = GetUIText(texts.title);
  choice.locationLabel = GetUIText(texts.folderLabel);
  choice.acceptLabel = GetUIText(texts.okText);
  choice.filter = filter;
  choice.initialDir = folder;
  choice.flags = app::OFN_HIDEREADONLY | app::OFN_EXPLORER;
  // Only the delete-project dialog lets the user pick several files.
  if (kind == OPEN_DELETE_PROJECT)
    choice.flags |= app::OFN_ALLOWMULTISELECT;
  choice.filterIndex = filterIndex;
  // The chooser has no error of its own to report: one that does not come
  // up answers as cancelled.
  const FileAnswer answer = documentUi.ChooseFiles(choice);
  if (answer.paths.empty())
    return false;
  // The delete dialog keeps the caller's filterIndex and leaves path alone; the other kinds take
  // only the first chosen path.
  if (kind == OPEN_DELETE_PROJECT) {
    paths = answer.paths;
  } else {
    filterIndex = answer.filterIndex;
    path = answer.paths.front();
  }
  text.clear();
  return true;
}

std::string GetUIText(int id) {
  return app::UiText(id);
}

}  // namespace project
