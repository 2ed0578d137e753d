// The main frame: its bars, closing, the device timer and the status targets.
#include <shell/frame/mainframe.h>

#include <kelnui/barstate.h>
#include <kelnui/doctemplate.h>
#include <kelnui/mainwnd.h>
#include <kelnui/messages.h>
#include <kelnui/services.h>
#include <project/model/kelndoc.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QDockWidget>
#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSessionManager>
#include <QSize>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

#include <app/callbacks/enginecallbacks.h>
#include <app/callbacks/kelnstatusbar.h>
#include <app/common/apptexts.h>
#include <audio/windows/audioeditorframewnd.h>
#include <jukebox/jukeboxids.h>
#include <jukebox/jukeboxrecorderselectiondlg.h>
#include <jukebox/jukeboxsettingsdlg.h>
#include <shell/devicecommands/devicecommands.h>
#include <shell/frame/kelnguiapp.h>
#include <shell/frame/mainmenu.h>
#include <shell/frame/toolbaricons.h>

namespace shell {

namespace {

// The main window would show prompts with QStatusBar::showMessage, which
// hides every pane while it lasts; the frame puts them into pane 0 instead.
class PromptFilter : public QObject {
 public:
  PromptFilter(CMainFrame* frame, QObject* parent) : QObject(parent), frame_(frame) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::StatusTip)
      return QObject::eventFilter(watched, event);
    frame_->ShowPrompt(static_cast<QStatusTipEvent*>(event)->tip().toStdString());
    return true;
  }

 private:
  CMainFrame* frame_;
};

// The toolbar's buttons in order; 0 is a separator.
constexpr int kToolbarButtons[] = {res::ID_FILE_NEW_PROJECT,
                                   res::ID_FILE_OPEN_PROJECT,
                                   res::ID_FILE_APPEND_SESSION,
                                   res::ID_FILE_CLOSE_PROJECT,
                                   res::ID_FILE_DELETE_PROJECT,
                                   0,
                                   res::ID_RECORDER_DISC_INFO,
                                   res::ID_RECORDER_RIP_DISC,
                                   res::ID_RECORDER_ERASE_DISC,
                                   res::ID_RECORDER_COPY_DISC,
                                   res::ID_RECORDER_TEST_WRITE_PROJECT,
                                   res::ID_RECORDER_WRITE_PROJECT,
                                   0,
                                   res::ID_MASTERING_WRITE_TO_TAPE,
                                   res::ID_JUKEBOX_CONTROL,
                                   0,
                                   res::ID_VIEW_LEVEL_UP,
                                   0,
                                   ui::ID_CONTEXT_HELP};

}  // namespace

CMainFrame::CMainFrame() {
  CKelnGuiApp* app = GetKelnApp();
  devices_ = std::make_unique<devices::CDeviceManager>(
      app ? app->GetApi() : nullptr,
      app && app->Store().persistent() ? &app->Store().profile() : nullptr);
  ui::SetHelpModeFlag(&helpMode_);
  OnMessage(ui::WM_DEVICE_ROW_DBLCLK, &CMainFrame::OnDeviceRowDblClk);
  OnMessage(ui::WM_REFRESH_ACTIVE_DOC, &CMainFrame::OnRefreshProject);
  BuildCommandMap();
}

CMainFrame::~CMainFrame() {
  ui::SetHelpModeFlag(nullptr);
  EndHelpMode();
  UnregisterLogTargets();
  if (CKelnGuiApp* app = GetKelnApp())
    (void)app->StopEngine();  // always true
  // The table goes after the engine stopped; it joins any worker first.
  devices_.reset();
}

bool CMainFrame::CreateBar(ui::SizingControlBar& bar, const char* name, int id, unsigned sides,
                           int dockBarId) {
  if (!bar.Create(name, this, QSize(200, 100), id))
    return false;
  bar.EnableDocking(sides);
  DockControlBar(&bar, dockBarId);
  return true;
}

bool CMainFrame::CreateDeviceAndLogBars() {
  if (!deviceBar_.Create("Device", this, QSize(200, 100), res::ID_DEVICE_BAR))
    return false;
  deviceBar_.EnableDocking(ui::CBRS_ALIGN_BOTTOM);
  DockControlBar(&deviceBar_, ui::AFX_IDW_DOCKBAR_BOTTOM);
  // No command shows the device bar again, so it has no close button.
  deviceBar_.Dock()->setFeatures(deviceBar_.Dock()->features() & ~QDockWidget::DockWidgetClosable);
  if (!logBar_.Create("Log", this, QSize(200, 100), res::ID_LOG_BAR))
    return false;
  logBar_.EnableDocking(ui::CBRS_ALIGN_BOTTOM);
  DockControlBar(&logBar_, ui::AFX_IDW_DOCKBAR_BOTTOM);
  // The log goes under the device table, so both get the frame's whole
  // width and the table's progress and result columns stay in view.
  MainWindow()->splitDockWidget(deviceBar_.Dock(), logBar_.Dock(), Qt::Vertical);
  WatchLogBar();

  auto accel = [this](const QKeySequence& keys) { return RunAccelerator(keys); };
  deviceBar_.Dialog().SetAccelerators(accel);
  logBar_.Dialog().SetAccelerators(accel);
  if (devices::CProgressListCtrl* list = deviceBar_.GetDeviceList()) {
    list->SetMainWnd(this);
    list->SetDeviceMenu([this] { return static_cast<int>(devices_->GetSelectedDeviceClass()); },
                        [this](int position, QPoint at) { ShowDevicePopup(position, at); });
  }
  return true;
}

