/*
 * Saves and restores where a frame's sizing control bars sit, in profile sections named from a
 * profile name plus a suffix: -Summary holds the entry count, the window size and the main
 * window's encoded dock state; -BarN holds one entry each; -SCBar-<id> holds a bar's dock size.
 * Saving erases the old entries, then writes one entry per dock side listing its bars, then one
 * per bar with its visibility, floating flag and position. Loading refuses entries that name
 * anything the frame lacks, sizes the window first, and prefers the encoded dock state; only when
 * that is missing or fails does it replay the entries and then the sizes.
 */
#include <kelnui/barstate.h>
#include <kelnui/controlbar.h>
#include <kelnui/mdiframewnd.h>
#include <win/sectionname.h>

#include <QDockWidget>
#include <QMainWindow>

#include <sstream>

using keln::win::ProfileFile;

namespace ui {

namespace {

constexpr const char* kDockLayoutKey = "DockLayout";
constexpr const char* kWindowWidthKey = "WindowWidth";
constexpr const char* kWindowHeightKey = "WindowHeight";

constexpr int kDockAreas[] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT,
                              AFX_IDW_DOCKBAR_BOTTOM};

// Every section name goes through cleanSectionName, on saving and on loading alike.
std::string section(const std::string& profileName, const std::string& suffix) {
  return keln::win::cleanSectionName(profileName + suffix);
}

std::string idList(const std::vector<int>& ids) {
  std::string text;
  for (int id : ids)
    text += (text.empty() ? "" : ",") + std::to_string(id);
  return text;
}

// Empty items are skipped ("1,,2" gives 1 and 2). stoul throws on text that is not a number or is
// out of range, and ReadSavedBarState catches it; the mask keeps each value within int.
std::vector<int> parseIds(const std::string& text) {
  std::vector<int> ids;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ','))
    if (!item.empty())
      ids.push_back(static_cast<int>(std::stoul(item) & 0x7FFFFFFF));
  return ids;
}

// The dock side ids and the floating id always count as present; any other id must be one of the
// frame's control bars.
bool frameHas(const MDIFrameWnd& frame, int id) {
  for (int area : kDockAreas)
    if (id == area)
      return true;
  return id == AFX_IDW_DOCKBAR_FLOAT || frame.GetControlBar(id) != nullptr;
}

bool isTrue(const std::string& text) {
  return text == "1" || text == "TRUE";
}

}  // namespace

// Only the low 16 bits of a listed id name the bar (65538 gives 2), and 0 is skipped. A floating
// entry's own barId is not checked.
bool SavedBarStateFits(const std::vector<SavedBarEntry>& entries,
                       const std::function<bool(int)>& has) {
  for (const SavedBarEntry& e : entries) {
    for (int id : e.bars) {
      int bar = id % 0x10000;
      if (bar != 0 && !has(bar))
        return false;
    }
    if (!e.floating && !has(e.barId))
      return false;
  }
  return true;
}

std::vector<SavedBarEntry> ReadSavedBarState(const ProfileFile& profile,
                                             const std::string& profileName) {
  std::vector<SavedBarEntry> entries;
  int32_t count = profile.getInt(section(profileName, "-Summary"), "Bars", 0);
  // At most 256 entries are read, the same cap SaveBarState uses when erasing.
  for (int32_t i = 0; i < count && i < 256; ++i) {
    const std::string s = section(profileName, "-Bar" + std::to_string(i));
    SavedBarEntry e;
    e.barId = profile.getInt(s, "BarID", 0);
    e.floating = isTrue(profile.getString(s, "Floating", "0"));
    try {
      e.bars = parseIds(profile.getString(s, "Bars", ""));
    } catch (const std::exception&) {
      // -1 % 0x10000 stays -1 in C++, which is neither 0 nor an id the frame has, so
      // SavedBarStateFits refuses the whole state.
      e.bars = {-1};  // a list that does not read names no bar of any frame
    }
    entries.push_back(std::move(e));
  }
  return entries;
}

