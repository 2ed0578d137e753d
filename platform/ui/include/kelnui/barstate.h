#pragma once
// The docking layout of the main frame in the settings file: which side
// each bar is docked on (in order), whether it is shown or floats, and its
// size. The sections are named after a profile name, as
// "<name>-Summary", "<name>-Bar<n>" and "<name>-SCBar-<id>".
//
// A saved layout is restored only when every bar it names exists in the
// frame: an entry's listed bar ids (taken modulo 0x10000, 0 skipped) must
// each be a bar or a dock area of the frame, and an entry that does not
// float must itself name one. Otherwise the whole layout is ignored and
// the bars keep the layout the frame gave them. The summary section also
// keeps the window's own record of its docks ("DockLayout"): how the bars of
// one side are split and their sizes; a layout saved without it is placed
// from the entries alone. The summary also keeps the window's size at the
// save, which a window not yet shown takes before its docks are restored.
#include <win/profilefile.h>

#include <functional>
#include <string>
#include <vector>

namespace ui {

class MDIFrameWnd;

struct SavedBarEntry {
  int barId = 0;
  bool floating = false;
  std::vector<int> bars;  // the bars docked in a dock area, in order
};

bool SavedBarStateFits(const std::vector<SavedBarEntry>& entries,
                       const std::function<bool(int)>& frameHas);

// The entries of the saved layout; empty when none is saved.
std::vector<SavedBarEntry> ReadSavedBarState(const keln::win::ProfileFile& profile,
                                             const std::string& profileName);

// Writes the frame's layout (replacing an older one) and saves the file.
[[nodiscard]] bool SaveBarState(const MDIFrameWnd& frame, keln::win::ProfileFile& profile,
                                const std::string& profileName);

// Restores the saved layout when it fits the frame; false, and nothing
// changed, when none is saved or it names a bar the frame does not have.
[[nodiscard]] bool LoadBarState(MDIFrameWnd& frame, const keln::win::ProfileFile& profile,
                                const std::string& profileName);

}  // namespace ui
