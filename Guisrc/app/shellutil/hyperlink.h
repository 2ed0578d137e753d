#pragma once
// A static control of a dialog shown as a link: underlined text that opens
// its address in the desktop's browser when clicked.
#include <kelnui/dialog.h>

#include <string>

namespace app {

void SetHyperlink(ui::Dialog& dialog, int id, const std::string& text, const std::string& url);

}  // namespace app
