#pragma once
// The program's half of the writer of the user's files: before a command
// writes files where the user chose or already has files, it asks once,
// naming every name that is taken (the question Save As asks, for one name
// or a set), and hands the answer to the writer (kelnaw32/userfile.h), which
// replaces only the files the user agreed to lose. No writes nothing.
#include <kelnaw32/userfile.h>
#include <kelnui/wintypes.h>

#include <functional>
#include <string>
#include <vector>

namespace app {

struct ReplaceAnswer {
  // False when the user said No: nothing is to be written.
  bool go = true;
  // The names asked about; with go, the files the user agreed to lose.
  std::vector<std::string> taken;

  bool Agreed(const std::string& path) const;
  // The writer's rule for `path`: Replace for a name the user agreed to.
  keln::Existing ExistingFor(const std::string& path) const;
};

// The box the question is asked in: Yes and No, with No the default, so
// that Enter keeps the user's files.
inline constexpr ui::UINT kReplaceQuestionType =
    ui::MB_YESNO | ui::MB_ICONQUESTION | ui::MB_DEFBUTTON2;

// How many names the question lists before it counts the rest.
inline constexpr std::size_t kNamesInQuestion = 20;

// The names of `targets` that something has now: a file, a folder, a link
// (even one that leads nowhere) or a device.
std::vector<std::string> TakenNames(const std::vector<std::string>& targets);

// The question about `taken` (not empty): Save As's question for one name;
// for several, a list of them (at most kNamesInQuestion, then how many
// more).
std::string ReplaceQuestionText(const std::vector<std::string>& taken);

// Asks through `ask` (shows a Yes/No question and answers ui::IDYES for Yes)
// when any of `targets` is taken; asks nothing, and goes, when none is.
ReplaceAnswer AskBeforeReplacing(const std::vector<std::string>& targets,
                                 const std::function<int(const std::string& question)>& ask);

}  // namespace app