void CMainFrame::SizeBottomBars() {
  // Sizes given before the window is shown are lost to the split: the
  // shown frame gives each bottom bar its default height.
  MainWindow()->resizeDocks({deviceBar_.Dock(), logBar_.Dock()},
                            {deviceBar_.DefaultSize().height(), logBar_.DefaultSize().height()},
                            Qt::Vertical);
}

void CMainFrame::FitDeviceBarToRows() {
  devices::CProgressListCtrl* list = deviceBar_.GetDeviceList();
  QWidget* viewport = list ? list->Viewport() : nullptr;
  const int rows = list ? list->GetItemCount() : 0;
  if (!viewport || rows <= 0 || !MainWindow()->isVisible())
    return;
  // Every row the scan found, whole, unless that leaves the project area
  // less than the table.
  MainWindow()->layout()->activate();
  const int chrome = deviceBar_.Dock()->height() - viewport->height();
  const int wanted = chrome + rows * list->GetItemRect(0).height() + 2;
  const int most = MainWindow()->height() / 2;
  const int height = std::min(wanted, most);
  if (height > deviceBar_.Dock()->height())
    MainWindow()->resizeDocks({deviceBar_.Dock()}, {height}, Qt::Vertical);
}

bool CMainFrame::CreateStatusBar() {
  QMainWindow* window = MainWindow();
  if (!window)
    return false;
  statusBar_ = new app::CKELNStatusBar(window);
  statusBar_->SetUpMainPanes();
  // Panes that do not fit are cut off; they never make the window wider.
  statusBar_->setSizePolicy(QSizePolicy::Ignored, statusBar_->sizePolicy().verticalPolicy());
  window->setStatusBar(statusBar_);
  window->installEventFilter(new PromptFilter(this, window));
  return true;
}

bool CMainFrame::CreateToolBar() {
  QMainWindow* window = MainWindow();
  if (!window)
    return false;
  toolBar_ = window->addToolBar(QStringLiteral("Toolbar"));
  toolBar_->setObjectName(QStringLiteral("Bar%1").arg(res::ID_MAIN_TOOLBAR));
  toolBar_->setMovable(false);
  toolBar_->setSizePolicy(QSizePolicy::Ignored, toolBar_->sizePolicy().verticalPolicy());
  // Pictures only: the command's tip names the button.
  toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  toolBar_->setIconSize(QSize(kToolbarIconSize, kToolbarIconSize));
  for (int id : kToolbarButtons) {
    if (id == 0) {
      toolBar_->addSeparator();
      continue;
    }
    std::string label = MenuLabel(id, app::UiTextFunction());
    if (label.empty())
      label = CommandTip(id, app::UiTextFunction());
    QAction* action = Router().Action(id, label, window);
    action->setIcon(ToolbarIcon(id));
    toolBar_->addAction(action);
  }
  // The buttons follow their rules whenever the program is idle, as menus
  // do when they open.
  QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                   toolBar_, [this] { UpdateToolBar(); });
  return true;
}

int CMainFrame::ToolbarCommandAt(QWidget* widget) {
  auto* button = qobject_cast<QToolButton*>(widget);
  if (!toolBar_ || !button || button->parentWidget() != toolBar_ || !button->defaultAction())
    return 0;
  for (int id : kToolbarButtons)
    if (id && Router().FindAction(id) == button->defaultAction())
      return id;
  return 0;
}

void CMainFrame::UpdateToolBar() {
  if (!toolBar_)
    return;
  for (int id : kToolbarButtons) {
    if (id)
      Router().UpdateAction(id);
  }
  if (settingsButton_)
    settingsButton_->setEnabled(Router().Query(res::ID_PROJECT_SETTINGS).enabled);
  // While a project is open the project bar's button is its Close command.
  if (projectButton_)
    projectButton_->setEnabled(!IsProjectOpen() ||
                               Router().Query(res::ID_FILE_CLOSE_PROJECT).enabled);
}

