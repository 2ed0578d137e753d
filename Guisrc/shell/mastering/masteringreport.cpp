#include <shell/mastering/masteringreport.h>

#include <kelnui/services.h>

#include <cstdio>

#include <app/callbacks/enginecallbacks.h>
#include <app/common/apptexts.h>
#include <app/common/textformat.h>
#include <shell/devicecommands/devicecommandhost.h>
#include <shell/mastering/ddpnames.h>

namespace shell {

namespace {

// A report as one line of the log window: a paragraph break becomes ": ".
std::string logLine(std::string text) {
  for (std::size_t at = text.find("\n\n"); at != std::string::npos; at = text.find("\n\n", at))
    text.replace(at, 2, ": ");
  for (char& c : text)
    if (c == '\n')
      c = ' ';
  return text;
}

uint64_t engineMessagesShown() {
  const app::EngineCallbacks* callbacks = app::EngineCallbacks::Current();
  return callbacks ? callbacks->MessagesShown() : 0;
}

}  // namespace

std::string MadeText(int textId, const std::filesystem::path& folder) {
  const FolderContents made = MeasureFolder(folder);
  return app::FormatText(app::UiText(textId),
                         {folder.string(), std::to_string(made.files), MegabytesText(made.bytes)});
}

std::string FailureText(const std::string& sentence, const TKError_t& err) {
  std::string reason = err.ErrorText;
  if (reason.empty()) {
    char code[64];
    std::snprintf(code, sizeof code, "Error %u (class %u)", err.ErrorCode, err.ErrorClass);
    reason = code;
  }
  return sentence + "\n\n" + reason;
}

MasteringReport::MasteringReport(DeviceCommandHost& host, QWidget* owner, std::string caption)
    : host_(host),
      owner_(owner),
      caption_(std::move(caption)),
      shownBefore_(engineMessagesShown()) {}

void MasteringReport::Failure(const std::string& sentence, const TKError_t& err) const {
  const std::string text = FailureText(sentence, err);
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
