#pragma once
// CMainFrame: the program's main window. It owns the toolbar, the status
// bar, the project bar, the Jukebox, Device and Log docking bars and the
// device table. Its first activation initialises the devices under a busy
// window and then acts on the command line ("/B" batch, "/V" volume, "/I"
// image); afterwards a 300 ms timer keeps the device window current. It
// refuses to close while a device is busy, and its destruction shuts the
// engine down.
#include <devices/devicehost.h>
#include <devices/devicemanager.h>
#include <devices/deviceresizebar.h>
#include <jukebox/jukeboxresizebar.h>
#include <kelnui/controlbar.h>
#include <kelnui/mdiframewnd.h>
#include <resource/commands.h>

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <app/dialogs/contexthelp.h>
#include <app/logwindow/logresizebar.h>
#include <app/startup/placement.h>
#include <shell/devicecommands/devicecommandhost.h>
#include <shell/devicecommands/devicecommands.h>
#include <shell/frame/commandrules.h>
#include <shell/mastering/masteringcommands.h>

class QComboBox;
class QMenuBar;
class QPushButton;
class QToolBar;

namespace app {
class CKELNStatusBar;
}

namespace shell {

class CKelnGuiApp;

inline constexpr int kDeviceTimerId = 10;
inline constexpr int kDeviceTimerMs = 300;

class CMainFrame : public ui::MDIFrameWnd, public devices::DeviceHost {
 public:
  CMainFrame();
  ~CMainFrame() override;

  void ActivateFrame(int nCmdShow = -1) override;
  void OnClose() override;
  void DestroyWindow() override;
  // The session end: allowed only when the devices are idle and the frame
  // is not busy. A session that really ends closes the frame.
  bool OnQueryEndSession();
  void OnEndSession(bool ending);
  // The session manager's question before a log-off: false refuses it
  // (a device or the frame is busy); true keeps the bar layout first.
  [[nodiscard]] bool CommitSessionData();
  // The layout in the settings file (mainframe_layout.cpp): the bars, the
  // device table's column widths, the log's Show Log setting, whether the
  // window is maximised and, when it is not, its place and size. Closing
  // the frame keeps it; so does the end by a termination signal, which
  // closes nothing.
  void SaveLayout();
  // The place and size the window was last closed with un-maximised (the
  // frame's top-left corner, the window's size); none when the settings
  // file keeps none.
  std::optional<app::WindowRect> SavedWindowPlace() const;

  ui::SizingControlBar& JukeboxBar() { return jukeboxBar_; }
  devices::CDeviceResizeBar& DeviceBar() { return deviceBar_; }
  app::CLogResizeBar& LogBar() { return logBar_; }
  app::CKELNStatusBar* StatusBar() const { return statusBar_; }
  QToolBar* ToolBar() const { return toolBar_; }
  QToolBar* GetProjectBar() const { return projectBar_; }
  QMenuBar* MenuBar() const;
  // True when OnCreate restored a saved layout.
  bool RestoredBarState() const { return restoredBarState_; }
  devices::CDeviceManager* DeviceTable() const { return devices_.get(); }
  // The audio editor's window that edits track `track` of the project,
  // opened from the track list: kept above this window, it is brought
  // forward when a command it holds back is tried.
  void SetTrackEditor(QWidget* window, int track);
  QWidget* TrackEditor() const { return trackEditor_; }
  // A command that a dispatch (a key, the project bar) did not run: when
  // only the audio editor's hold on a track kept it back, the editor comes
  // forward and a message says why.
  void ExplainRefusal(int id);

  // ---- the application's state, as the device, tape and DDP commands ask
  // for it (mainframe_services.cpp)
  CKELNApi* GetApi() const;
  int32_t GetProjectType() const;
  void SetProjectType(int32_t type);
  bool IsProjectOpen() const;
  bool IsDVDMedia() const;
  // The image of an external-image or track-list-file project, and its type.
  std::string GetExtImagePath() const;
  int32_t GetExtImageType() const;
  // The disc information of `recorder`, read with the recorder's own
  // command mode under the wait cursor; the engine's answer.
  int GetDiscInfo(CRecorder* recorder, TKDiscInfoEx_t* info, uint32_t flags, TKError_t* err);
  // The tape unit of the selected device row, opened and locked; null
  // when the row is no free tape unit.
  CTape* LockCurrentTape();

