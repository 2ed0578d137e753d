/*
 * Builds the "Audio Encoder" window from a registered template and runs a conversion of the whole
 * list in the background. The constructor binds buttons, list notifications and context-menu
 * commands; OnInitDialog then creates the folder tree, the shell file list and the conversion
 * list, and reads the output folder and encoding settings from the presets. Start passes the
 * list's paths and options to AudioConversionRun::Start, a repeating timer copies each entry's
 * status into its row through RefreshRows, and EndRun reports failures and returns to IDLE.
 * SetControls enables controls by state_ and runs after every menu command. statesPresent_ records
 * whether the rows show statuses of a run.
 */
#include <audio/audiofileconversiondlg.h>

#include <controls/shell/shellfilelist.h>
#include <controls/shell/shellfoldertree.h>
#include <kelnaw32/utf8.h>
#include <kelnui/dlgtemplate.h>
#include <kelnui/menu.h>
#include <kelnui/messages.h>
#include <kelnui/services.h>
#include <resource/commands.h>

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <functional>

#include <app/common/apptexts.h>
#include <app/dialogs/messagetitle.h>
#include <app/shellutil/desktopopen.h>
#include <app/shellutil/dirselectiondlg.h>
#include <audio/audioencodingsettingsdlg.h>
#include <audio/audiofileconvlistctrl.h>
#include <audio/audioids.h>
#include <audio/conversionrun.h>
#include <audio/encodingpresets.h>

namespace audio {

namespace fs = std::filesystem;

const int CAudioFileConversionDlg::IDD = IDD_AUDIO_FILE_CONVERSION;

namespace {

using ui::Ctl;

// The window's controls in dialog units, each given by kind, id, text, position, size and style
// flags; Browse is created hidden.
const ui::DialogTemplate kTemplate{
    CAudioFileConversionDlg::IDD,
    "Audio Encoder",
    400,
    300,
    0,
    8,
    {
        {Ctl::GroupBox, IDC_AUDCONV_EXPLORER_GROUP, "File &explorer", 7, 4, 386, 112, 0},
        {Ctl::TreeView, IDC_AUDCONV_TREE, "", 14, 16, 120, 94,
         ui::WS_BORDER | ui::WS_TABSTOP | ui::TVS_HASBUTTONS | ui::TVS_HASLINES |
             ui::TVS_LINESATROOT | ui::TVS_SHOWSELALWAYS | ui::TVS_DISABLEDRAGDROP},
        {Ctl::ListView, IDC_AUDCONV_FILES, "", 140, 16, 246, 94,
         ui::WS_BORDER | ui::WS_TABSTOP | ui::LVS_SHOWSELALWAYS},
        {Ctl::GroupBox, IDC_AUDCONV_LIST_GROUP, "Conversion &list", 7, 120, 386, 102, 0},
        {Ctl::ListView, IDC_AUDCONV_LIST, "", 14, 132, 372, 84,
         ui::WS_BORDER | ui::WS_TABSTOP | ui::LVS_SHOWSELALWAYS | ui::LVS_OWNERDATA},
        {Ctl::Static, IDC_AUDCONV_SAVE_LABEL, "Save converted files to:", 7, 226, 120, 10, 0},
        {Ctl::RadioButton, IDC_AUDCONV_DIRECTORY, "D&irectory:", 14, 239, 54, 10,
         ui::WS_GROUP | ui::WS_TABSTOP},
        {Ctl::RadioButton, IDC_AUDCONV_SOURCE_LOCATION, "Source &file location", 14, 252, 110, 10,
         0},
        {Ctl::Edit, IDC_AUDCONV_FOLDER, "", 70, 238, 262, 12,
         ui::WS_BORDER | ui::ES_READONLY | ui::ES_AUTOHSCROLL | ui::WS_GROUP},
        {Ctl::Button, IDC_AUDCONV_BROWSE, "&Browse", 336, 237, 50, 14,
         ui::WS_TABSTOP | ui::WS_HIDDEN},
        {Ctl::GroupBox, IDC_AUDCONV_ENCODING_GROUP, "Encoding Settings", 7, 264, 298, 30, 0},
        {Ctl::Static, IDC_AUDCONV_DESCRIPTION, "", 14, 278, 230, 10, ui::SS_PATHELLIPSIS},
        {Ctl::Button, IDC_AUDCONV_CHANGE, "C&hange", 250, 276, 50, 14, ui::WS_TABSTOP},
        {Ctl::Button, ui::IDOK, "&Start", 312, 280, 38, 14, ui::WS_TABSTOP | ui::BS_DEFPUSHBUTTON},
        {Ctl::Button, ui::IDCANCEL, "&Close", 355, 280, 38, 14, ui::WS_TABSTOP},
    }};
// Makes kTemplate known under IDD during static initialization, before any dialog is built from
// that id.
const ui::TemplateRegistration kRegistration(kTemplate);

// How the controls follow the window's size.
using app::kGrowX;
using app::kGrowY;
using app::kMoveX;
using app::kMoveY;
// The folder tree and the shell file list are not in this table: LayOut places them inside the
// explorer group, which grows only in width.
const std::vector<app::ControlAnchor> kAnchors = {
    {IDC_AUDCONV_EXPLORER_GROUP, kGrowX},
    {IDC_AUDCONV_LIST_GROUP, kGrowX | kGrowY},
    {IDC_AUDCONV_LIST, kGrowX | kGrowY},
    {IDC_AUDCONV_SAVE_LABEL, kMoveY},
    {IDC_AUDCONV_DIRECTORY, kMoveY},
    {IDC_AUDCONV_SOURCE_LOCATION, kMoveY},
    {IDC_AUDCONV_FOLDER, kMoveY | kGrowX},
    {IDC_AUDCONV_BROWSE, kMoveX | kMoveY},
    {IDC_AUDCONV_ENCODING_GROUP, kMoveY | kGrowX},
    {IDC_AUDCONV_DESCRIPTION, kMoveY | kGrowX},
    {IDC_AUDCONV_CHANGE, kMoveX | kMoveY},
    {ui::IDOK, kMoveX | kMoveY},
    {ui::IDCANCEL, kMoveX | kMoveY},
};

// Calls back on one kind of event of the widgets it watches (a resize of
// the window, a click on the folder text).
class EventWatch final : public QObject {
 public:
  EventWatch(QEvent::Type type, std::function<void()> told) : type_(type), told_(std::move(told)) {}
  // Returns false, so the watched widget still gets the event after the callback.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == type_)
      told_();
    return false;
  }

