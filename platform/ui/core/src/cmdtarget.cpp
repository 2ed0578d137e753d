/*
 * Keeps each target's handlers and update rules as id ranges in the order they were added,
 * searching newest first. QueryChain lets the first target with a rule decide a command's state,
 * DispatchChain runs a handler only once that state says enabled, and CommandsWithoutRule lists
 * handled ids that no rule covers.
 */
#include <kelnui/cmdtarget.h>

#include <algorithm>

namespace ui {

bool CmdTarget::RunCommand(int id) {
  const Command* c = findCommand(id);
  if (!c)
    return false;
  // Copied: the handler may change this target's map.
  auto run = c->run;
  run(id);
  return true;
}

bool CmdTarget::RunUpdateRule(CmdUI& ui) {
  const Rule* r = findRule(ui.Id());
  if (!r)
    return false;
  auto run = r->run;
  run(ui);
  return true;
}

std::vector<std::pair<int, int>> CmdTarget::HandledRanges() const {
  std::vector<std::pair<int, int>> ranges;
  ranges.reserve(commands_.size());
  for (const Command& c : commands_)
    ranges.emplace_back(c.first, c.last);
  return ranges;
}

void CmdTarget::OnCommand(int id, std::function<void()> handler) {
  // A single-id handler is wrapped to take the id like a range handler, so one lookup serves both
  // kinds.
  commands_.push_back({id, id, [h = std::move(handler)](int) { h(); }});
}

void CmdTarget::OnCommandRange(int first, int last, std::function<void(int)> handler) {
  commands_.push_back({first, last, std::move(handler)});
}

void CmdTarget::OnUpdateCommandUI(int id, std::function<void(CmdUI&)> rule) {
  rules_.push_back({id, id, std::move(rule)});
}

void CmdTarget::OnUpdateCommandUIRange(int first, int last, std::function<void(CmdUI&)> rule) {
  rules_.push_back({first, last, std::move(rule)});
}

const CmdTarget::Command* CmdTarget::findCommand(int id) const {
  // Searching from the back makes the newest entry win: after OnCommandRange(1, 9) and
  // OnCommand(5), id 5 reaches the single handler and id 4 the range.
  for (auto it = commands_.rbegin(); it != commands_.rend(); ++it)
    if (id >= it->first && id <= it->last)
      return &*it;
  return nullptr;
}

const CmdTarget::Rule* CmdTarget::findRule(int id) const {
  for (auto it = rules_.rbegin(); it != rules_.rend(); ++it)
    if (id >= it->first && id <= it->last)
      return &*it;
  return nullptr;
}

CommandState QueryChain(const std::vector<CmdTarget*>& chain, int id) {
  CommandState state;
  for (CmdTarget* t : chain) {
    CmdUI ui(id);
    if (t && t->RunUpdateRule(ui)) {
      state.enabled = ui.enabled();
      state.check = ui.check();
      state.text = ui.text();
      return state;
    }
  }
  // No rule in the chain: the command is enabled as soon as any non-null target handles it, and
  // check and text keep their defaults.
  for (CmdTarget* t : chain)
    if (t && t->HasCommand(id))
      state.enabled = true;
  return state;
}

bool DispatchChain(const std::vector<CmdTarget*>& chain, int id) {
  // The state is asked afresh, so a rule that disables the command stops the handler even when the
  // caller saw it enabled earlier.
  if (!QueryChain(chain, id).enabled)
    return false;
  for (CmdTarget* t : chain)
    if (t && t->RunCommand(id))
      return true;
  return false;
}

std::vector<int> CommandsWithoutRule(const std::vector<CmdTarget*>& chain) {
  std::vector<int> missing;
  for (const CmdTarget* t : chain) {
    if (!t)
      continue;
    for (const auto& [first, last] : t->HandledRanges()) {
      for (int id = first; id <= last; ++id) {
        const bool ruled = std::any_of(chain.begin(), chain.end(), [id](const CmdTarget* r) {
          return r && r->HasUpdateRule(id);
        });
        if (!ruled)
          missing.push_back(id);
      }
    }
  }
  // Overlapping ranges, or one id in several targets, push that id more than once; sorting and
  // then dropping neighbours leaves each id once, in ascending order.
  std::sort(missing.begin(), missing.end());
  missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
  return missing;
}

}  // namespace ui
