#pragma once
// The document's message boxes, through the UI services: without an owner
// or owned by the main window, as each message asks. And the report of a
// failed engine call, shown once with the engine's own text.
#include <kelntk32/records.h>
#include <kelnui/wintypes.h>

#include <cstdint>
#include <string>

namespace project {

enum class Owner { None, MainWindow };

int DocMessageBox(Owner owner, const std::string& text, const std::string& caption, ui::UINT type);

// Counts what the engine showed through its message callback, so a failure
// it already reported is not shown a second time.
class EngineFailureReport {
 public:
  EngineFailureReport();  // before the engine call
  // After a failed call: the engine's text (or a text of the code when the
  // engine gave none) in a box captioned `caption`, unless the engine
  // showed a message during the call.
  void Show(const TKError_t& err, const std::string& caption) const;

 private:
  uint64_t shownBefore_;
};

// The text the user sees for an engine error.
std::string EngineErrorText(const TKError_t& err);

}  // namespace project
