#pragma once
// CViewImageFileList: the project's file list view.
//
// In this build it is an empty view of the document.
#include <kelnui/view.h>

namespace project {

class CViewImageFileList : public ui::View {
 public:
  CViewImageFileList() = default;
};

}  // namespace project