 private:
  QEvent::Type type_;
  std::function<void()> told_;
};

// Returns the id of the button pressed; OnCancel compares it with IDYES.
int messageBox(QWidget* owner, const std::string& text, const std::string& caption, ui::UINT type) {
  return ui::Services().messageBoxes->Show(owner, {text, caption, type});
}

}  // namespace

// Only binds handlers here: the controls and their wrappers exist only once OnInitDialog has run.
CAudioFileConversionDlg::CAudioFileConversionDlg(app::AudioEncoderPresets_t& presets,
                                                 std::string startFolder, ui::Wnd* parent)
    : app::CKelnDialog(IDD, parent), presets_(presets), startFolder_(std::move(startFolder)) {
  On(ui::BN_CLICKED, IDC_AUDCONV_CHANGE, [this] { OnChange(); });
  On(ui::BN_CLICKED, IDC_AUDCONV_BROWSE, [this] { OnBrowse(); });
  On(ui::BN_CLICKED, IDC_AUDCONV_DIRECTORY, [this] { SetControls(); });
  On(ui::BN_CLICKED, IDC_AUDCONV_SOURCE_LOCATION, [this] { SetControls(); });
  OnNotify(ui::LVN_ITEMACTIVATE, IDC_AUDCONV_FILES, [this](ui::NotifyInfo& n) {
    // files_ is null until OnInitDialog; activating a folder adds nothing.
    if (!files_ || files_->IsFolder(n.item))
      return;
    if (list_->AddFile(files_->GetItemPath(n.item), true))
      (void)list_->SetItemState(0, ui::LVIS_FOCUSED, ui::LVIS_FOCUSED);  // a row now
    n.result = 1;
  });
  // The context menus' commands; the row or item the menu was opened on
  // is remembered while it shows.
  const std::pair<int, std::function<void()>> commands[] = {
      {res::ID_AUDCONV_REMOVE_SELECTION, [this] { list_->RemoveSelection(); }},
      {res::ID_AUDCONV_CLEAR_FILES, [this] { list_->ClearFiles(); }},
      {res::ID_AUDCONV_CLEAR_STATES, [this] { list_->ClearStates(); }},
      {res::ID_AUDCONV_PLAY_ORIGINAL, [this] { PlayOriginal(contextItem_); }},
      {res::ID_AUDCONV_PLAY_CONVERTED, [this] { PlayConverted(contextItem_); }},
      {res::ID_AUDCONV_ADD_SELECTED_FILES, [this] { AddSelectedFiles(); }},
      {res::ID_AUDCONV_ADD_ALL_FILES, [this] { AddAllFiles(); }},
      {res::ID_AUDCONV_HIDE_UNSUPPORTED, [this] { ToggleHideUnsupported(); }},
      {res::ID_AUDCONV_PLAY_FILE, [this] { PlayShellFile(contextItem_); }},
      {res::ID_AUDCONV_ADD_FOLDER, [this] { AddTreeFolder(false); }},
      {res::ID_AUDCONV_ADD_FOLDER_RECURSIVE, [this] { AddTreeFolder(true); }},
  };
  // Each menu command arrives as a click with its menu id, and SetControls then runs, so for
  // example Clear Files disables Start at once.
  for (const auto& [id, run] : commands) {
    // run is copied into the handler because the commands array is gone when the constructor
    // returns.
    On(ui::BN_CLICKED, id, [this, run = run] {
      run();
      SetControls();
    });
  }
  OnMessage(ui::WM_LIST_CHANGING, &CAudioFileConversionDlg::OnListChanging);
  OnMessage(ui::WM_LIST_CHANGED, &CAudioFileConversionDlg::OnListChanged);
}

