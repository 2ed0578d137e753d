#pragma once
// The templates of the two busy windows: 1071 (lines with path ellipsis)
// and 1144 (the same layout with plain lines).
#include <kelnui/dlgtemplate.h>

namespace app {

const ui::DialogTemplate& BusyTemplate();
const ui::DialogTemplate& NewBusyTemplate();

}  // namespace app
