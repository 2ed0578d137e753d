#pragma once
// CViewImageFileList: the project's file list view.
//
// SEAM: its columns, rows and editing come with the file list view's own
// build-out; until then it is an empty view of the document.
#include <kelnui/view.h>

namespace project {

class CViewImageFileList : public ui::View {
 public:
  CViewImageFileList() = default;
};

}  // namespace project
