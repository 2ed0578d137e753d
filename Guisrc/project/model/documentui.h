#pragma once
// DocumentUI: everything the project document asks of the user and shows
// while it works, behind one interface: message boxes, file and folder
// choices, the busy and progress windows of long engine calls (with their
// Cancel button and percentage), the wait cursor, the outside programs it
// runs, and the engine's own message, question and status callbacks. The
// program gives the one over its windows (project/ui); tests give a
// scripted one that answers from queues and records what was asked.
//
// Every call is made on the GUI thread. A call that shows a window returns
// when the user has answered; the scopes (busy and progress windows, the
// wait cursor) last as long as the object they return.
#include <kelnui/wintypes.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ui {
class Wnd;
}

namespace project {

// Whose window a box, chooser or busy window is: none, the main window, or
// a window the caller gave (a view). The document hands a given window
// through to its UI and never looks into it.
struct Owner {
  enum Kind { None, MainWindow, Given };
  Owner() = default;
  Owner(Kind k, ui::Wnd* w = nullptr) : kind(k), window(w) {}
  // The caller's window; null is no owner.
  static Owner Of(ui::Wnd* w) { return w ? Owner(Given, w) : Owner(); }

  Kind kind = None;
  ui::Wnd* window = nullptr;  // Given only
};

// A message box: buttons, icon and default button in `type` (ui::MB_...).
// The engine's status item of the free sectors, which the project's lists
// show as the status bar's free space.
inline constexpr int kFreeSpaceStatusItem = 7;

struct Message {
  Message(std::string t, std::string c = {}, ui::UINT ty = ui::MB_OK, Owner o = {})
      : text(std::move(t)), caption(std::move(c)), type(ty), owner(o) {}

  std::string text;
  std::string caption;  // empty: the program's name
  ui::UINT type = ui::MB_OK;
  Owner owner;
};

// An open or save dialog, as the program's file dialog takes it: filters
// written "desc|pattern;pattern|...|", flags app::OFN_... of
// app/common/filedialogflags.h.
struct FileChoice {
  bool open = true;
  std::string title;
  std::string locationLabel;
  std::string acceptLabel;  // the OK button's text
  std::string filter;
  std::string fileName;  // the name proposed
  std::string defaultExt;
  std::string initialDir;
  unsigned flags = 0;
  int filterIndex = 0;  // the filter shown first, from 1 (0: the first)
  Owner owner;
};

struct FileAnswer {
  std::vector<std::string> paths;  // empty: cancelled
  int filterIndex = 0;             // the filter in force when the user chose
};

// The folder chooser, refusing the system's own folders.
struct FolderChoice {
  FolderChoice(std::string c, std::string p, Owner o = {})
      : caption(std::move(c)), prompt(std::move(p)), owner(o) {}

  std::string caption;
  std::string prompt;
  Owner owner;
  // A New Folder button lets the user name a folder that is not there yet.
  bool newFolder = false;
  std::string initialDir;  // the folder selected first; empty: the chooser's own
};

// The engine status a busy window shows while it is up.
enum BusyFollows : unsigned {
  kFollowTrackProgress = 0x1,  // the track's percentage in the bar
  kFollowAction = 0x2,         // the action text in the second line
  kFollowSubAction = 0x4,      // the sub-action text in the second line
};

// The small busy window of a long call on the GUI thread: a clip, a title
// and a first line, optionally a progress bar and Cancel. While it is up
// the main window is disabled and the wait cursor shown.
struct BusyRequest {
  BusyRequest(std::string clipFile = {}, std::string titleText = {}, std::string firstLine = {},
              bool withBar = false, bool withCancel = false, unsigned followed = 0, Owner o = {})
      : clip(std::move(clipFile)),
        title(std::move(titleText)),
        line(std::move(firstLine)),
        progressBar(withBar),
        cancel(withCancel),
        follows(followed),
        owner(o) {}

  std::string clip;  // a clip file of the program folder
  std::string title;
  std::string line;
  bool progressBar = false;
  bool cancel = false;
  unsigned follows = 0;  // BusyFollows
  Owner owner;
};

// A window, cursor or other state shown for as long as the object lives;
// destroying it puts back what it changed, however the scope ends.
class UiScope {
 public:
  virtual ~UiScope() = default;
};

class BusyWindow : public UiScope {
 public:
  // Line 0, 1 or 2; other numbers do nothing.
  virtual void SetLine(int line, const std::string& text) = 0;
  virtual void SetAnimation(const std::string& clip) = 0;
  // Shows or hides the progress bar.
  virtual void ShowProgressBar(bool shown) = 0;
  // Puts the percentage in the bar and lets the program's windows paint.
  virtual void SetPercent(int percent) = 0;
  // The window's Cancel was pressed, or the engine was asked to stop.
  virtual bool CancelRequested() const = 0;
};

class DocumentUI {
 public:
  virtual ~DocumentUI() = default;

  // The button that answered: ui::IDOK, IDCANCEL, IDYES, IDNO, ...
  virtual int ShowMessage(const Message& message) = 0;
  virtual FileAnswer ChooseFiles(const FileChoice& choice) = 0;
  // The chosen folder; empty when cancelled.
  virtual std::string ChooseFolder(const FolderChoice& choice) = 0;

  // The engine's stop request is cleared when a window of these is made.
  virtual std::unique_ptr<BusyWindow> ShowBusyWindow(const BusyRequest& request) = 0;
  // The progress window of an engine job of `kind`, with its action text
  // (empty: the window's own); its bars and texts follow the engine.
  virtual std::unique_ptr<UiScope> ShowProgressWindow(uint32_t kind, const std::string& action) = 0;
  virtual std::unique_ptr<UiScope> ShowWaitCursor() = 0;

  // Runs an outside program with its arguments, no shell in between, and
  // returns when it has ended; false when it could not be started (the
  // user is told). The owner is told of the end.
  [[nodiscard]] virtual bool RunProgram(const std::string& program,
                                        const std::vector<std::string>& arguments,
                                        const Owner& owner) = 0;

  // The program's name, as message boxes show it.
  virtual std::string AppName() const = 0;

  // A line in the program's log window: what an operation came to.
  virtual void WriteLogLine(const std::string& line) = 0;

  // ---- the engine's callbacks, as the document calls them itself
  // How many messages the engine has shown, including those of
  // EngineMessage: a failure the engine already reported is not shown
  // again.
  virtual uint64_t EngineMessagesShown() const = 0;
  // The engine's message and question dialogs (type and focus button as
  // the engine passes them); the answer as the engine gets it.
  virtual int EngineMessage(const std::string& text, int type, int focusButton) = 0;
  virtual int EngineQuestion(const std::string& text, int type, int focusButton) = 0;
  // The engine's status text for item `item` (empty: the item's default;
  // kFreeSpaceStatusItem: the status bar's free space).
  virtual void EngineStatus(const std::string& text, int item) = 0;
  virtual void ClearStopRequest() = 0;
};

// A wait cursor for the life of a scope.
class WaitCursor {
 public:
  explicit WaitCursor(DocumentUI& ui) : scope_(ui.ShowWaitCursor()) {}

 private:
  std::unique_ptr<UiScope> scope_;
};

}  // namespace project
