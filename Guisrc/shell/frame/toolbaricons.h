#pragma once
// The toolbar's pictures, drawn by the program itself: a page for the
// project commands, a disc for the device commands, a tape, a jukebox, an
// arrow up and the help mark, each with a small sign of what it does.
#include <QIcon>

namespace shell {

inline constexpr int kToolbarIconSize = 24;

// The picture of a toolbar command; a plain disc for a command without one.
QIcon ToolbarIcon(int commandId);

}  // namespace shell