// Members are destroyed in reverse order of declaration, so list_ would go before run_; resetting
// here ends the job while the list still exists.
CAudioFileConversionDlg::~CAudioFileConversionDlg() {
  run_.reset();  // cancelled and joined before the list goes
}

bool CAudioFileConversionDlg::OnInitDialog() {
  app::CKelnDialog::OnInitDialog();
  // The tree gets the file list before any folder is selected, so that both panes are connected
  // before the first selection.
  tree_ = std::make_unique<keln::controls::ShellFolderTree>(Tree(IDC_AUDCONV_TREE));
  files_ = std::make_unique<keln::controls::ShellFileList>(ListView(IDC_AUDCONV_FILES));
  tree_->SetFileList(files_.get());
  (void)tree_->SetRoot("/");  // the root folder is always there
  std::error_code ec;
  // The non-throwing is_directory overload is used; an empty, missing or non-folder start folder
  // falls back to "/", for example "/nope" gives "/".
  const std::string start =
      !startFolder_.empty() && fs::is_directory(startFolder_, ec) ? startFolder_ : "/";
  // A folder there; one that cannot be read leaves the lists empty.
  (void)tree_->SelectPath(keln::controls::CleanPath(start));
  (void)files_->SetFolder(keln::controls::CleanPath(start));

  list_ = std::make_unique<CAudiofileConvListCtrl>(ListView(IDC_AUDCONV_LIST), this);
  list_->InitList();
  // The conversion list always takes only the supported patterns; the shell list filters only
  // while hideUnsupported_ is set, which is its initial value.
  list_->SetFilter(kSupportedPatterns);
  files_->SetFilter(hideUnsupported_ ? kSupportedPatterns : "");

  outputFolder_ = GetEncoderOutputFolder(presets_);
  SetDlgItemText(IDC_AUDCONV_FOLDER, outputFolder_);
  // Directory is checked at first, so Start writes to the presets' folder unless the user picks
  // Source file location.
  CheckRadioButton(IDC_AUDCONV_SOURCE_LOCATION, IDC_AUDCONV_DIRECTORY, IDC_AUDCONV_DIRECTORY);
  settings_ = GetCurrentEncodingSettings(presets_);
  SetDlgItemText(IDC_AUDCONV_DESCRIPTION, DescribeCurrentEncoding(presets_));
  SetWindowText("Audio Encoder");

  window()->setSizeGripEnabled(true);
  // Anchors move and size the listed controls on each resize, and LayOut then places the two
  // explorer panes.
  anchors_.Attach(*this, kAnchors, [this] { LayOut(); });
  // The watcher is the folder text's child: it goes with the window, and
  // nothing is left to undo when the dialog goes.
  if (QWidget* folder = GetDlgItem(IDC_AUDCONV_FOLDER)) {
    auto* click = new EventWatch(QEvent::MouseButtonPress, [this] {
      // The folder text is disabled during a run, so a click then does not change the radio
      // buttons.
      if (IsDlgItemEnabled(IDC_AUDCONV_FOLDER))
        CheckRadioButton(IDC_AUDCONV_SOURCE_LOCATION, IDC_AUDCONV_DIRECTORY, IDC_AUDCONV_DIRECTORY);
    });
    click->setParent(folder);
    folder->installEventFilter(click);
  }
  // Called once here because the anchors only place the panes after a resize.
  LayOut();
  SetControls();
  return false;
}

