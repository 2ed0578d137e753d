#pragma once
// The command router: where a menu item, tool button or accelerator sends
// its command id, and how its state (enabled, checked, label) is decided.
//
// The chain is the routing order of the moment, asked afresh for every
// query: the active view, its document, the active child frame, the main
// frame, the application. For a command,
// - the first target in the chain with an update rule decides its state;
// - without any rule it is enabled exactly when some target handles it, so
//   a command without a handler is disabled;
// - a dispatch checks the state again and runs the first handler in the
//   chain only while the command is enabled, so an accelerator or a stale
//   menu never runs a command that its rule now refuses.
#include <kelnui/cmdtarget.h>

#include <QKeySequence>
#include <QPointer>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QObject;
class QWidget;

namespace ui {

class CommandRouter {
 public:
  using Chain = std::function<std::vector<CmdTarget*>()>;

  explicit CommandRouter(Chain chain = {}) : chain_(std::move(chain)) {}
  void SetChain(Chain chain) { chain_ = std::move(chain); }
  // The targets a query asks now, in routing order.
  std::vector<CmdTarget*> Targets() const { return chain_ ? chain_() : std::vector<CmdTarget*>{}; }

  CommandState Query(int id) const;
  // True when a handler ran.
  [[nodiscard]] bool Dispatch(int id);
  // Called with the command's id when a dispatch runs no handler, because
  // the command's rule refuses it now or nothing handles it (a key, a
  // stale menu, a button of the program's own): the owner may say why.
  void SetRefusalHandler(std::function<void(int id)> handler) { refused_ = std::move(handler); }

  // The command's texts as a string table holds them: "prompt\ntip". The
  // prompt goes to the status line, the tip to the tool tip.
  void SetCommandText(int id, const std::string& promptAndTip);
  std::string Prompt(int id) const;
  std::string ToolTip(int id) const;

  // Accelerators by id. InstallAccelerators binds them to a window: a key
  // pressed there dispatches its command (with the re-check).
  void AddAccelerator(const QKeySequence& keys, int id);
  int AcceleratorCommand(const QKeySequence& keys) const;  // 0 when none
  void InstallAccelerators(QWidget* window);

  // The action of a command for menus and tool bars, made on first use
  // with `text` as its label: triggering it dispatches the command. A label
  // without a tab part shows the command's accelerator in Qt's words; one
  // with a tab part ("&New...\tCtrl + N") keeps its own key text.
  QAction* Action(int id, const std::string& text, QObject* parent);
  QAction* FindAction(int id) const;
  // Gives every action the state its rules decide now (menus call it when
  // they open, tool bars when the program is idle).
  void UpdateActions();
  void UpdateAction(int id);

 private:
  Chain chain_;
  std::function<void(int)> refused_;
  std::map<int, std::string> texts_;
  std::vector<std::pair<QKeySequence, int>> accelerators_;
  std::map<int, QPointer<QAction>> actions_;
};

}  // namespace ui
