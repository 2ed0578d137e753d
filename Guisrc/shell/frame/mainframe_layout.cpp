// The main frame's layout in the settings file: the docking bars (through
// the window layer's bar state), whether the window was maximised and where
// it stood, the device table's column widths, and the log bar's Show Log
// setting.
#include <kelnui/barstate.h>
#include <win/sectionname.h>

#include <QDockWidget>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <app/common/dialogkeys.h>
#include <devices/progresslistctrl.h>
#include <shell/frame/kelnguiapp.h>
#include <shell/frame/mainframe.h>

namespace shell {

namespace {

constexpr const char* kColumnWidthsKey = "ColumnWidths";

std::string deviceListSection(const std::string& profileName) {
  return keln::win::cleanSectionName(profileName + "-DeviceList");
}

std::string windowSection(const std::string& profileName) {
  return keln::win::cleanSectionName(profileName + "-MainWindow");
}

}  // namespace

void CMainFrame::SaveLayout() {
  CKelnGuiApp* app = GetKelnApp();
  if (!app)
    return;
  // The next start places the window as the user left it: maximised or
  // not (a window never shown says nothing about it).
  QMainWindow* window = MainWindow();
  if (window && window->isVisible())
    app->Settings().ShowMaximized = window->isMaximized();
  if (!app->Store().persistent())
    return;
  // Sections once named after the file's whole path go: that name changed
  // whenever the settings folder moved.
  keln::win::ProfileFile& profile = app->Store().profile();
  const std::string oldPrefix = app->SettingsPath().string() + "-";
  for (const std::string& name : profile.sectionNames())
    if (name.rfind(oldPrefix, 0) == 0)
      profile.eraseSection(name);
  const std::string name = LayoutProfileName(*app);
  // A maximised or minimised window's place is the screen's: the place it
  // had before stays the one to come back to.
  if (window && window->isVisible() && window->windowState() == Qt::WindowNoState) {
    const std::string section = windowSection(name);
    const QPoint place = window->pos();
    // Written with the bars below, which save the file; a value refused
    // here leaves the window centred at the next start, nothing worse.
    (void)profile.setInt(section, "Left", place.x());
    (void)profile.setInt(section, "Top", place.y());
    (void)profile.setInt(section, "Width", window->width());
    (void)profile.setInt(section, "Height", window->height());
  }
  if (devices::CProgressListCtrl* list = deviceBar_.GetDeviceList()) {
    std::string widths;
    for (int i = 0; i < list->GetColumnCount(); ++i)
      widths += (i ? "," : "") + std::to_string(list->GetColumnWidth(i));
    // Numbers and commas under names of the program's: nothing to refuse.
    (void)profile.setString(deviceListSection(name), kColumnWidthsKey, widths);
  }
  // Saves the file too; a failure is told with the settings' own, once.
  if (!ui::SaveBarState(*this, profile, name))
    app->Store().NoteWriteFailure();
}

std::optional<app::WindowRect> CMainFrame::SavedWindowPlace() const {
  CKelnGuiApp* app = GetKelnApp();
  if (!app || !app->Store().persistent())
    return std::nullopt;
  const keln::win::ProfileFile& profile = app->Store().profile();
  const std::string section = windowSection(LayoutProfileName(*app));
  const app::WindowRect place{profile.getInt(section, "Left", 0), profile.getInt(section, "Top", 0),
                              profile.getInt(section, "Width", 0),
                              profile.getInt(section, "Height", 0)};
  if (place.width <= 0 || place.height <= 0)
    return std::nullopt;
  return place;
}

void CMainFrame::RestoreDeviceColumns() {
  CKelnGuiApp* app = GetKelnApp();
  devices::CProgressListCtrl* list = deviceBar_.GetDeviceList();
  if (!app || !list)
    return;
  std::stringstream in(app->Store().profile().getString(deviceListSection(LayoutProfileName(*app)),
                                                        kColumnWidthsKey, ""));
  std::vector<int> widths;
  std::string item;
  while (std::getline(in, item, ',')) {
    const int width = std::atoi(item.c_str());
    if (width <= 0 || width > 10000)
      return;  // not a list this program wrote: the columns keep their widths
    widths.push_back(width);
  }
  if (static_cast<int>(widths.size()) != list->GetColumnCount())
    return;
  for (int i = 0; i < list->GetColumnCount(); ++i)
    (void)list->SetColumnWidth(i, widths[static_cast<size_t>(i)]);  // a column of the list
}

std::string CMainFrame::LayoutProfileName(const CKelnGuiApp& app) {
  return app.SettingsPath().filename().string();
}

void CMainFrame::WatchLogBar() {
  QDockWidget* dock = logBar_.Dock();
  // The log bar's own close button is Show Log's "off". Closes while the
  // main window is gone are the program's shutdown, which closes every
  // window (a floating log among them) after the layout was saved: the
  // user left the log shown.
  app::OnEvent(dock, QEvent::Close, [dock] {
    QWidget* main = dock->parentWidget();
    if (main && !main->isVisible())
      return;
    if (CKelnGuiApp* app = GetKelnApp())
      app->Settings().ShowLogWindow = false;
  });
  // A log restored floating has no docked size of its own: docked again it
  // would get none and show no line. It takes at least its default height,
  // once the window has laid it out.
  const int least = logBar_.DefaultSize().height();
  QObject::connect(dock, &QDockWidget::topLevelChanged, dock, [dock, least](bool floating) {
    if (floating)
      return;
    QTimer::singleShot(0, dock, [dock, least] {
      auto* window = qobject_cast<QMainWindow*>(dock->parentWidget());
      if (!window || dock->isFloating() || !dock->isVisible() || dock->height() >= least)
        return;
      // The room comes from the project area: the bars beside it on its
      // side keep their heights.
      QList<QDockWidget*> docks{dock};
      QList<int> heights{least};
      const Qt::DockWidgetArea area = window->dockWidgetArea(dock);
      for (QDockWidget* other : window->findChildren<QDockWidget*>()) {
        if (other != dock && other->isVisible() && !other->isFloating() &&
            window->dockWidgetArea(other) == area) {
          docks.append(other);
          heights.append(other->height());
        }
      }
      window->resizeDocks(docks, heights, Qt::Vertical);
    });
  });
}

}  // namespace shell
