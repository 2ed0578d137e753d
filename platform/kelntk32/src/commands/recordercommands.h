#pragma once
// Handlers of the recorder command words.
//   INITCDR      opens the recorder named by the context record's interface
//                block (ParseCommand with a RecParamsEx_t) or, without one,
//                by the recorder defaults; it becomes the recorder of the
//                device commands that come without a handle (batches).
//   EXITCDR      closes that recorder.
//   SETCDRPARMS  KEY VALUE: one parameter of the recorder; booleans take
//                TRUE or FALSE, numbers a decimal value.

#include "commands/commandtable.h"

namespace keln::tk {

int commandInitCdr(const CommandCall& call, TKError_t* err);
int commandExitCdr(const CommandCall& call, TKError_t* err);
int commandSetCdrParms(const CommandCall& call, TKError_t* err);

}  // namespace keln::tk
