#pragma once
// WindowedDocumentUI: the project document's UI in the program. Message
// boxes and file choices go through the layer's UI services (so tests of
// the program script them), folders through the folder chooser, busy and
// progress windows through their scopes with the engine's status targets
// registered on them, the wait cursor through the application's override
// cursor, outside programs through the runner, and the engine callbacks to
// the running program's EngineCallbacks (nothing when there is none).
#include <project/model/documentui.h>

namespace project {

class WindowedDocumentUI : public DocumentUI {
 public:
  int ShowMessage(const Message& message) override;
  FileAnswer ChooseFiles(const FileChoice& choice) override;
  std::string ChooseFolder(const FolderChoice& choice) override;
  std::unique_ptr<BusyWindow> ShowBusyWindow(const BusyRequest& request) override;
  std::unique_ptr<UiScope> ShowProgressWindow(uint32_t kind, const std::string& action) override;
  std::unique_ptr<UiScope> ShowWaitCursor() override;
  [[nodiscard]] bool RunProgram(const std::string& program,
                                const std::vector<std::string>& arguments,
                                const Owner& owner) override;
  std::string AppName() const override;
  void WriteLogLine(const std::string& line) override;
  uint64_t EngineMessagesShown() const override;
  int EngineMessage(const std::string& text, int type, int focusButton) override;
  int EngineQuestion(const std::string& text, int type, int focusButton) override;
  void EngineStatus(const std::string& text, int item) override;
  void ClearStopRequest() override;
};

// The program's one; it keeps no state of its own.
DocumentUI& ProgramDocumentUI();

}  // namespace project