int CMainFrame::OnCreate() {
  QMainWindow* window = MainWindow();
  if (!window)
    return -1;
  AddMainAccelerators(Router());
  BuildMainMenu(window->menuBar(), Router(), window);
  if (!CreateToolBar())
    return -1;
  RelabelMenus(window->menuBar());
  if (!CreateStatusBar())
    return -1;
  if (!CreateProjectBar())
    return -1;

  EnableDocking(ui::CBRS_ALIGN_ANY);
  if (!jukeboxBar_.Create("Jukebox", this, QSize(200, 100), res::ID_JUKEBOX_BAR))
    return -1;
  jukeboxBar_.EnableDocking(ui::CBRS_ALIGN_ANY);
  DockControlBar(&jukeboxBar_, ui::AFX_IDW_DOCKBAR_LEFT);
  jukeboxBar_.Dialog().SetSettingsOpener([this](CJukebox* j) { OpenJukeboxSettings(j); });
  if (!CreateDeviceAndLogBars())
    return -1;
  CKelnGuiApp* app = GetKelnApp();
  // Shown by the device scan when it finds a jukebox.
  ShowControlBar(&jukeboxBar_, false);
  ResetStatusTargets();
  if (app && app->Store().persistent()) {
    restoredBarState_ = ui::LoadBarState(*this, app->Store().profile(), LayoutProfileName(*app));
    RestoreDeviceColumns();
  }
  // A saved layout keeps places and sizes, never a hidden device table;
  // the log's visibility is Show Log's setting.
  ShowControlBar(&deviceBar_, true);
  ShowControlBar(&logBar_, app && app->Settings().ShowLogWindow);
  // The session manager asks before a log-off (LoadFrame installs the
  // accelerators, once).
  QObject::connect(qApp, &QGuiApplication::commitDataRequest, window,
                   [this](QSessionManager& manager) {
                     if (!CommitSessionData())
                       manager.cancel();
                   });
  UpdateToolBar();
  return 0;
}

QMenuBar* CMainFrame::MenuBar() const {
  QMainWindow* window = MainWindow();
  return window ? window->menuBar() : nullptr;
}

void CMainFrame::RelabelMenus(QMenuBar* menu) {
  RelabelMainMenu(menu, app::UiTextFunction());
  SetCommandTips(Router(), app::UiTextFunction());
}

bool CMainFrame::RunAccelerator(const QKeySequence& keys) {
  const int id = Router().AcceleratorCommand(keys);
  if (!id)
    return false;
  (void)Router().Dispatch(id);  // the key is the command's; a refusal says why
  return true;
}

void CMainFrame::ShowDevicePopup(int position, QPoint screenPos) {
  // The device menus are the main menu's popups, relabelled afresh.
  QMenuBar* bar = MenuBar();
  RelabelMenus(bar);
  Router().UpdateActions();
  if (QMenu* popup = MainMenuPopup(bar, position))
    popup->popup(screenPos);
}

// ---------------------------------------------------------------- closing

void CMainFrame::OnClose() {
  if (!devices_->AreAllDevicesIdle() || busy_) {
    ui::AfxMessageBox("The application cannot be closed, some devices are still busy.",
                      ui::MB_OK | ui::MB_ICONWARNING, "Close Application");
    return;
  }
  // The editor windows go with this one: each asks about its changes first.
  if (!audio::CloseAudioEditors(GetSafeHwnd()))
    return;
  SaveLayout();
  UnregisterLogTargets();
  ui::MDIFrameWnd::OnClose();
}

bool CMainFrame::OnQueryEndSession() {
  return devices_->AreAllDevicesIdle() && !busy_;
}

bool CMainFrame::CommitSessionData() {
  if (!OnQueryEndSession())
    return false;
  // The session may end without closing the frame or the program: the
  // layout and the settings are written now.
  SaveLayout();
  if (CKelnGuiApp* app = GetKelnApp(); app && app->StartupComplete() && !app->Store().save())
    app->TellSettingsNotSaved(false);
  return true;
}

void CMainFrame::OnEndSession(bool ending) {
  if (ending)
    OnClose();
}

void CMainFrame::DestroyWindow() {
  SetDeviceTimer(false);
  ui::MDIFrameWnd::DestroyWindow();
}

// ---------------------------------------------------------------- timer

void CMainFrame::SetDeviceTimer(bool on) {
  if (on) {
    SetTimer(kDeviceTimerId, kDeviceTimerMs);
    deviceTimer_ = kDeviceTimerId;
  } else if (deviceTimer_) {
    (void)KillTimer(deviceTimer_);  // one that is not running is stopped as well
    deviceTimer_ = 0;
  }
}

void CMainFrame::OnTimer(int id) {
  if (id == deviceTimer_ && deviceTimer_) {
    devices_->UpdateDeviceRows();
    DropStalePrompt();
  }
  ui::MDIFrameWnd::OnTimer(id);
}