  // ---- state
  void SetDeviceTimer(bool on);
  bool DeviceTimerRunning() const { return deviceTimer_ != 0; }
  void SetBusy(bool busy) { busy_ = busy; }
  // Sends the DDP image set in `folder` (zipped first with `zip`) with the
  // selected FTP profile; without a folder the user chooses one and is asked
  // whether to zip it.
  void SendDDPImage(const std::string& folder, const std::string& zipPassword, bool zip,
                    bool autoSend);
  void OnFTPSettings();
  bool IsBusy() const { return busy_ != 0; }
  bool DevicesInitialised() const { return devicesInitialised_; }
  bool JukeboxPresent() const { return jukeboxPresent_; }
  int* HelpModeFlag() { return &helpMode_; }
  const app::ContextHelp& Help() const { return help_; }

  // ---- status targets
  void ResetStatusTargets();
  void RegisterLogTargets();
  void UnregisterLogTargets();
  void SetStatusPaneText(int pane, const std::string& text);
  // The prompt of the menu item or toolbar button under the pointer goes
  // into pane 0, so the other panes stay in view; a command without a
  // prompt empties the pane. The device refresh takes a prompt away once
  // the pointer has left the menus and the toolbar, or another device row
  // is selected (with the keys, while the pointer rests on a button whose
  // command the new row does not offer).
  void ShowPrompt(const std::string& prompt);
  void ClearWriteMethodPane() { SetStatusPaneText(3, ""); }

  // ---- menus and the project bar
  void RelabelMenus(QMenuBar* menu);
  void FillProjectTypeCombo();
  void UpdateProjectButton();
  void SetDefaultProjectButton();
  std::string GetProjectBarTip(int ctrlId) const;
  ui::Document* GetProjectDocument() const;
  // Button 5071 of the project bar: close the open project, otherwise
  // open, append or create by the chosen project type.
  void OnProjectButton();

  // ---- command map
  // The state the update rules look at; the engine's log state only when
  // `askEngine`.
  FrameState CurrentState(bool askEngine = false) const;
  // Whether any target of the command chain has a handler for the command.
  bool IsHandled(int id);
  void OnShowProjectBar();
  void OnCancelAction();

  // ---- engine command window commands
  void OnGenerateLog();
  void OnRunBatch();
  // The batch-file dialog; false when the user chose nothing.
  [[nodiscard]] bool AskBatchFile(std::string* path);
  // The engine's batch result (nonzero: success).
  int RunBatchFile(const std::string& path, bool automatic);
  // From the first activation: the command line's batch, and with /X the
  // end of the program with an exit code that says whether it succeeded.
  int RunCommandLineBatch();
  // A later start handed over a batch file opened from the desktop (the
  // application keeps it): it is asked about, as at start-up, once the
  // frame could run a batch from its menu, with no other window waiting for
  // an answer; until then the log says it waits.
  void HandOverArrived(const std::string& path);
  // Run Command: one engine command line typed by the user, run on the
  // handle its engine kind asks for (the open volume's or the selected
  // recorder's) under a progress window.
  void OnRunCommand();
  // "/V" and "/I": the application opens the command line's volume or image.
  [[nodiscard]] bool OpenFromCommandLine(bool image);
  // The engine kind of a command line and the progress window it gets
  // (kinds 17, 18, 19); true when a progress window is to be shown.
  bool ClassifyCommand(const std::string& line, int32_t* engineKind, uint32_t* progressKind) const;
  // How the process ends after "/B /X"; tests replace it.
  using ProcessExit = std::function<void(int code)>;
  static void SetProcessExit(ProcessExit exit);

  // ---- log window
  void OnShowLog();
  void OnLogWindowSettings();
  void ResizeLogWindow(int lines);

  // ---- context help: one click after the command shows the help of the
  // control under it (help mode ends with that click).
  void OnContextHelp();
  // A left click in help mode; true when it was used for help.
  bool OnHelpClick(QPoint screenPos);
  // The command of the toolbar button `widget` is, or 0.
  int ToolbarCommandAt(QWidget* widget);

  // ---- the open project: reads the active document's volume again and
  // refreshes its views (after a batch or a command changed the volume).
  // WM_REFRESH_ACTIVE_DOC asks for the same when it is handled.
  void RefreshProject();
  ui::LRESULT OnRefreshProject(ui::WPARAM, ui::LPARAM);

  // ---- device table
  ui::LRESULT OnDeviceRowDblClk(ui::WPARAM row, ui::LPARAM column);
  void SetJukeboxPresent() override;
  void HideJukeboxBar() override;
  void SetNoDeviceKind() override;
  [[nodiscard]] bool ShowDiscInformation() override;
  CRecorder* ChooseJukeboxWriter() override;
  void JukeboxOpened(CJukebox* jukebox) override;
  void WriteLogLine(const std::string& line) override;
  // The jukebox settings of the jukebox (null: the one selected in the
  // device window); nothing without one.
  void OpenJukeboxSettings(CJukebox* jukebox);
  // The recorder settings of the recorder selected in the device window,
  // then the status panes show the engine's status again.
  void OpenRecorderSettings();
  // The control dialog inside the Jukebox bar.
  jukebox::CJukeboxCtrlDlg& GetJukeboxCtrlDlg() { return jukeboxBar_.Dialog(); }

