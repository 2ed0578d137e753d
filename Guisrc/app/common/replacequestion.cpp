/*
 * Builds the replace question from the targets that are taken and keeps the answer.
 * AskBeforeReplacing runs TakenNames, then ReplaceQuestionText, then the caller's ask. ExistingFor
 * then turns the answer into the writer's rule for each path.
 */
#include <app/common/replacequestion.h>

#include <algorithm>

#include <app/common/apptexts.h>
#include <app/common/commonids.h>

namespace app {

bool ReplaceAnswer::Agreed(const std::string& path) const {
  // Matching is exact string equality, so a path given in another spelling is not agreed to.
  return go && std::find(taken.begin(), taken.end(), path) != taken.end();
}

keln::Existing ReplaceAnswer::ExistingFor(const std::string& path) const {
  return Agreed(path) ? keln::Existing::Replace : keln::Existing::Keep;
}

std::vector<std::string> TakenNames(const std::vector<std::string>& targets) {
  std::vector<std::string> taken;
  for (const std::string& target : targets)
    if (keln::nameUse(target) != keln::NameUse::Free &&
        std::find(taken.begin(), taken.end(), target) == taken.end())
      taken.push_back(target);
  return taken;
}

std::string ReplaceQuestionText(const std::vector<std::string>& taken) {
  if (taken.size() == 1)
    return FillText(UiText(IDS_FILE_EXISTS_REPLACE), taken.front());
  std::string names;
  // Lists at most kNamesInQuestion names; with 23 taken names, 20 are listed and the count line
  // gets 3.
  for (std::size_t i = 0; i < taken.size() && i < kNamesInQuestion; ++i)
    names += taken[i] + "\n";
  if (taken.size() > kNamesInQuestion)
    names +=
        FillNumber(UiText(IDS_AND_MORE_FILES), static_cast<int>(taken.size() - kNamesInQuestion)) +
        "\n";
  return FillText(UiText(IDS_FILES_EXIST_REPLACE), names);
}

ReplaceAnswer AskBeforeReplacing(const std::vector<std::string>& targets,
                                 const std::function<int(const std::string& question)>& ask) {
  ReplaceAnswer answer;
  answer.taken = TakenNames(targets);
  // With nothing taken, go keeps its default of true and ask is never called.
  if (!answer.taken.empty())
    answer.go = ask(ReplaceQuestionText(answer.taken)) == ui::IDYES;
  return answer;
}

}  // namespace app
