/*
 * Turns an engine error into the text the user sees, and shows it in a box only when the engine
 * itself showed no message since the report was made.
 */
#include <project/model/documentmessages.h>

#include <cstdio>

namespace project {

std::string EngineErrorText(const TKError_t& err) {
  if (err.ErrorText[0] != '\0')
    return err.ErrorText;
  char text[96];
  std::snprintf(text, sizeof text, "Error %u (class %u)", err.ErrorCode, err.ErrorClass);
  return text;
}

EngineFailureReport::EngineFailureReport(DocumentUI& documentUi)
    : ui_(documentUi), shownBefore_(documentUi.EngineMessagesShown()) {}

void EngineFailureReport::Show(const TKError_t& err, const std::string& caption) const {
  // A changed count means the engine already reported the failure.
  if (ui_.EngineMessagesShown() != shownBefore_)
    return;
  ui_.ShowMessage({EngineErrorText(err), caption, ui::MB_OK | ui::MB_ICONEXCLAMATION});
}

}  // namespace project
