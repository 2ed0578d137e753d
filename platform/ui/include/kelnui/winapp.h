#pragma once
// WinApp: the one application object. Run() is the program's main loop
// as the class library runs it: InitApplication, InitInstance, the event
// loop while the main window lives, ExitInstance (also after a failed
// InitInstance, so its clean-up always runs).
#include <kelnui/cmdtarget.h>

#include <memory>
#include <string>
#include <vector>

namespace ui {

class MDIFrameWnd;
class MultiDocTemplate;

class WinApp : public CmdTarget {
 public:
  WinApp();
  ~WinApp() override;
  WinApp(const WinApp&) = delete;
  WinApp& operator=(const WinApp&) = delete;

  [[nodiscard]] virtual bool InitApplication() { return true; }
  // False ends the program.
  [[nodiscard]] virtual bool InitInstance() { return true; }
  // The process's exit code.
  virtual int ExitInstance() { return exitCode_; }

  // Needs a QApplication. Returns ExitInstance's result.
  int Run();

  // The application owns its templates.
  void AddDocTemplate(std::unique_ptr<MultiDocTemplate> t);
  const std::vector<std::unique_ptr<MultiDocTemplate>>& DocTemplates() const { return templates_; }
  void CloseAllDocuments();

  MDIFrameWnd* GetMainFrame() const { return mainFrame_; }
  // Makes the frame the main window (of the dialogs too) and the template's home.
  void SetMainFrame(MDIFrameWnd* frame);

  void SetExitCode(int code) { exitCode_ = code; }

 private:
  std::vector<std::unique_ptr<MultiDocTemplate>> templates_;
  MDIFrameWnd* mainFrame_ = nullptr;
  int exitCode_ = 0;
};

// The application object, or null when none exists.
WinApp* AfxGetApp();

}  // namespace ui
