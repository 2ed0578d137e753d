/*
 * Routes numbered commands from actions and window shortcuts to a command chain, which chain_
 * supplies afresh on each call. It keeps one QAction per id in step with what the chain reports.
 * The text set for an id holds a status prompt and a tooltip, split at the first newline.
 * Accelerators are recorded first; they are later installed as window shortcuts and shown in the
 * labels of actions made after them. A command the chain does not take goes to the refusal
 * handler.
 */
#include <kelnui/cmdrouter.h>

#include <QAction>
#include <QShortcut>
#include <QWidget>

namespace ui {

CommandState CommandRouter::Query(int id) const {
  return chain_ ? QueryChain(chain_(), id) : CommandState{};
}

bool CommandRouter::Dispatch(int id) {
  if (chain_ && DispatchChain(chain_(), id))
    return true;
  if (refused_)
    refused_(id);
  return false;
}

void CommandRouter::SetCommandText(int id, const std::string& promptAndTip) {
  texts_[id] = promptAndTip;
  if (QAction* a = FindAction(id)) {
    a->setStatusTip(QString::fromStdString(Prompt(id)));
    a->setToolTip(QString::fromStdString(ToolTip(id)));
  }
}

// "Open a file\nOpen" gives "Open a file". With no newline, find answers npos and the whole text
// is the prompt.
std::string CommandRouter::Prompt(int id) const {
  auto it = texts_.find(id);
  if (it == texts_.end())
    return {};
  return it->second.substr(0, it->second.find('\n'));
}

std::string CommandRouter::ToolTip(int id) const {
  auto it = texts_.find(id);
  if (it == texts_.end())
    return {};
  size_t nl = it->second.find('\n');
  // The same text gives "Open". With no newline the tooltip is empty.
  return nl == std::string::npos ? std::string() : it->second.substr(nl + 1);
}

void CommandRouter::AddAccelerator(const QKeySequence& keys, int id) {
  accelerators_.emplace_back(keys, id);
}

// The first registered match wins; 0 means no command has these keys.
int CommandRouter::AcceleratorCommand(const QKeySequence& keys) const {
  for (const auto& [k, id] : accelerators_)
    if (k == keys)
      return id;
  return 0;
}

void CommandRouter::InstallAccelerators(QWidget* window) {
  for (const auto& [keys, id] : accelerators_) {
    // Each call adds a fresh set of shortcuts, owned by window. The lambda uses this router, so
    // the router has to outlive window.
    auto* shortcut = new QShortcut(keys, window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, [this, id = id] {
      (void)Dispatch(id);  // a refused key went to the refusal handler
    });
  }
}

QAction* CommandRouter::Action(int id, const std::string& text, QObject* parent) {
  // An existing action keeps its first label and parent; text and parent are used only when the
  // action is made.
  if (QAction* existing = FindAction(id))
    return existing;
  QString label = QString::fromStdString(text);
  for (const auto& [keys, command] : accelerators_) {
    // The key is shown beside the label only; the accelerator itself is a
    // shortcut of the window, so the two never compete for the key.
    if (label.contains(QLatin1Char('\t')))
      break;
    // "&Save", with Ctrl+S registered for the id, becomes "&Save\tCtrl+S". A label that already
    // has a tab keeps its own key text.
    if (command == id) {
      label += QLatin1Char('\t') + keys.toString(QKeySequence::NativeText);
      break;
    }
  }
  auto* action = new QAction(label, parent);
  action->setStatusTip(QString::fromStdString(Prompt(id)));
  action->setToolTip(QString::fromStdString(ToolTip(id)));
  QObject::connect(action, &QAction::triggered, action, [this, id] {
    (void)Dispatch(id);  // a refused command went to the refusal handler
    UpdateActions();
  });
  actions_[id] = action;
  return action;
}

QAction* CommandRouter::FindAction(int id) const {
  auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second.data();
}

void CommandRouter::UpdateActions() {
  for (const auto& entry : actions_)
    UpdateAction(entry.first);
}

void CommandRouter::UpdateAction(int id) {
  QAction* action = FindAction(id);
  if (action) {
    CommandState s = Query(id);
    action->setEnabled(s.enabled);
    // Once checkable, an action stays so. A check of 1 checks it; any other value, such as 2,
    // leaves it checkable but unchecked.
    action->setCheckable(s.check != 0 || action->isCheckable());
    action->setChecked(s.check == 1);
    if (s.text) {
      QString label = QString::fromStdString(*s.text);
      QString old = action->text();
      // The chain's label replaces only the part before the tab. "Save As" over the old
      // "&Save\tCtrl+S" gives "Save As\tCtrl+S".
      int tab = old.indexOf(QLatin1Char('\t'));
      if (tab >= 0)
        label += old.mid(tab);
      action->setText(label);
    }
  }
}

}  // namespace ui