// Example: a group with left 10 and width 600 gives treeRight 10 + 200 − 4 = 206, so the tree
// spans x 18 to 206 and the file list starts at 214.
void CAudioFileConversionDlg::LayOut() {
  // The anchors' callback can run while there is no window, and then there is nothing to place.
  if (!window())
    return;
  // The tree takes the left third of the explorer group, the file list the rest.
  const QRect g = GetDlgItemRect(IDC_AUDCONV_EXPLORER_GROUP);
  const int treeRight = g.left() + g.width() / 3 - 4;
  MoveDlgItem(IDC_AUDCONV_TREE,
              QRect(QPoint(g.left() + 8, g.top() + 16), QPoint(treeRight, g.bottom() - 8)));
  MoveDlgItem(IDC_AUDCONV_FILES,
              QRect(QPoint(treeRight + 8, g.top() + 16), QPoint(g.right() - 8, g.bottom() - 8)));
}

void CAudioFileConversionDlg::SetControls() {
  const bool idle = state_ == IDLE;
  SetDlgItemText(ui::IDCANCEL, idle ? "&Close" : "&Cancel");
  // Cancel stays disabled in FINISHED and CANCELLED, the states EndRun holds while its message box
  // shows.
  EnableDlgItem(ui::IDCANCEL, state_ == IDLE || state_ == RUNNING);
  for (int id : {IDC_AUDCONV_TREE, IDC_AUDCONV_FILES, IDC_AUDCONV_BROWSE, IDC_AUDCONV_CHANGE,
                 IDC_AUDCONV_DIRECTORY, IDC_AUDCONV_SOURCE_LOCATION, IDC_AUDCONV_FOLDER})
    EnableDlgItem(id, idle);
  // Start needs an idle dialog and at least one row; list_ is null before OnInitDialog.
  EnableDlgItem(ui::IDOK, idle && list_ && list_->GetItemCount() > 0);
  if (list_) {
    // The list is locked and unsortable in every state but IDLE, so rows keep the entry indexes
    // Start gave them.
    list_->SetLocked(!idle);
    list_->SetSortable(idle);
  }
}

ui::LRESULT CAudioFileConversionDlg::OnListChanging(ui::WPARAM code, ui::LPARAM) {
  // For change codes 2 and 3 the rows no longer carry a run's statuses; a run still converting is
  // kept, only an idle one is released.
  if (code == 2 || code == 3) {
    statesPresent_ = false;
    if (state_ == IDLE)
      run_.reset();
  }
  return 0;
}

ui::LRESULT CAudioFileConversionDlg::OnListChanged(ui::WPARAM, ui::LPARAM) {
  // Updates only Start, which is the one control whose state depends on the row count.
  EnableDlgItem(ui::IDOK, state_ == IDLE && list_->GetItemCount() > 0);
  return 0;
}

void CAudioFileConversionDlg::OnOK() {
  Start();
}

