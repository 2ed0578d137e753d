#pragma once
// CDataChildFrame: the child frame of a data project, holding its views.
//
// SEAM: the splitter with the tree and the file list comes with the data
// project frame's own build-out; until then the frame holds the one view
// the template makes.
#include <kelnui/mdichildwnd.h>

namespace project {

class CDataChildFrame : public ui::MDIChildWnd {
 public:
  CDataChildFrame() = default;
};

}  // namespace project