 protected:
  int OnCreate() override;
  void OnTimer(int id) override;

 private:
  void DropStalePrompt();
  [[nodiscard]] bool CreateBar(ui::SizingControlBar& bar, const char* name, int id, unsigned sides,
                               int dockBarId);
  [[nodiscard]] bool CreateDeviceAndLogBars();
  void SizeBottomBars();
  // Makes the device bar tall enough for every row of the table.
  void FitDeviceBarToRows();
  // The name the docking layout's sections are formed from: the settings
  // file's name, which stays when its folder moves.
  static std::string LayoutProfileName(const CKelnGuiApp& app);
  [[nodiscard]] bool CreateStatusBar();
  [[nodiscard]] bool CreateToolBar();
  [[nodiscard]] bool CreateProjectBar();
  void BuildCommandMap();
  // The device commands, the Tape and DDP commands and their enabling
  // rules (mainframe_devices.cpp).
  void BuildDeviceCommandMap();
  void UpdateToolBar();
  // A batch run from the menu or handed over, the frame busy meanwhile; the
  // open project is read again afterwards, as the batch may have changed it.
  void RunBatchAndRefresh(const std::string& path, bool automatic);
  // Whether a handed-over batch may be asked about now, and the asking.
  [[nodiscard]] bool ReadyForHandedOverBatch() const;
  void PostHandedOverBatch();
  void AskHandedOverBatch();
  // The engine's reason for a failed batch: log lines, and on standard
  // error too when the run ends the program ("/X").
  void ReportBatchFailure(const TKError_t& err);
  void ReportBatchFailure(const std::string& reason);
  // Tells the engine the recorder that an INITCDR naming none opens in
  // batches and command lines: the device table's selected row when it is a
  // recorder or reader, else none, so no command acts on a recorder the
  // user did not choose.
  void ChooseCommandRecorder();
  void RestoreDeviceColumns();
  void WatchLogBar();
  // The About command and the other windows of the shell's utilities.
  void BuildInfoCommandMap();
  // The Audio menu: converting audio files and the encoder settings.
  void BuildAudioCommandMap();
  void OnConvertAudioFiles();
  void OnEncoderSettings();
  void OnAbout();
  // The delivery commands: the FTP profiles and the checksum check of a DDP
  // image set (mainframe_delivery.cpp).
  void BuildDeliveryCommandMap();
  void OnSendDDPImage();
  void OnVerifyDDPChecksum();
  // The Preferences command: the preferences sheet, run modally.
  void OnPreferences();
  // Whether the accelerators ran a command for keys pressed in a bar.
  [[nodiscard]] bool RunAccelerator(const QKeySequence& keys);
  void ShowDevicePopup(int position, QPoint screenPos);
  void EndHelpMode();

  std::unique_ptr<devices::CDeviceManager> devices_;
  std::unique_ptr<DeviceCommandHost> deviceCommandHost_;
  std::unique_ptr<DeviceCommands> deviceCommands_;
  std::unique_ptr<MasteringCommands> mastering_;
  jukebox::CJukeboxResizeBar jukeboxBar_;
  devices::CDeviceResizeBar deviceBar_;
  app::CLogResizeBar logBar_;
  app::CKELNStatusBar* statusBar_ = nullptr;  // owned by the Qt window
  QToolBar* toolBar_ = nullptr;
  QToolBar* projectBar_ = nullptr;
  QComboBox* projectCombo_ = nullptr;
  QPushButton* projectButton_ = nullptr;
  QPushButton* settingsButton_ = nullptr;
  app::ContextHelp help_;
  QObject* helpClickFilter_ = nullptr;
  int helpMode_ = 0;
  int busy_ = 0;
  int deviceTimer_ = 0;
  // The prompt pane 0 shows, and the device row selected when it came.
  std::string prompt_;
  int promptRow_ = -1;
  bool restoredBarState_ = false;
  bool activated_ = false;
  // The first activation has ended (its command line done): handed-over
  // batches may be asked about.
  bool takesHandOver_ = false;
  bool handOverPosted_ = false;
  bool askingHandOver_ = false;
  bool devicesInitialised_ = false;
  bool jukeboxPresent_ = false;
  bool logTargetsRegistered_ = false;
  QPointer<QWidget> trackEditor_;
  int trackEditorTrack_ = 0;
};

}  // namespace shell