void CAudioFileConversionDlg::Start() {
  // A second Start while a run or its ending is in progress does nothing.
  if (state_ != IDLE)
    return;
  if (list_->GetItemCount() == 0) {
    messageBox(GetSafeHwnd(), "The output list contains no files to convert", "Start Conversion",
               ui::MB_OK | ui::MB_ICONWARNING);
    return;
  }
  AudioConversionRun::Options options;
  options.settings = settings_;
  if (IsDlgButtonChecked(IDC_AUDCONV_DIRECTORY)) {
    // The run takes the presets' folder, which Browse and Change keep current, and not the shown
    // text.
    options.outputFolder = GetEncoderOutputFolder(presets_);
    std::error_code ec;
    // create_directories returns false for a folder that already exists, so the is_directory test
    // must come first; error codes keep both calls from throwing.
    if (options.outputFolder.empty() || (!fs::is_directory(options.outputFolder, ec) &&
                                         !fs::create_directories(options.outputFolder, ec))) {
      messageBox(GetSafeHwnd(),
                 "The output folder \"" + options.outputFolder +
                     "\" does not exist and cannot be made. Choose another folder with "
                     "Change, or save the converted files beside their sources.",
                 "Start Conversion", ui::MB_OK | ui::MB_ICONWARNING);
      return;
    }
  }
  // A run converts the whole list: the states of the last run go first,
  // and with them that run.
  if (statesPresent_)
    list_->ClearStates();
  std::vector<std::string> sources;
  // Row r becomes entry r of the run, so RefreshRows and EndRun find each row's status by its
  // entry index; rows with a negative index count as having none.
  for (int row = 0; row < list_->GetItemCount(); ++row) {
    list_->SetEntryIndex(row, row);
    sources.push_back(list_->GetItemPath(row));
  }
  // The state changes before the job starts, so the list is locked while it is handed over.
  state_ = RUNNING;
  SetControls();
  run_ = AudioConversionRun::Start(std::move(sources), options);
  // A job that could not be started leaves the dialog idle with an error message.
  if (!run_) {
    state_ = IDLE;
    SetControls();
    messageBox(GetSafeHwnd(), "The conversion could not be started.", "Start Conversion",
               ui::MB_OK | ui::MB_ICONERROR);
    return;
  }
  // The next refresh scans from row 0 again.
  firstChanging_ = 0;
  statesPresent_ = true;
  // Every kRefreshMs (200 ms) OnTimer copies the statuses into the rows.
  SetTimer(kRefreshTimer, kRefreshMs);
  // Focus goes to Cancel, which now reads "&Cancel" and stays enabled.
  GotoDlgCtrl(ui::IDCANCEL);
}

bool CAudioFileConversionDlg::RunEnded() const {
  return run_ && run_->Ended();
}

bool CAudioFileConversionDlg::RunHeld() const {
  return run_ && run_->Held();
}

void CAudioFileConversionDlg::RefreshRows() {
  // Entries past the current one are taken as not converted without asking the run.
  const int32_t current = run_->Current();
  int lastShown = -1;
  bool settled = true;
  for (int row = firstChanging_; row < list_->GetItemCount(); ++row) {
    const int32_t entry = list_->GetEntryIndex(row);
    const int32_t status =
        entry >= 0 && entry <= current ? run_->EntryStatus(entry) : ENTRY_NOT_CONVERTED;
    if (entry >= 0 && status != ENTRY_NOT_CONVERTED) {
      list_->SetRowStatus(row, EntryStatusText(status, run_->EntryPercent(entry)), status, true);
      if (status == ENTRY_CONVERTED)
        list_->SetRowOutput(row, run_->OutputPath(entry));
      lastShown = row;
    }
    // A row is done when it has no entry or its entry converted, failed or was cancelled.
    const bool done = entry < 0 || status == ENTRY_CONVERTED || status == ENTRY_FAILED ||
                      status == ENTRY_CANCELLED;
    settled = settled && done;
    // firstChanging_ moves past the leading done rows only. Example: rows 0 and 1 converted, 2
    // converting, 3 failed gives firstChanging_ = 2, and row 3 is still read on each tick.
    if (settled)
      firstChanging_ = row + 1;
  }
  // Scrolls to the last row with a status, the one furthest along.
  if (lastShown >= 0)
    list_->EnsureRowVisible(lastShown);
}

