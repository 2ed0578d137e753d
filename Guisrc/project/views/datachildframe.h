#pragma once
// CDataChildFrame: the child frame of a data project, holding its views.
//
// In this build the frame holds the one view the template makes.
#include <kelnui/mdichildwnd.h>

namespace project {

class CDataChildFrame : public ui::MDIChildWnd {
 public:
  CDataChildFrame() = default;
};

}  // namespace project
