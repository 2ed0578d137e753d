/*
 * Test doubles for the UI services. Message boxes, modal runs, file and folder pickers and popup
 * menus each record every request. They answer from queues that a test fills beforehand, and fall
 * back to a default answer when a queue is empty. ScopedServices installs these objects as the
 * process's services for as long as it lives, then puts back the ones it replaced.
 * RunEventLoopOnce lets posted work happen without a user.
 */
#include <kelnui/dialog.h>
#include <kelnui/testing/scriptedui.h>

#include <QCoreApplication>

#include <algorithm>

namespace ui::testing {

// The request is recorded before any answer is taken, so a test sees it even when the queue is
// empty; queued answers are used first in, first out.
int ScriptedMessageBoxes::Show(QWidget*, const MessageBoxRequest& request) {
  shown.push_back(request);
  if (!answers.empty()) {
    int a = answers.front();
    answers.pop_front();
    return a;
  }
  return DefaultAnswer(request.type);
}

// The script is picked by template id, else the `any` script. A dialog still open after it is
// ended with IDCANCEL, so Run never waits: with no script and nothing ending it, the result is
// IDCANCEL.
int ScriptedModal::Run(Dialog& dialog) {
  ran.push_back(dialog.Template().id);
  auto it = byTemplate.find(dialog.Template().id);
  const Script& script = it != byTemplate.end() ? it->second : any;
  // Shown as a modal run shows it, but without waiting for a user.
  if (!dialog.IsEnded())
    dialog.ShowWindow(true);
  if (!dialog.IsEnded() && script)
    script(dialog);
  if (!dialog.IsEnded())
    dialog.EndDialog(IDCANCEL);
  return dialog.EndCode();
}

std::vector<std::string> ScriptedFiles::ChooseFiles(QWidget*, const FileRequest& request) {
  fileRequests.push_back(request);
  // The caller is given the next queued filter choice, else its own filterIndex raised to at least
  // 1 (0 gives 1). The queue is popped only when a queued value was used.
  if (request.chosenFilterIndex) {
    *request.chosenFilterIndex =
        filterChoices.empty() ? std::max(request.filterIndex, 1) : filterChoices.front();
    if (!filterChoices.empty())
      filterChoices.pop_front();
  }
  if (fileAnswers.empty())
    return {};
  auto a = fileAnswers.front();
  fileAnswers.pop_front();
  return a;
}

std::string ScriptedFiles::ChooseFolder(QWidget*, const FolderRequest& request) {
  folderRequests.push_back(request);
  if (folderAnswers.empty())
    return {};
  auto a = folderAnswers.front();
  folderAnswers.pop_front();
  return a;
}

namespace {
// Depth-first. Only leaf items match (no separator, no submenu), so a submenu with the same id is
// not returned, but its children are still searched.
const PopupItem* findIn(const std::vector<PopupItem>& items, int id) {
  for (const PopupItem& p : items) {
    if (!p.separator && p.popup.empty() && p.id == id)
      return &p;
    if (const PopupItem* inner = findIn(p.popup, id))
      return inner;
  }
  return nullptr;
}
}  // namespace

const PopupItem* ScriptedMenus::Shown::Find(int id) const {
  return findIn(items, id);
}

// A queued choice that names no leaf item, or a disabled one, gives 0 as if the menu were
// dismissed; the choice is used up either way.
int ScriptedMenus::Track(QWidget*, const std::vector<PopupItem>& items, QPoint screenPos) {
  shown.push_back({items, screenPos});
  if (choices.empty())
    return 0;
  const int id = choices.front();
  choices.pop_front();
  const PopupItem* item = findIn(items, id);
  return item && item->enabled ? id : 0;
}

// The current services are copied, and SetMenuService's previous menu service is kept, so that the
// destructor can restore both.
ScopedServices::ScopedServices() : saved_(Services()), savedMenus_(SetMenuService(&menus)) {
  Services() = UiServices{&boxes, &modal, &files, &timers};
}

ScopedServices::~ScopedServices() {
  Services() = saved_;
  SetMenuService(savedMenus_);
}

void RunEventLoopOnce() {
  // Events already posted are delivered first, then one pass of pending events is processed.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

}  // namespace ui::testing