void CAudioFileConversionDlg::OnTimer(int id) {
  if (id != kRefreshTimer || !run_)
    return;
  // Ended is read once, so the join, the last refresh and EndRun all follow the same answer.
  const bool ended = run_->Ended();
  // Joining before the last refresh reads the final statuses of a job that has stopped.
  if (ended)
    run_->Join();
  RefreshRows();
  if (ended)
    EndRun();
}

void CAudioFileConversionDlg::EndRun() {
  (void)KillTimer(kRefreshTimer);  // one that is not running is stopped as well
  // The state is CANCELLED or FINISHED while the message box shows, which disables Cancel so the
  // window cannot close then.
  const bool cancelled = run_->WasCancelled();
  state_ = cancelled ? CANCELLED : FINISHED;
  SetControls();
  std::string failures;
  for (int row = 0; row < list_->GetItemCount(); ++row) {
    const int32_t entry = list_->GetEntryIndex(row);
    // Each failed row adds a line with its path and the run's reason.
    if (entry >= 0 && run_->EntryStatus(entry) == ENTRY_FAILED)
      failures += "\n" + list_->GetItemPath(row) + ": " + run_->FailureReason(entry);
  }
  // SetControls has just locked the list because the state is not IDLE; this unlocks it.
  list_->SetLocked(false);
  std::string text = cancelled ? "Operation was canceled" : "Audio file conversion finished";
  if (!failures.empty())
    text += "\n\nThese files could not be converted:" + failures;
  messageBox(GetSafeHwnd(), text, cancelled ? "Canceled" : "Finished",
             ui::MB_OK | (failures.empty() ? ui::MB_ICONINFORMATION : ui::MB_ICONWARNING));
  // run_ is kept, so the rows keep their statuses and Play converted still works until the list or
  // settings change.
  state_ = IDLE;
  SetControls();
}

