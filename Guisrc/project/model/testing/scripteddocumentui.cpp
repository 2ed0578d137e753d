/*
 * Implements the scripted document UI by recording each call's argument in a public vector and,
 * where an answer is needed, popping the next scripted reply or falling back to a default. Busy
 * and progress windows become entries in `windows`. The returned ScriptedWindow writes into its
 * entry and marks it closed when destroyed, so OpenWindows counts the live ones. Wait cursors
 * track how many were shown and how deeply they nest. Both window calls also bump
 * stopRequestsCleared, as ClearStopRequest does.
 */
#include <project/model/testing/scripteddocumentui.h>

#include <algorithm>

namespace project::testing {

namespace {

// Pops the front reply, or gives `otherwise` once the queue is empty: with answers {6}, the first
// call gets 6 and the second gets the default.
template <class T>
T next(std::deque<T>& queue, T otherwise) {
  if (queue.empty())
    return otherwise;
  T answer = std::move(queue.front());
  queue.pop_front();
  return answer;
}

// Found again by index: the record list grows while windows are up.
class ScriptedWindow : public BusyWindow {
 public:
  ScriptedWindow(ScriptedDocumentUI& ui, std::size_t index) : ui_(ui), index_(index) {}
  ~ScriptedWindow() override { record().open = false; }
  void SetLine(int line, const std::string& text) override {
    // Window::lines holds three entries, so any other line index is dropped without effect.
    if (line >= 0 && line < 3)
      record().lines[line] = text;
  }
  void SetAnimation(const std::string& clip) override { record().clip = clip; }
  void ShowProgressBar(bool shown) override { record().barShown = shown; }
  void SetPercent(int percent) override { record().percents.push_back(percent); }
  bool CancelRequested() const override { return ui_.cancelRequested; }

 private:
  ScriptedDocumentUI::Window& record() { return ui_.windows[index_]; }

  ScriptedDocumentUI& ui_;
  std::size_t index_;
};

class ScriptedWaitCursor : public UiScope {
 public:
  explicit ScriptedWaitCursor(ScriptedDocumentUI& ui) : ui_(ui) {
    ++ui_.waitCursors;
    ++ui_.waitCursorDepth;
  }
  ~ScriptedWaitCursor() override {
    // Only the outermost cursor fires the callback: two nested cursors raise the depth to 2, and
    // waitCursorGone runs once, after the second destructor.
    if (--ui_.waitCursorDepth == 0 && ui_.waitCursorGone)
      ui_.waitCursorGone();
  }

 private:
  ScriptedDocumentUI& ui_;
};

}  // namespace

int ScriptedDocumentUI::ShowMessage(const Message& message) {
  asked.push_back(message);
  return next(answers, ui::DefaultAnswer(message.type));
}

FileAnswer ScriptedDocumentUI::ChooseFiles(const FileChoice& choice) {
  fileChoices.push_back(choice);
  // The filter index is never below 1, so a choice with filterIndex 0 comes back as 1. An empty
  // queue yields an empty list, which means cancelled.
  return {next(fileAnswers, {}), std::max(choice.filterIndex, 1)};
}

std::string ScriptedDocumentUI::ChooseFolder(const FolderChoice& choice) {
  folderChoices.push_back(choice);
  return next(folderAnswers, {});
}

std::unique_ptr<BusyWindow> ScriptedDocumentUI::ShowBusyWindow(const BusyRequest& request) {
  ++stopRequestsCleared;
  Window w;
  w.busy = request;
  w.lines[0] = request.line;
  w.clip = request.clip;
  w.barShown = request.progressBar;
  windows.push_back(w);
  return std::make_unique<ScriptedWindow>(*this, windows.size() - 1);
}

std::unique_ptr<UiScope> ScriptedDocumentUI::ShowProgressWindow(uint32_t kind,
                                                                const std::string& action) {
  ++stopRequestsCleared;
  Window w;
  w.progress = true;
  w.kind = kind;
  w.action = action;
  windows.push_back(w);
  return std::make_unique<ScriptedWindow>(*this, windows.size() - 1);
}

std::unique_ptr<UiScope> ScriptedDocumentUI::ShowWaitCursor() {
  return std::make_unique<ScriptedWaitCursor>(*this);
}

bool ScriptedDocumentUI::RunProgram(const std::string& program,
                                    const std::vector<std::string>& arguments, const Owner& owner) {
  runs.push_back({program, arguments, owner});
  return programsStart;
}

int ScriptedDocumentUI::EngineMessage(const std::string& text, int, int) {
  engineMessages.push_back(text);
  return 1;
}

int ScriptedDocumentUI::EngineQuestion(const std::string& text, int, int) {
  engineQuestions.push_back(text);
  return next(engineAnswers, 0);
}

void ScriptedDocumentUI::EngineStatus(const std::string& text, int item) {
  statuses.emplace_back(text, item);
}

int ScriptedDocumentUI::OpenWindows() const {
  return static_cast<int>(
      std::count_if(windows.begin(), windows.end(), [](const Window& w) { return w.open; }));
}

}  // namespace project::testing
