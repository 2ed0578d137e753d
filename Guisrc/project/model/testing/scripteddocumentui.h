#pragma once
// ScriptedDocumentUI: the project document's UI for tests, without a
// window. Message boxes answer from a queue (when it is empty, with their
// default button), choosers from queues (when empty, as cancelled); busy
// and progress windows and the wait cursor are recorded with what they
// showed and whether they are still up; outside programs are recorded, not
// run; the engine's callbacks are recorded and counted. Nothing waits.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <project/model/documentui.h>

namespace project::testing {

class ScriptedDocumentUI : public DocumentUI {
 public:
  // A busy or progress window, with what it showed while it was up.
  struct Window {
    bool progress = false;  // a progress window, else a busy window
    BusyRequest busy;       // a busy window's request
    uint32_t kind = 0;      // a progress window's kind and action text
    std::string action;
    std::string lines[3];
    std::string clip;
    bool barShown = false;
    std::vector<int> percents;
    bool open = true;
  };
  struct ProgramRun {
    std::string program;
    std::vector<std::string> arguments;
    Owner owner;
  };

  int ShowMessage(const Message& message) override;
  FileAnswer ChooseFiles(const FileChoice& choice) override;
  std::string ChooseFolder(const FolderChoice& choice) override;
  std::unique_ptr<BusyWindow> ShowBusyWindow(const BusyRequest& request) override;
  std::unique_ptr<UiScope> ShowProgressWindow(uint32_t kind, const std::string& action) override;
  std::unique_ptr<UiScope> ShowWaitCursor() override;
  bool RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                  const Owner& owner) override;
  std::string AppName() const override { return appName; }
  void WriteLogLine(const std::string& line) override { logLines.push_back(line); }
  uint64_t EngineMessagesShown() const override { return engineMessages.size(); }
  int EngineMessage(const std::string& text, int type, int focusButton) override;
  int EngineQuestion(const std::string& text, int type, int focusButton) override;
  void EngineStatus(const std::string& text, int item) override;
  void ClearStopRequest() override { ++stopRequestsCleared; }

  // Busy and progress windows still up; the main window is disabled while
  // there is one.
  int OpenWindows() const;

  std::vector<Message> asked;
  std::deque<int> answers;
  std::vector<FileChoice> fileChoices;
  std::deque<std::vector<std::string>> fileAnswers;  // an empty entry: cancelled
  std::vector<FolderChoice> folderChoices;
  std::deque<std::string> folderAnswers;  // an empty text: cancelled
  std::vector<Window> windows;
  // What a busy window answers when asked whether to stop.
  bool cancelRequested = false;
  int waitCursors = 0;      // shown so far
  int waitCursorDepth = 0;  // shown now
  // Called each time the wait cursor goes whole (the depth back at 0):
  // lets a test change the world between two steps of a document call.
  std::function<void()> waitCursorGone;
  std::vector<ProgramRun> runs;
  bool programsStart = true;
  std::vector<std::string> engineMessages;
  std::vector<std::string> engineQuestions;
  std::deque<int> engineAnswers;  // when empty, questions answer 0
  std::vector<std::pair<std::string, int>> statuses;
  int stopRequestsCleared = 0;
  std::string appName = "Keln";
  std::vector<std::string> logLines;
};

}  // namespace project::testing
