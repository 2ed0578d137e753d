#pragma once
// The in-place editor of a cell of a list view, as the project's lists and
// the disc-information list open it.
#include <kelnui/ctrlview.h>

#include <string>

namespace app {
class CLVEdit;
}

namespace project {

// Opens an editor over the cell holding `text`, all selected and focused,
// as a child of the view's window: taking the focus back to the list ends
// the edit, which the view learns by WM_CELLEDIT_DONE. The editor's
// control id is 123.
app::CLVEdit* OpenCellEditor(ui::ListView& view, int row, int column, const std::string& text);

}  // namespace project
