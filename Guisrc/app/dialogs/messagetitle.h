#pragma once
// The captions of the program's own message boxes that name the program:
// the language module's "%s ERROR", "%s MESSAGE", "%s QUESTION" and
// "%s WARNING" (IDS_TITLE_...), filled with the application name. A box
// takes its caption from here, so none ever shows the placeholder itself.
#include <string>

namespace app {

std::string MessageTitle(int titleTextId);

}  // namespace app
