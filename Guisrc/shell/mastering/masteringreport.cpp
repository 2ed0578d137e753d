/*
 * Helpers that turn the outcome of a tape or DDP command into the text the user sees, and a
 * reporter that sends that text to the log window and, when needed, to a message box. The free
 * functions build the words: what was made and its size, a failure sentence with the engine's
 * reason, and lists of restored and skipped tape files. MasteringReport counts the engine's shown
 * messages when it is constructed and compares that count on failure, so it must be constructed
 * before the engine call it reports on.
 */
#include <shell/mastering/masteringreport.h>

#include <kelnui/services.h>

#include <cstdio>
#include <cstring>

#include <app/callbacks/enginecallbacks.h>
#include <app/common/apptexts.h>
#include <app/common/commonids.h>
#include <app/common/replacequestion.h>
#include <app/common/textformat.h>
#include <shell/devicecommands/devicecommandhost.h>
#include <shell/mastering/ddpnames.h>
#include <shell/mastering/masteringids.h>

namespace shell {

namespace {

// A report as one line of the log window: a paragraph break becomes ": ".
std::string logLine(std::string text) {
  // Searching again from `at` is enough because the inserted ": " holds no newline, e.g.
  // "Failed\n\nNo space\nleft" becomes "Failed: No space left" once the next loop turns the single
  // newline into a space.
  for (std::size_t at = text.find("\n\n"); at != std::string::npos; at = text.find("\n\n", at))
    text.replace(at, 2, ": ");
  for (char& c : text)
    if (c == '\n')
      c = ' ';
  return text;
}

// The names of a list, one a line, at most kNamesInQuestion and then how
// many more.
std::string nameLines(const std::vector<std::string>& names) {
  std::string lines;
  // Stops at kNamesInQuestion names even when the list is longer, so a box never grows with the
  // size of a restore.
  for (std::size_t i = 0; i < names.size() && i < app::kNamesInQuestion; ++i)
    lines += names[i] + "\n";
  // The count filled in is the number of names not listed, e.g. 3 when the list holds three names
  // past the limit.
  if (names.size() > app::kNamesInQuestion)
    lines += app::FillNumber(app::UiText(app::IDS_AND_MORE_FILES),
                             static_cast<int>(names.size() - app::kNamesInQuestion)) +
             "\n";
  return lines;
}

// Without engine callbacks this gives 0 at construction and at failure alike, so the comparison in
// Failure sees no change and the box is shown.
uint64_t engineMessagesShown() {
  const app::EngineCallbacks* callbacks = app::EngineCallbacks::Current();
  return callbacks ? callbacks->MessagesShown() : 0;
}

}  // namespace

std::string MadeText(int textId, const std::filesystem::path& folder) {
  // The folder is measured after the command ran, so the count and size are those on disk, not
  // those the engine reported.
  const FolderContents made = MeasureFolder(folder);
  return app::FormatText(app::UiText(textId),
                         {folder.string(), std::to_string(made.files), MegabytesText(made.bytes)});
}

std::string FailureText(const std::string& sentence, const TKError_t& err) {
  std::string reason = err.ErrorText;
  // An engine error with no text still gives the user something concrete, its code and class.
  if (reason.empty()) {
    char code[64];
    std::snprintf(code, sizeof code, "Error %u (class %u)", err.ErrorCode, err.ErrorClass);
    reason = code;
  }
  return sentence + "\n\n" + reason;
}

RestoredTapeFiles RestoredFiles(const std::vector<TKTapeFile_t>& files) {
  RestoredTapeFiles restored;
  for (const TKTapeFile_t& file : files) {
    // strnlen is bounded by the array's size, so a Path that fills the array without a terminating
    // zero still yields a bounded string.
    const std::string place(file.Path, strnlen(file.Path, sizeof file.Path));
    if (file.Restored) {
      restored.written.push_back(place);
      restored.bytes += file.Bytes;
    } else {
      restored.notWritten.push_back(place);
    }
  }
  return restored;
}

std::string RestoredFilesText(const RestoredTapeFiles& restored) {
  std::string text;
  if (!restored.written.empty())
    text = app::FillText(app::UiText(IDS_TAPE_RESTORED_BEFORE), nameLines(restored.written));
  if (!restored.notWritten.empty())
    text += (text.empty() ? "" : "\n") +
            app::FillText(app::UiText(IDS_TAPE_FILES_LEFT_OUT), nameLines(restored.notWritten));
  return text;
}

MasteringReport::MasteringReport(DeviceCommandHost& host, QWidget* owner, std::string caption)
    : host_(host),
      owner_(owner),
      caption_(std::move(caption)),
      shownBefore_(engineMessagesShown()) {}

void MasteringReport::Failure(const std::string& sentence, const TKError_t& err,
                              const std::string& details) const {
  const std::string text = FailureText(sentence, err) + (details.empty() ? "" : "\n\n" + details);
  // The log gets every failure, even when the box below is skipped.
  host_.WriteLogLine(logLine(text));
  if (engineMessagesShown() != shownBefore_)
    return;
  ui::Services().messageBoxes->Show(owner_, {text, caption_, ui::MB_OK | ui::MB_ICONERROR});
}

void MasteringReport::Success(const std::string& text, bool logOnly) const {
  host_.WriteLogLine(logLine(text));
  if (!logOnly)
    ui::Services().messageBoxes->Show(owner_, {text, caption_, ui::MB_OK | ui::MB_ICONINFORMATION});
}

}  // namespace shell
