#pragma once
// The report of a failed engine call, shown once with the engine's own
// text through the document's UI.
#include <kelntk32/records.h>

#include <cstdint>
#include <string>

#include <project/model/documentui.h>

namespace project {

// Counts what the engine showed through its message callback, so a failure
// it already reported is not shown a second time.
class EngineFailureReport {
 public:
  explicit EngineFailureReport(DocumentUI& documentUi);  // before the engine call
  // After a failed call: the engine's text (or a text of the code when the
  // engine gave none) in a box captioned `caption`, unless the engine
  // showed a message during the call.
  void Show(const TKError_t& err, const std::string& caption) const;

 private:
  DocumentUI& ui_;
  uint64_t shownBefore_;
};

// The text the user sees for an engine error.
std::string EngineErrorText(const TKError_t& err);

}  // namespace project
