#pragma once
// SEAM: the engine's user-interface callbacks as start-up needs them.
//
// The full set (status targets, the log window's line store, message and
// question dialogs, values and texts, lines and dialogs from engine
// threads) comes with the engine callbacks and status targets. Until then
// this table serves start-up only:
// - WriteLine and TemporaryLine go to the line sink (the start-up window's
//   list box, which registers as the log-line targets 50 and 51);
// - MessageDialog shows its text in a message box and answers OK;
// - QuestionDialog, GetValue and GetText answer Cancel: no question is
//   ever answered on the user's behalf;
// - DisplayStatus and DisplayPercentage show nothing;
// - GetUserInterrupt reads the application's interrupt flag.
// Called on the GUI thread only (the engine start-up runs there).
#include <kelntk32/engine.h>

#include <atomic>
#include <functional>
#include <string>

namespace app {

using LineSink = std::function<void(const std::string& line, bool temporary)>;

SUserFunc StartupCallbackTable();
// The window that receives the engine's lines; an empty sink takes it back.
void SetLineSink(LineSink sink);
// The interrupt flag GetUserInterrupt reads.
void SetInterruptFlag(const std::atomic<bool>* flag);

}  // namespace app