void CAudioFileConversionDlg::OnCancel() {
  if (state_ == IDLE) {
    app::CKelnDialog::OnCancel();
    return;
  }
  // Once a cancel has been asked for, or while the run is ending, Cancel and the close box do
  // nothing.
  if (state_ != RUNNING || run_->CancelRequested())
    return;
  // The file in progress waits for the answer: Yes stops it where it is
  // (and its output goes), rather than once it has been finished.
  run_->Pause();
  if (messageBox(GetSafeHwnd(), "Are you sure you want to abort now?", "Abort",
                 ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::IDYES)
    run_->Cancel();
  // Resume runs after either answer, so a cancelled job also goes on far enough to see the cancel
  // and end.
  run_->Resume();
}

void CAudioFileConversionDlg::OnChange() {
  // The settings dialog works on a copy and writes the presets only on OK, so Cancel here changes
  // nothing.
  CAudioEncodingSettingsDlg dlg(presets_, GetEncoderOutputFolder(presets_), this);
  if (dlg.DoModal() != ui::IDOK)
    return;
  settings_ = dlg.GetSelectedSettings();
  outputFolder_ = dlg.GetOutputFolder();
  SetDlgItemText(IDC_AUDCONV_DESCRIPTION, dlg.DescribeSelectedSettings());
  SetDlgItemText(IDC_AUDCONV_FOLDER, outputFolder_);
  // Statuses belong to the old settings, so they are cleared.
  if (statesPresent_)
    list_->ClearStates();
}

void CAudioFileConversionDlg::OnBrowse() {
  app::CDirSelectionDlg chooser("Select an output directory", "Info Text...", true, true, this);
  chooser.SetInitialDir(GetEncoderOutputFolder(presets_));
  // A cancelled chooser or an empty choice keeps the current folder.
  if (chooser.DoModal() != ui::IDOK || chooser.GetSelectedDir().empty())
    return;
  // Writes the presets directly, so Start and a later Change see the new folder.
  keln::copyField(presets_.AudioEncOutputDir, chooser.GetSelectedDir());
  outputFolder_ = presets_.AudioEncOutputDir;
  SetDlgItemText(IDC_AUDCONV_FOLDER, outputFolder_);
  if (statesPresent_)
    list_->ClearStates();
}

// ---------------------------------------------------------------- commands

void CAudioFileConversionDlg::AddSelectedFiles() {
  for (const std::string& path : files_->GetSelectedPaths())
    list_->AddFile(path, true);
  // Puts focus on row 0 after adding.
  if (list_->GetItemCount() > 0)
    (void)list_->SetItemState(0, ui::LVIS_FOCUSED, ui::LVIS_FOCUSED);  // row 0 is there
  SetControls();
}

void CAudioFileConversionDlg::AddAllFiles() {
  ui::ListCtrl shown = files_->List();
  for (int item = 0; item < shown.GetItemCount(); ++item) {
    // Folders in the shell list are skipped; only files are added.
    if (!files_->IsFolder(item))
      list_->AddFile(files_->GetItemPath(item), true);
  }
  if (list_->GetItemCount() > 0)
    (void)list_->SetItemState(0, ui::LVIS_FOCUSED, ui::LVIS_FOCUSED);  // row 0 is there
}

void CAudioFileConversionDlg::ToggleHideUnsupported() {
  hideUnsupported_ = !hideUnsupported_;
  files_->SetFilter(hideUnsupported_ ? kSupportedPatterns : "");
  // The list is reloaded so the new filter shows at once.
  files_->Refresh();
}

void CAudioFileConversionDlg::PlayShellFile(int item) {
  // item is -1 when the menu was opened on no item.
  if (item >= 0 && !files_->IsFolder(item))
    Play(files_->GetItemPath(item));
}

void CAudioFileConversionDlg::PlayOriginal(int row) {
  if (row >= 0 && row < list_->GetItemCount())
    Play(list_->GetItemPath(row));
}

void CAudioFileConversionDlg::PlayConverted(int row) {
  // Needs statuses from a run and a converted row, whose output path RefreshRows stored.
  if (statesPresent_ && list_->GetRowStatus(row) == ENTRY_CONVERTED)
    Play(list_->GetRowOutput(row));
}

// A desktop without a player for the file would otherwise leave the menu
// choice without any answer.
// The desktop's opener says by its end whether it found a player; the
// window may have closed by then.
void CAudioFileConversionDlg::Play(const std::string& path) {
  app::OpenWithDesktop(
      path, [window = QPointer<QWidget>(GetSafeHwnd()), path](app::DesktopOpen outcome) {
        // The QPointer is null once the window has been destroyed, and then no message shows.
        if (window && outcome == app::DesktopOpen::Failed)
          messageBox(window, app::FillText(app::UiText(IDS_AUDCONV_NO_PLAYER), path),
                     app::MessageTitle(app::IDS_TITLE_WARNING), ui::MB_OK | ui::MB_ICONEXCLAMATION);
      });
}

void CAudioFileConversionDlg::AddTreeFolder(bool recursive) {
  const std::string folder = tree_->GetSelectedPath();
  // With no folder selected nothing is added, but focus still goes to the list.
  if (!folder.empty())
    list_->AddFolder(folder, recursive, true);
  GotoDlgCtrl(IDC_AUDCONV_LIST);
}

// ---------------------------------------------------------------- context menus

void CAudioFileConversionDlg::OnContextMenu(int ctrlId, QPoint screenPos) {
  if (ctrlId == IDC_AUDCONV_LIST)
    ListContextMenu(screenPos);
  else if (ctrlId == IDC_AUDCONV_FILES)
    FilesContextMenu(screenPos);
  else if (ctrlId == IDC_AUDCONV_TREE)
    TreeContextMenu(screenPos);
}

namespace {

// Shows a popup of (command, text, enabled, checked) items; the chosen
// command goes to the owner's handler.
struct MenuLine {
  int id;
  const char* text;
  bool enabled;
  bool checked = false;
};
// Each line is appended, grayed when disabled and checked when asked; the chosen command arrives
// as a click to the owner's handlers.
void trackMenu(ui::Wnd* owner, const std::vector<MenuLine>& lines, QPoint at) {
  ui::Menu menu;
  // A popup just made, which takes every item.
  (void)menu.CreatePopupMenu();
  for (const MenuLine& line : lines) {
    (void)menu.AppendMenu(ui::MF_STRING, line.id, line.text);
    menu.EnableMenuItem(line.id, line.enabled ? ui::MF_ENABLED : ui::MF_GRAYED);
    if (line.checked)
      menu.CheckMenuItem(line.id, ui::MF_CHECKED);
  }
  menu.TrackPopupMenu(ui::TPM_RIGHTBUTTON, at.x(), at.y(), owner);
}

}  // namespace

void CAudioFileConversionDlg::ListContextMenu(QPoint screenPos) {
  ui::ListCtrl list = *list_;
  int row = -1;
  QPoint at = screenPos;
  // A point of (-1, -1) means the menu was asked for from the keyboard: it opens at the selection
  // mark's label, or near the list's corner when nothing is marked.
  if (screenPos == QPoint(-1, -1)) {
    row = list.GetSelectionMark();
    at = list.ClientToScreen(row >= 0 ? list.GetItemRect(row, ui::LVIR_LABEL).topLeft()
                                      : QPoint(1, 1));
  } else {
    row = list.HitTest(list.ScreenToClient(screenPos));
  }
  const bool idle = state_ == IDLE;
  const bool rows = list.GetItemCount() > 0;
  // Play converted needs a row, statuses from a run and a converted entry.
  const bool converted = row >= 0 && statesPresent_ && list_->GetRowStatus(row) == ENTRY_CONVERTED;
  // The command handlers read contextItem_ while the menu shows; it is reset afterwards, so a
  // later click finds -1.
  contextItem_ = row;
  trackMenu(
      this,
      {{res::ID_AUDCONV_REMOVE_SELECTION, "Remove &Selection", idle && list.GetSelectedCount() > 0},
       {res::ID_AUDCONV_CLEAR_FILES, "&Clear Files", idle && rows},
       {res::ID_AUDCONV_CLEAR_STATES, "Clear St&ates", idle && statesPresent_ && rows},
       {res::ID_AUDCONV_PLAY_ORIGINAL, "&Play original", row >= 0},
       {res::ID_AUDCONV_PLAY_CONVERTED, "Play c&onverted", converted}},
      at);
  contextItem_ = -1;
}

void CAudioFileConversionDlg::FilesContextMenu(QPoint screenPos) {
  ui::ListCtrl shown = files_->List();
  int item = -1;
  QPoint at = screenPos;
  if (screenPos == QPoint(-1, -1)) {
    item = shown.GetNextSelected();
    at = shown.ClientToScreen(QPoint(1, 1));
  } else {
    item = shown.HitTest(shown.ScreenToClient(screenPos));
  }
  // While unsupported files are hidden every shown file passed the filter, so only otherwise is
  // the file checked.
  const bool playable = item >= 0 && !files_->IsFolder(item) &&
                        (hideUnsupported_ || list_->IsSupportedFile(files_->GetItemPath(item)));
  contextItem_ = item;
  trackMenu(
      this,
      {{res::ID_AUDCONV_ADD_SELECTED_FILES, "Add &selected files", shown.GetSelectedCount() > 0},
       {res::ID_AUDCONV_ADD_ALL_FILES, "Add a&ll files", shown.GetItemCount() > 0},
       {res::ID_AUDCONV_HIDE_UNSUPPORTED, "&Hide unsupported file types", true, hideUnsupported_},
       {res::ID_AUDCONV_PLAY_FILE, "&Play file", playable}},
      at);
  contextItem_ = -1;
}

void CAudioFileConversionDlg::TreeContextMenu(QPoint screenPos) {
  ui::TreeCtrl tree = tree_->Tree();
  QPoint at = screenPos;
  if (screenPos == QPoint(-1, -1)) {
    at = tree.ClientToScreen(QPoint(1, 1));
  } else if (ui::HTREEITEM hit = tree.HitTest(tree.ScreenToClient(screenPos))) {
    (void)tree.SelectItem(hit);  // a right click first selects the folder under it
  }
  const bool folder = !tree_->GetSelectedPath().empty();
  trackMenu(this,
            {{res::ID_AUDCONV_ADD_FOLDER, "&Add folder", folder},
             {res::ID_AUDCONV_ADD_FOLDER_RECURSIVE, "Add folder &recursively", folder}},
            at);
}

}  // namespace audio
