/*
 * Implements the DocumentUI interface on the program's windows: each call turns the document's
 * request structs into the matching dialog, scope or service call and returns a plain answer.
 * Owners are resolved through windowOf, so a request may name the main window, a given window or
 * none. The busy, progress and wait-cursor objects are returned as owning pointers. Each holds its
 * scope or cursor object as a member, so destroying the returned pointer destroys that member.
 * Engine calls go to EngineCallbacks::Current(); when it is null they do nothing or return zero.
 */
#include <project/ui/windoweddocumentui.h>

#include <app/progress/progressids.h>
#include <kelnui/mainwnd.h>
#include <kelnui/services.h>
#include <kelnui/wnd.h>

#include <QProgressBar>

#include <app/callbacks/enginecallbacks.h>
#include <app/callbacks/statustargets.h>
#include <app/progress/operationscope.h>
#include <app/progress/progressids.h>
#include <app/progress/waitcursor.h>
#include <app/shellutil/dirselectiondlg.h>
#include <app/shellutil/extappl.h>
#include <app/shellutil/kelnfiledialog.h>

namespace project {

namespace {

// Maps an Owner to a window: the main window, the caller's own window (which may itself be null),
// or null for None and for any value outside the enum. Callers must therefore accept a null
// window.
ui::Wnd* windowOf(const Owner& owner) {
  switch (owner.kind) {
    case Owner::MainWindow:
      return ui::GetMainWnd();
    case Owner::Given:
      return owner.window;
    case Owner::None:
      break;
  }
  return nullptr;
}

// Builds the status targets the busy window follows from the kFollow bit mask. Each set bit adds
// one target, in the order track progress, action, sub-action. Action and sub-action both write to
// IDC_BUSY_LINE2. Example: follows = kFollowTrackProgress | kFollowAction gives two targets.
std::vector<app::TargetControl> targetsOf(unsigned follows) {
  std::vector<app::TargetControl> targets;
  if (follows & kFollowTrackProgress)
    targets.push_back({app::TGT_PROGRESS_TRACK, app::IDC_BUSY_PROGRESS});
  if (follows & kFollowAction)
    targets.push_back({app::TGT_ACTION, app::IDC_BUSY_LINE2});
  if (follows & kFollowSubAction)
    targets.push_back({app::TGT_SUBACTION, app::IDC_BUSY_LINE2});
  return targets;
}

// window_ is a reference into scope_, so scope_ must stay declared before it: members initialize
// in declaration order. The reference is valid only while this object lives.
class Busy : public BusyWindow {
 public:
  explicit Busy(const BusyRequest& r)
      : scope_(r.clip, r.title, r.line, r.progressBar, r.cancel, targetsOf(r.follows),
               windowOf(r.owner)),
        window_(scope_.Window()) {}
  // SetText takes the text first and the line second, the reverse of this method's parameters.
  void SetLine(int line, const std::string& text) override { window_.SetText(text, line); }
  void SetAnimation(const std::string& clip) override { window_.SetAnimation(clip); }
  // Showing goes through ShowProgress; hiding only hides the progress control by its id.
  void ShowProgressBar(bool shown) override {
    if (shown)
      window_.ShowProgress();
    else
      window_.ShowDlgItem(app::IDC_BUSY_PROGRESS, false);
  }
  // The bar is looked up by control id and cast. When the control is absent or is not a
  // QProgressBar, the value is skipped, but messages are still pumped.
  void SetPercent(int percent) override {
    if (auto* bar = qobject_cast<QProgressBar*>(window_.GetDlgItem(app::IDC_BUSY_PROGRESS)))
      bar->setValue(percent);
    // The work runs on the GUI thread: the windows paint only when let.
    if (app::EngineCallbacks* c = app::EngineCallbacks::Current())
      c->Pump().PumpOneMessage();
  }
  // True when the user cancelled in the busy window or the engine has an interrupt request. With
  // no current callbacks, only the window's flag counts.
  bool CancelRequested() const override {
    app::EngineCallbacks* c = app::EngineCallbacks::Current();
    return window_.IsCancelled() || (c && c->IsInterruptRequested());
  }

 private:
  app::BusyWindowScope scope_;
  app::CBusyDlg& window_;
};

// Holds a progress window of the given kind for its lifetime. An empty action leaves the window's
// action text as the scope set it.
class Progress : public UiScope {
 public:
  Progress(uint32_t kind, const std::string& action) : scope_(kind) {
    if (!action.empty())
      scope_.Window().SetActionText(action);
  }

