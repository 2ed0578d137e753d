#include <project/model/filedialogs.h>

#include <app/common/apptexts.h>
#include <app/common/filedialogflags.h>

namespace project {

void BuildFileDialogFilter(int kind, std::string& filter, int& filterIndex) {
  switch (kind) {
    case FILTER_PROJECT:
      filter = GetUIText(645);
      break;
    case FILTER_EXTERNAL_IMAGE:
      filter = GetUIText(644);
      break;
    case FILTER_TRACK_LIST:
      filter = GetUIText(643) + GetUIText(649);
      break;
    case FILTER_BATCH_AND_LOG:
      filter = GetUIText(641) + GetUIText(646) + GetUIText(640);
      break;
    default:
      filter.clear();
      return;
  }
  filter += "|";
  filterIndex = 1;
}

OpenDialogTexts OpenDialogTextIds(int kind) {
  switch (kind) {
    case OPEN_BATCH:
      return {1076, 1077, 1078};
    case OPEN_TRACK_LIST:
      return {1079, 1080, 1081};
    case OPEN_EXTERNAL_IMAGE:
      return {1082, 1083, 1084};
    case OPEN_DELETE_PROJECT:
      return {1073, 1074, 1075};
    default:
      return {1088, 1089, 1090};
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
  if (kind == OPEN_DELETE_PROJECT)
    choice.flags |= app::OFN_ALLOWMULTISELECT;
  choice.filterIndex = filterIndex;
  // The chooser has no error of its own to report: one that does not come
  // up answers as cancelled.
  const FileAnswer answer = documentUi.ChooseFiles(choice);
  if (answer.paths.empty())
    return false;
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
