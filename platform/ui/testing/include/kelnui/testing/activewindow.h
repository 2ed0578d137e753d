#pragma once
// Behaviour that only an active window shows (the keyboard focus moving
// between views, keys reaching the focused control) is tested on one.
class QWidget;

namespace ui::testing {

// Shows a window and makes it the active one, as the user's click would.
// False when the platform cannot activate windows; the test then skips.
bool ShowActive(QWidget* window);

}  // namespace ui::testing
