#pragma once
// The text a window shows, set the same way for every kind of window that
// status texts are sent to: a top-level window's caption, a label's text, a
// button's caption, an edit's text. Labels take the text as it is (no
// markup, no '&' prefixes): these texts are paths and engine lines.
#include <string>

class QLabel;
class QWidget;

namespace ui {

void SetWindowTextOf(QWidget* w, const std::string& text);
// The text last set (for a path-ellipsis label: the whole text).
std::string WindowTextOf(const QWidget* w);

// From now on the label shortens a text that does not fit by leaving out its
// middle, as a path ellipsis does.
void SetPathEllipsis(QLabel* label);
bool HasPathEllipsis(const QLabel* label);

}  // namespace ui
