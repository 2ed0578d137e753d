#pragma once
// The UI services a dialog reaches outside itself: message boxes, modal runs,
// file and folder choosers and window timers. The defaults are the real Qt
// ones; tests install scripted ones (kelnui/testing) so nothing blocks or
// waits on a clock.
#include <kelnui/wintypes.h>

#include <memory>
#include <string>
#include <vector>

class QFileDialog;
class QWidget;

namespace ui {

class Dialog;
class Wnd;

struct MessageBoxRequest {
  std::string text;
  std::string caption;
  UINT type = MB_OK;  // buttons | icon | default button
};

class MessageBoxService {
 public:
  virtual ~MessageBoxService() = default;
  // Shows the box and answers IDOK, IDCANCEL, IDYES, IDNO, IDRETRY, ...
  virtual int Show(QWidget* owner, const MessageBoxRequest& request) = 0;
};

class ModalRunner {
 public:
  virtual ~ModalRunner() = default;
  // Runs an initialised dialog until it ends and answers its end code.
  virtual int Run(Dialog& dialog) = 0;
};

struct FileRequest {
  bool open = true;       // open (true) or save dialog
  bool multiple = false;  // open: several files at once
  bool overwritePrompt = false;
  std::string title;       // empty: the chooser's own
  std::string defaultExt;  // without the dot, added when the name has none
  std::string fileName;    // initial name
  std::string filter;      // "Boot images (*.kbt)|*.kbt||"
  std::string initialDir;
  std::string locationLabel;  // the folder box's label; empty: the chooser's own
  std::string acceptLabel;    // the OK button's text; empty: the chooser's own
  int filterIndex = 0;        // the filter shown first, from 1; 0 the first
  // When set, receives the filter (from 1) in force when the user chose.
  int* chosenFilterIndex = nullptr;
};

struct FolderRequest {
  std::string title;
  std::string initialDir;
};

class FileDialogService {
 public:
  virtual ~FileDialogService() = default;
  // The chosen paths; empty when the user cancelled.
  virtual std::vector<std::string> ChooseFiles(QWidget* owner, const FileRequest& request) = 0;
  // The chosen folder; empty when the user cancelled.
  virtual std::string ChooseFolder(QWidget* owner, const FolderRequest& request) = 0;
};

// Window timers by id. Start replaces a running timer of the same id; a
// started timer fires every interval until stopped.
class TimerSource {
 public:
  virtual ~TimerSource() = default;
  virtual void Start(Wnd& wnd, int id, int intervalMs) = 0;
  [[nodiscard]] virtual bool Stop(Wnd& wnd, int id) = 0;
  virtual void StopAll(Wnd& wnd) = 0;  // the window goes away
};

struct UiServices {
  MessageBoxService* messageBoxes;
  ModalRunner* modal;
  FileDialogService* files;
  TimerSource* timers;
};

// The services in force; never null members.
UiServices& Services();
// The real Qt services.
UiServices RealServices();

// The application name, the default caption of message boxes.
const std::string& AppName();
void SetAppName(const std::string& name);

// A message box over the active window; caption empty means the application name.
int AfxMessageBox(const std::string& text, UINT type = MB_OK, const std::string& caption = {});

// "Boot images (*.kbt)|*.kbt||" -> "Boot images (*.kbt);;" style filter list.
// "*.*" means every file, as on Windows, and becomes "*".
std::string QtFilterFromPipes(const std::string& pipes);

// The chooser the real file service runs, set up from the request and not
// yet shown: names matched by the filters without regard to case.
std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* owner, const FileRequest& request);

}  // namespace ui
