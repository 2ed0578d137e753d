#pragma once
// Scripted UI services for headless tests: message boxes answer from a
// queue and remember what they showed; modal dialogs run a script instead
// of waiting for a user; file and folder choosers answer from queues.
// ScopedServices installs all of them (with manual timers) for one test and
// puts the previous services back at its end.
#include <kelnui/menu.h>
#include <kelnui/services.h>
#include <kelnui/testing/manualtimers.h>

#include <QPoint>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ui {
class Dialog;
}

namespace ui::testing {

class ScriptedMessageBoxes : public MessageBoxService {
 public:
  int Show(QWidget* owner, const MessageBoxRequest& request) override;
  std::vector<MessageBoxRequest> shown;
  // Answers in order; when empty, the box's default button answers.
  std::deque<int> answers;
};

class ScriptedModal : public ModalRunner {
 public:
  using Script = std::function<void(Dialog&)>;
  // The script for dialogs of one template id; `any` serves the others.
  std::map<int, Script> byTemplate;
  Script any;
  // Template ids of the dialogs run, in order.
  std::vector<int> ran;
  // Runs the script with the dialog initialised; a dialog the script did
  // not end is closed with IDCANCEL, as if the user closed its window.
  int Run(Dialog& dialog) override;
};

class ScriptedFiles : public FileDialogService {
 public:
  std::vector<std::string> ChooseFiles(QWidget* owner, const FileRequest& request) override;
  std::string ChooseFolder(QWidget* owner, const FolderRequest& request) override;
  std::deque<std::vector<std::string>> fileAnswers;  // empty entry = cancelled
  std::deque<std::string> folderAnswers;             // empty text = cancelled
  // The filter (from 1) each file choice ends with; when empty, the request's.
  std::deque<int> filterChoices;
  std::vector<FileRequest> fileRequests;
  std::vector<FolderRequest> folderRequests;
};

// Popup menus answer from a queue of commands and remember what they showed.
class ScriptedMenus : public MenuService {
 public:
  struct Shown {
    std::vector<PopupItem> items;
    QPoint at;
    // The item of a command, searched through the popups; null when absent.
    const PopupItem* Find(int id) const;
  };
  int Track(QWidget* owner, const std::vector<PopupItem>& items, QPoint screenPos) override;
  std::vector<Shown> shown;
  // The commands chosen, in order; a command that is absent or greyed is
  // not chosen (as the user cannot), and an empty queue dismisses the menu.
  std::deque<int> choices;
};

class ScopedServices {
 public:
  ScopedServices();
  ~ScopedServices();
  ScopedServices(const ScopedServices&) = delete;
  ScopedServices& operator=(const ScopedServices&) = delete;

  ScriptedMessageBoxes boxes;
  ScriptedModal modal;
  ScriptedFiles files;
  ManualTimers timers;
  ScriptedMenus menus;

 private:
  UiServices saved_;
  MenuService* savedMenus_;
};

// Delivers every queued event and posted message, as the event loop would.
void RunEventLoopOnce();

}  // namespace ui::testing