// ---------------------------------------------------------------- status targets

void CMainFrame::ResetStatusTargets() {
  if (app::EngineCallbacks* callbacks = app::EngineCallbacks::Current())
    callbacks->Targets().ResetStatusTargets(statusBar_);
}

void CMainFrame::SetStatusPaneText(int pane, const std::string& text) {
  if (statusBar_)
    statusBar_->SetPaneText(pane, text);
}

void CMainFrame::ShowPrompt(const std::string& prompt) {
  SetStatusPaneText(0, prompt);
  prompt_ = prompt;
  promptRow_ = devices_ ? devices_->GetSelectedIndex() : -1;
}

namespace {

// Whether the pointer rests on something that shows prompts: the menus and
// the toolbar.
bool pointerOnCommands(const QWidget* toolBar, const QWidget* menuBar) {
  for (const QWidget* w = QApplication::widgetAt(QCursor::pos()); w; w = w->parentWidget()) {
    if (w == toolBar || w == menuBar || qobject_cast<const QMenu*>(w))
      return true;
  }
  return false;
}

}  // namespace

void CMainFrame::DropStalePrompt() {
  if (prompt_.empty() || !statusBar_)
    return;
  if (devices_->GetSelectedIndex() == promptRow_ && pointerOnCommands(toolBar_, MenuBar()))
    return;
  // Only the prompt itself goes: an engine status written over it stays.
  if (statusBar_->GetPaneText(0) == prompt_)
    SetStatusPaneText(0, "");
  prompt_.clear();
}

// ---------------------------------------------------------------- device table

void CMainFrame::RefreshProject() {
  if (auto* doc = dynamic_cast<project::CKelnDoc*>(GetProjectDocument()))
    doc->RefreshProject(true);
}

ui::LRESULT CMainFrame::OnRefreshProject(ui::WPARAM, ui::LPARAM) {
  RefreshProject();
  return 0;
}

ui::LRESULT CMainFrame::OnDeviceRowDblClk(ui::WPARAM row, ui::LPARAM column) {
  devices_->OnDeviceRowDblClk(static_cast<int>(static_cast<intptr_t>(row)),
                              static_cast<int>(column));
  return 0;
}

void CMainFrame::SetJukeboxPresent() {
  jukeboxPresent_ = true;
}

void CMainFrame::HideJukeboxBar() {
  ShowControlBar(&jukeboxBar_, false);
}

void CMainFrame::SetNoDeviceKind() {
  if (CKelnGuiApp* app = GetKelnApp())
    app->SetSelectedDeviceKind(devices::DEVCLASS_NONE);
}

bool CMainFrame::ShowDiscInformation() {
  if (!deviceCommands_)
    return false;
  deviceCommands_->OnDiscInfo();
  return true;
}

CRecorder* CMainFrame::ChooseJukeboxWriter() {
  if (!devices_)
    return nullptr;
  jukebox::CJukeboxRecorderSelectionDlg dlg(
      *devices_, app::UiText(jukebox::IDS_JUKEBOX_WRITER_SELECTION),
      app::UiText(jukebox::IDS_JUKEBOX_SELECT_WRITER), false, true, this);
  dlg.DoModal();
  return dlg.Chosen();
}

void CMainFrame::JukeboxOpened(CJukebox* jukebox) {
  jukebox::CJukeboxCtrlDlg& dlg = jukeboxBar_.Dialog();
  dlg.AddJukebox(jukebox);
  dlg.SelectFirstJukebox();
}

void CMainFrame::WriteLogLine(const std::string& line) {
  if (CKelnGuiApp* app = GetKelnApp())
    app->Callbacks().WriteLine(line.c_str());
}

void CMainFrame::OpenJukeboxSettings(CJukebox* jukebox) {
  if (!devices_)
    return;
  if (!jukebox)
    jukebox = devices_->GetSelectedJukebox();
  CRecorder* writer = devices_->GetJukeboxWriter(jukebox);
  if (!jukebox || !writer)
    return;
  CKelnGuiApp* app = GetKelnApp();
  const char* name = devices_->GetRecorderName(writer);
  {
    jukebox::CJukeboxSettingsDlg dlg(app ? app->GetApi() : nullptr, jukebox, writer,
                                     name ? name : "", app ? &app->Store().profile() : nullptr,
                                     this);
    dlg.DoModal();
  }
  ResetStatusTargets();
}

ui::Document* CMainFrame::GetProjectDocument() const {
  CKelnGuiApp* app = GetKelnApp();
  ui::MultiDocTemplate* t = app ? app->DocTemplate() : nullptr;
  return t ? t->GetFirstDocument() : nullptr;
}

}  // namespace shell
