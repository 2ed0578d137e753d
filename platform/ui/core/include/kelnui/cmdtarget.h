#pragma once
// Command maps: a CmdTarget lists the commands it handles (by id or by a
// range of ids) and the update rules that enable, check and relabel them.
// The router (cmdrouter.h) asks the targets of the active window in turn.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ui {

// What an update rule says about one command. A rule that says nothing
// about a property leaves it as it was: enabled, unchecked, its own text.
class CmdUI {
 public:
  explicit CmdUI(int id) : id_(id) {}
  int Id() const { return id_; }
  void Enable(bool on = true) { enabled_ = on; }
  void SetCheck(int check = 1) { check_ = check; }  // 0 off, 1 on, 2 indeterminate
  void SetText(const std::string& text) { text_ = text; }

  bool enabled() const { return enabled_; }
  int check() const { return check_; }
  const std::optional<std::string>& text() const { return text_; }

 private:
  int id_;
  bool enabled_ = true;
  int check_ = 0;
  std::optional<std::string> text_;
};

class CmdTarget {
 public:
  virtual ~CmdTarget() = default;

  bool HasCommand(int id) const { return findCommand(id) != nullptr; }
  bool HasUpdateRule(int id) const { return findRule(id) != nullptr; }
  // Runs the handler; false when this target has none for the id.
  [[nodiscard]] bool RunCommand(int id);
  // Runs the update rule on ui; false when this target has none.
  [[nodiscard]] bool RunUpdateRule(CmdUI& ui);
  // The ids this target handles, each entry the [first, last] of one map
  // entry (a single id as [id, id]), for checks that walk a whole map.
  std::vector<std::pair<int, int>> HandledRanges() const;

 protected:
  // The last entry made for an id wins, as a later map entry would.
  void OnCommand(int id, std::function<void()> handler);
  void OnCommandRange(int first, int last, std::function<void(int)> handler);
  void OnUpdateCommandUI(int id, std::function<void(CmdUI&)> rule);
  void OnUpdateCommandUIRange(int first, int last, std::function<void(CmdUI&)> rule);

  template <class T>
  void OnCommand(int id, void (T::*fn)()) {
    T* self = static_cast<T*>(this);
    OnCommand(id, std::function<void()>([self, fn] { (self->*fn)(); }));
  }
  template <class T>
  void OnUpdateCommandUI(int id, void (T::*fn)(CmdUI&)) {
    T* self = static_cast<T*>(this);
    OnUpdateCommandUI(id, std::function<void(CmdUI&)>([self, fn](CmdUI& u) { (self->*fn)(u); }));
  }

 private:
  struct Command {
    int first, last;
    std::function<void(int)> run;
  };
  struct Rule {
    int first, last;
    std::function<void(CmdUI&)> run;
  };
  const Command* findCommand(int id) const;
  const Rule* findRule(int id) const;

  std::vector<Command> commands_;
  std::vector<Rule> rules_;
};

// What the update rules of a chain of targets say about one command.
struct CommandState {
  bool enabled = false;
  int check = 0;
  std::optional<std::string> text;  // a new label, when a rule gave one
};

// The state a chain of targets gives a command: the first target with an
// update rule decides; without any rule the command is enabled exactly when
// some target handles it.
CommandState QueryChain(const std::vector<CmdTarget*>& chain, int id);
// Runs the first handler of the chain while the command is enabled (checked
// again now); true when one ran.
[[nodiscard]] bool DispatchChain(const std::vector<CmdTarget*>& chain, int id);
// The commands that some target of `chain` handles and no target of it has
// an update rule for, in ascending order. Such a command is enabled
// whenever it is handled, whatever the state its handler needs.
std::vector<int> CommandsWithoutRule(const std::vector<CmdTarget*>& chain);

}  // namespace ui