bool SaveBarState(const MDIFrameWnd& frame, ProfileFile& profile, const std::string& profileName) {
  const std::string summary = section(profileName, "-Summary");
  // The old count is used before anything is written, so entries left over from a longer earlier
  // save are erased too.
  for (int32_t i = 0, n = profile.getInt(summary, "Bars", 0); i < n && i < 256; ++i)
    profile.eraseSection(section(profileName, "-Bar" + std::to_string(i)));

  int entry = 0;
  bool ok = true;
  auto next = [&] { return section(profileName, "-Bar" + std::to_string(entry++)); };
  const std::vector<SizingControlBar*> bars = frame.ControlBars();
  // Side entries come first, in kDockAreas order, and a side with no bars gets none; next()
  // numbers all entries consecutively.
  for (int area : kDockAreas) {
    std::vector<int> docked;
    for (SizingControlBar* b : bars)
      if (frame.DockBarOf(b) == area)
        docked.push_back(b->GetDlgCtrlID());
    if (docked.empty())
      continue;
    const std::string s = next();
    ok &= profile.setInt(s, "BarID", area);
    ok &= profile.setString(s, "Bars", idList(docked));
  }
  // Per-bar entries follow, each under the bar's own id; a floating bar also keeps its position.
  for (SizingControlBar* b : bars) {
    const std::string s = next();
    ok &= profile.setInt(s, "BarID", b->GetDlgCtrlID());
    ok &= profile.setString(s, "Visible", b->IsVisible() ? "1" : "0");
    ok &= profile.setString(s, "Floating", b->IsFloating() ? "1" : "0");
    const std::string size = section(profileName, "-SCBar-" + std::to_string(b->GetDlgCtrlID()));
    QWidget* dock = b->Dock();
    ok &= profile.setInt(size, "Width", dock->width());
    ok &= profile.setInt(size, "Height", dock->height());
    if (b->IsFloating()) {
      ok &= profile.setInt(s, "X", dock->x());
      ok &= profile.setInt(s, "Y", dock->y());
    }
  }
  // The count is written last, once it covers every entry of both kinds.
  ok &= profile.setInt(summary, "Bars", entry);
  // The window's size the docks were measured in (maximised: the screen's).
  if (QMainWindow* window = frame.MainWindow()) {
    ok &= profile.setInt(summary, kWindowWidthKey, window->width());
    ok &= profile.setInt(summary, kWindowHeightKey, window->height());
  }
  // The entries name sides and order only; how the bars of one side are
  // split (the log under the device table, not beside it) and their sizes
  // are in the window's own record of its docks.
  if (QMainWindow* window = frame.MainWindow())
    ok &= profile.setString(summary, kDockLayoutKey, window->saveState().toBase64().toStdString());
  // The profile is saved even when a setting failed; the result is false if either step failed.
  return profile.save() && ok;
}

bool LoadBarState(MDIFrameWnd& frame, const ProfileFile& profile, const std::string& profileName) {
  const std::vector<SavedBarEntry> entries = ReadSavedBarState(profile, profileName);
  // False when nothing was saved or the entries name bars this frame does not have; the frame is
  // then left as it is.
  if (entries.empty())
    return false;
  if (!SavedBarStateFits(entries, [&](int id) { return frameHas(frame, id); }))
    return false;

  QMainWindow* window = frame.MainWindow();
  const std::string summary = section(profileName, "-Summary");
  // Docks restored into a smaller window than the one they were saved in
  // shrink to fit it, and keep that size when the window then grows (is
  // maximised by the window manager): the window takes its saved size first.
  const int32_t width = profile.getInt(summary, kWindowWidthKey, 0);
  const int32_t height = profile.getInt(summary, kWindowHeightKey, 0);
  // Only a window not yet shown is resized, so one already on screen is never made to jump.
  if (width > 0 && height > 0 && !window->isVisible())
    window->resize(width, height);
  const std::string layout = profile.getString(summary, kDockLayoutKey, "");
  // Qt's own dock state wins when it restores; the entries below are only the fallback.
  if (!layout.empty() &&
      window->restoreState(QByteArray::fromBase64(QByteArray::fromStdString(layout))))
    return true;
  for (size_t i = 0; i < entries.size(); ++i) {
    const SavedBarEntry& e = entries[i];
    // An entry whose id is a bar is a per-bar entry; otherwise it is a side entry, whose listed
    // bars are docked on that side in order.
    if (SizingControlBar* bar = frame.GetControlBar(e.barId)) {
      const std::string s = section(profileName, "-Bar" + std::to_string(i));
      if (e.floating) {
        bar->Dock()->setFloating(true);
        bar->Dock()->move(profile.getInt(s, "X", 0), profile.getInt(s, "Y", 0));
      }
      frame.ShowControlBar(bar, isTrue(profile.getString(s, "Visible", "1")));
      continue;
    }
    for (int id : e.bars)
      if (SizingControlBar* bar = frame.GetControlBar(id % 0x10000))
        frame.DockControlBar(bar, e.barId);
  }
  // Sizes last, once every bar is where it belongs.
  for (SizingControlBar* bar : frame.ControlBars()) {
    const std::string s = section(profileName, "-SCBar-" + std::to_string(bar->GetDlgCtrlID()));
    int32_t width = profile.getInt(s, "Width", 0), height = profile.getInt(s, "Height", 0);
    // Floating bars and missing sizes are skipped; a bar on the left or right side is sized by its
    // width, one on the top or bottom by its height.
    if (width <= 0 || height <= 0 || bar->IsFloating())
      continue;
    int area = frame.DockBarOf(bar);
    bool sideways = area == AFX_IDW_DOCKBAR_LEFT || area == AFX_IDW_DOCKBAR_RIGHT;
    window->resizeDocks({bar->Dock()}, {sideways ? width : height},
                        sideways ? Qt::Horizontal : Qt::Vertical);
  }
  return true;
}

}  // namespace ui