 private:
  app::ProgressWindowScope scope_;
};

// Holds a WaitCursor as its only member, so the cursor lasts exactly as long as the returned
// UiScope.
class Wait : public UiScope {
  app::WaitCursor cursor_;
};

}  // namespace

// An empty caption falls back to the application's name. With no owner window, the box gets a null
// parent handle.
int WindowedDocumentUI::ShowMessage(const Message& message) {
  ui::Wnd* owner = windowOf(message.owner);
  const ui::MessageBoxRequest request{
      message.text, message.caption.empty() ? ui::AppName() : message.caption, message.type};
  return ui::Services().messageBoxes->Show(owner ? owner->GetSafeHwnd() : nullptr, request);
}

// Any result other than IDOK gives no paths and echoes the caller's filter index, so the caller
// keeps its filter choice. On OK the answer carries the dialog's paths and the index the user
// ended on.
FileAnswer WindowedDocumentUI::ChooseFiles(const FileChoice& choice) {
  app::CKelnFileDialog dialog(choice.open, choice.title, choice.locationLabel, choice.acceptLabel,
                              windowOf(choice.owner), choice.filter, choice.fileName,
                              choice.defaultExt, choice.flags);
  dialog.SetInitialDir(choice.initialDir);
  dialog.SetFilterIndex(choice.filterIndex);
  if (dialog.DoModal() != ui::IDOK)
    return {{}, choice.filterIndex};
  return {dialog.GetPathNames(), dialog.GetFilterIndex()};
}

// An empty initialDir leaves the chooser's own starting folder. The result is empty whenever the
// user does not press OK, so callers read an empty string as cancelled.
std::string WindowedDocumentUI::ChooseFolder(const FolderChoice& choice) {
  app::CDirSelectionDlg chooser(choice.caption, choice.prompt, choice.newFolder, false,
                                windowOf(choice.owner));
  if (!choice.initialDir.empty())
    chooser.SetInitialDir(choice.initialDir);
  return chooser.DoModal() == ui::IDOK ? chooser.GetSelectedDir() : std::string();
}

std::unique_ptr<BusyWindow> WindowedDocumentUI::ShowBusyWindow(const BusyRequest& request) {
  return std::make_unique<Busy>(request);
}

std::unique_ptr<UiScope> WindowedDocumentUI::ShowProgressWindow(uint32_t kind,
                                                                const std::string& action) {
  return std::make_unique<Progress>(kind, action);
}

std::unique_ptr<UiScope> WindowedDocumentUI::ShowWaitCursor() {
  return std::make_unique<Wait>();
}

// The runner has done its work when Run returns: the program has ended and
// the owner was told.
bool WindowedDocumentUI::RunProgram(const std::string& program,
                                    const std::vector<std::string>& arguments, const Owner& owner) {
  // The runner is parented on the resolved owner, which may be null.
  app::CExtAppl runner(windowOf(owner));
  return runner.Run(program, arguments);
}

std::string WindowedDocumentUI::AppName() const {
  return ui::AppName();
}

// Without current engine callbacks, the line is dropped.
void WindowedDocumentUI::WriteLogLine(const std::string& line) {
  if (app::EngineCallbacks* callbacks = app::EngineCallbacks::Current())
    callbacks->WriteLine(line.c_str());
}

// Zero when there are no callbacks. ReportEngineFailure compares this count before and after a
// change to tell whether the engine showed its own message.
uint64_t WindowedDocumentUI::EngineMessagesShown() const {
  app::EngineCallbacks* c = app::EngineCallbacks::Current();
  return c ? c->MessagesShown() : 0;
}

// Returns the engine's dialog result, or 0 when there are no callbacks; the last argument is
// always passed as null.
int WindowedDocumentUI::EngineMessage(const std::string& text, int type, int focusButton) {
  app::EngineCallbacks* c = app::EngineCallbacks::Current();
  return c ? c->MessageDialog(text.c_str(), type, focusButton, nullptr) : 0;
}

// Same shape as EngineMessage, but for a question dialog; 0 when there are no callbacks.
int WindowedDocumentUI::EngineQuestion(const std::string& text, int type, int focusButton) {
  app::EngineCallbacks* c = app::EngineCallbacks::Current();
  return c ? c->QuestionDialog(text.c_str(), type, focusButton, nullptr) : 0;
}

void WindowedDocumentUI::EngineStatus(const std::string& text, int item) {
  if (app::EngineCallbacks* c = app::EngineCallbacks::Current())
    c->DisplayStatus(text.c_str(), item);
}

void WindowedDocumentUI::ClearStopRequest() {
  if (app::EngineCallbacks* c = app::EngineCallbacks::Current())
    (void)c->SetInterruptRequest(false);  // clearing; the previous value is not needed
}

// A function-local static, made on the first call and shared by every later caller; having no
// state, it carries nothing between them.
DocumentUI& ProgramDocumentUI() {
  static WindowedDocumentUI ui;
  return ui;
}

}  // namespace project
